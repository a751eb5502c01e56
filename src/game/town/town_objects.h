#pragma once
// Scene-file objects as the town builder writes them: the same JSON a hand-written scene holds,
// so the engine's one scene builder checks and creates them.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/math.h"

namespace game::town {

using nlohmann::json;

// How a piece of the town looks: a built-in mesh, a colour and an optional generated texture.
struct Look {
  const char* mesh = "box";  // a primitive (box, cylinder, sphere) or a model (building, tree, ...)
  float rgb[3] = {1, 1, 1};  // 0..1; models keep their own colours
  const char* texture = "";  // "", "road", "asphalt", "zebra", "grass", "pavement", ...
  int variant = 0;           // 0..99: a model's colours and shape
};

struct BuildOptions {
  // Renderer components on what is seen; off where only the physics matters (tests, headless).
  bool renderers = false;
};

json vec(td::Vec3 v);
json object(const std::string& id, const std::string& name, td::Vec3 position);
json& children(json& o);
json& components(json& o);
void box_collider(json& o, td::Vec3 size, bool trigger = false, td::Vec3 center = {});
void capsule_collider(json& o, float radius, float height);
// A renderer of `size` (m) showing `look`, when the options ask for renderers.
void renderer(json& o, const Look& look, td::Vec3 size, const BuildOptions& options);

}  // namespace game::town
