#include "game/game_components.h"

#include "platform/core/registry.h"

namespace game {

void register_game_components(td::ComponentRegistry& /*registry*/) {}

}  // namespace game
