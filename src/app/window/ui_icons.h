#pragma once
// The game's icon pictures drawn as white vector shapes: pause, resume, home, replay, next, skip,
// steering wheel, pedals, buttons, tilt, arrows, lock, coin, star, hurdle; and the profile's
// avatars, animal faces in their own colours.
#include <string_view>

#include <imgui.h>

namespace app::window {

// Draws the icon named `sprite` centred in the box; false when the name is not an icon.
bool draw_icon(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max, ImU32 colour);

}  // namespace app::window
