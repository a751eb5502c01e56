#pragma once
// Every behaviour type the game's scene files may name, as the game itself registers them.
#include "app/module_seams.h"
#include "game/game_components.h"
#include "platform/core/registry.h"

namespace game::test {

inline void register_everything(td::ComponentRegistry& registry) {
  app::register_platform_components(registry);
  game::register_game_components(registry);
}

}  // namespace game::test
