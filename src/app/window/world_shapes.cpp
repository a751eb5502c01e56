/*
 * Flattens the engine's object tree into oriented boxes, and picks the camera pose the window
 * looks from. world_shapes starts collect at each root; the recursion carries the accumulated
 * scale down, while position and rotation are read from the object itself.
 */
#include "app/window/world_shapes.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/vehicle/chase_camera.h"

namespace app::window {
namespace {

bool player_car(const td::GameObject& o) {
  for (const td::GameObject* p = &o; p; p = p->parent())
    if (p->compare_tag("Player")) return true;
  return false;
}

void collect(const td::GameObject& o, td::Vec3 scale, std::vector<Shape>& out) {
  // Returning here also skips the children, so an inactive object hides its whole subtree.
  if (!o.active_self()) return;
  scale = td::scale(scale, o.local_scale());
  for (auto* c : o.get_components<td::Collider>()) {
    if (!c->is_active_and_enabled()) continue;
    td::ShapeDesc d = c->shape();
    td::Vec3 size = d.size;
    if (d.kind == td::ShapeDesc::Kind::sphere) size = td::Vec3::one() * (2 * d.radius);
    // A capsule with radius 0.5, height 2 and axis 1 becomes a 1 x 2 x 1 box. A height below the
    // diameter is raised to it, so the box never gets shorter than the round ends.
    if (d.kind == td::ShapeDesc::Kind::capsule) {
      size = td::Vec3::one() * (2 * d.radius);
      (d.axis == 0 ? size.x : d.axis == 1 ? size.y : size.z) = std::max(d.height, 2 * d.radius);
    }
    out.push_back({o.position(), o.rotation(), td::scale(c->common().center, scale),
                   td::scale(size, scale), c->is_trigger(), player_car(o)});
  }
  for (td::GameObject* child : o.children()) collect(*child, scale, out);
}

}  // namespace

std::vector<Shape> world_shapes(td::Engine& engine) {
  std::vector<Shape> out;
  for (td::GameObject* r : engine.roots()) collect(*r, td::Vec3::one(), out);
  return out;
}

std::optional<SceneCamera> scene_camera(td::Engine& engine) {
  if (td::Camera* c = td::current_camera(engine)) {
    const td::GameObject& o = c->game_object();
    return SceneCamera{o.position(), o.rotation(), c->settings.field_of_view};
  }
  // No camera on: the chase camera still places its object each frame.
  auto* cam = engine.find_object_of_type<td::ChaseCamera>();
  // A chase camera counts only while it is enabled and following something; otherwise the caller
  // gets nothing and must choose its own fallback.
  if (!cam || !cam->is_active_and_enabled() || !cam->following()) return std::nullopt;
  const td::GameObject& o = cam->game_object();
  return SceneCamera{o.position(), o.rotation(), 60};
}

}  // namespace app::window
