#pragma once
// The "town" scene generator: {"generate": "town", "layout": "town/layout.json",
// "renderers": true} in a scene file becomes the town that layout describes.
namespace td {
class ComponentRegistry;
}

namespace game::town {
void register_town_generator(td::ComponentRegistry& registry);
}
