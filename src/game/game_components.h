#pragma once

namespace td {
class ComponentRegistry;
}

namespace game {
// Registers every behaviour type the game's scene files may name.
void register_game_components(td::ComponentRegistry& registry);
}  // namespace game
