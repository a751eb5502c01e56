/*
 * A lookup that finds nothing adds a fresh state for later calls.
 */
#include "game/game_state.h"

namespace game {

GameState& game_state(td::Engine& engine) {
  if (GameState* s = engine.system<GameState>()) return *s;
  return *engine.add_system(std::make_unique<GameState>());
}

}  // namespace game
