/*
 * Picks the camera to draw through and gives cameras the serial that settles ties. on_enable takes
 * the next number from a counter stored in the engine, and current_camera walks the object tree
 * comparing depth first, then serial.
 */
#include "platform/render/camera.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace td {

void CameraSettings::fields(Fields& f) {
  f("field_of_view", field_of_view);
  f("near_clip", near_clip);
  f("far_clip", far_clip);
  f("depth", depth);
}

namespace {
// Counts camera switch-ons per engine, so the newest of equal depth wins.
struct CameraOrder : EngineSystem {
  uint64_t next = 0;
};
}  // namespace

void Camera::on_enable() {
  auto* order = engine().system<CameraOrder>();
  // The first camera switched on in an engine creates the counter; serials start at 1, so 0 means
  // not enabled yet.
  if (!order) order = engine().add_system(std::make_unique<CameraOrder>());
  serial_ = ++order->next;
}

Camera* current_camera(const Engine& engine) {
  Camera* best = nullptr;
  std::vector<GameObject*> stack(engine.roots().rbegin(), engine.roots().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object here also skips its children, as they are not pushed.
    if (!o->active_self()) continue;
    for (Camera* c : o->get_components<Camera>()) {
      if (!c->is_active_and_enabled()) continue;
      if (!best || c->settings.depth > best->settings.depth ||
          (c->settings.depth == best->settings.depth &&
           c->enabled_serial() >= best->enabled_serial()))
        best = c;
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return best;
}

void register_render_components(ComponentRegistry& registry) {
  registry.add<Camera>();
  registry.add<MeshRenderer>();
}

}  // namespace td
