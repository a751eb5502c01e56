#pragma once
// What the window draws of the world: each active collider as a box, and the camera to use:
// the engine's current camera, else the chase camera's object.
#include <optional>
#include <vector>

#include "platform/core/engine.h"

namespace app::window {

struct Shape {
  td::Vec3 position;  // the object's world pose
  td::Quat rotation;
  td::Vec3 center;  // box centre in the object's frame
  td::Vec3 size;    // full edge lengths, scale applied
  bool trigger = false;
  bool player = false;
};
std::vector<Shape> world_shapes(td::Engine& engine);

struct SceneCamera {
  td::Vec3 eye;
  td::Quat rotation;
  float fov_degrees;
};
std::optional<SceneCamera> scene_camera(td::Engine& engine);

}  // namespace app::window
