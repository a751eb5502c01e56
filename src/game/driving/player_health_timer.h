#pragma once
// Level 5's health and countdown. For now only the process-wide countdown switch, which pause
// and resume flip; the timer's behaviour joins this class later.
#include "game/game_state.h"

namespace game {

class PlayerHealthTimer {
 public:
  // The countdown runs only while this is true.
  static bool& timerActive(td::Engine& engine) { return game_state(engine).timer_active; }
};

}  // namespace game
