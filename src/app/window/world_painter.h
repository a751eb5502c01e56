#pragma once
// Draws the 3D world as lines: a ground grid and every object's collision shape, seen from
// behind the player's car (or from the scene's camera).
#include "platform/core/engine.h"

struct ImDrawList;

namespace app::window {

struct View {
  td::Vec3 eye;
  td::Quat rotation;
  float fov_degrees = 60;
  float width = 1280, height = 720;
};

// Where the eye is this frame: the chase camera's place when the scene has one, else behind
// the player's car, else the origin looking along +z.
View choose_view(td::Engine& engine, float width, float height);
void paint_world(td::Engine& engine, ImDrawList& list, const View& view);

}  // namespace app::window
