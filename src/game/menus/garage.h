#pragma once
// The garage. For now only the process-wide selected vehicle; the garage screen's behaviour
// joins this class later.
#include <cstdint>

#include "game/game_state.h"

namespace game {

class Garage {
 public:
  // Position of the selected vehicle in the garage's list and in every per-vehicle list of the
  // gameplay scene. Starts at 0 with the engine and is never stored.
  static int32_t& _index(td::Engine& engine) { return game_state(engine).vehicle_index; }
};

}  // namespace game
