#pragma once
// Level selection. For now only the process-wide selected level; the screen's behaviour joins
// this class later.
#include <cstdint>

#include "game/game_state.h"

namespace game {

class LevelSelection {
 public:
  // The level to play, counted from 0. Starts at 0 with the engine and is never stored.
  static int32_t& LevelNo(td::Engine& engine) { return game_state(engine).level_no; }
};

}  // namespace game
