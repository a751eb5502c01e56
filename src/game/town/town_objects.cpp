/*
 * Builds scene-file JSON step by step: object() makes the base, and the collider and renderer
 * functions append to its component list.
 */
#include "game/town/town_objects.h"

namespace game::town {

json vec(td::Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

json object(const std::string& id, const std::string& name, td::Vec3 position) {
  return {{"id", id}, {"name", name}, {"position", vec(position)}};
}

json& children(json& o) {
  // The list is created on first use, so an object without children has no such key. The returned
  // reference points into o.
  if (!o.contains("children")) o["children"] = json::array();
  return o["children"];
}

json& components(json& o) {
  if (!o.contains("components")) o["components"] = json::array();
  return o["components"];
}

void box_collider(json& o, td::Vec3 size, bool trigger, td::Vec3 center) {
  // The JSON library reads a list of key and value pairs as an object, even with a single pair.
  json fields = {{"size", vec(size)}};
  if (trigger) fields["is_trigger"] = true;
  if (!(center == td::Vec3{})) fields["center"] = vec(center);
  components(o).push_back({{"type", "BoxCollider"}, {"fields", fields}});
}

void capsule_collider(json& o, float radius, float height) {
  components(o).push_back(
      {{"type", "CapsuleCollider"}, {"fields", {{"radius", radius}, {"height", height}}}});
}

void renderer(json& o, const Look& look, td::Vec3 size, const BuildOptions& options) {
  if (!options.renderers) return;
  json fields = {{"mesh", look.mesh},
                 {"color", json::array({look.rgb[0], look.rgb[1], look.rgb[2]})},
                 {"size", vec(size)}};
  // Looks at the first character, so texture may be empty but not null.
  if (*look.texture) fields["texture"] = look.texture;
  if (look.variant) fields["variant"] = look.variant;
  components(o).push_back({{"type", "MeshRenderer"}, {"fields", fields}});
}

}  // namespace game::town
