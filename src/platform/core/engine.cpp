// The engine's own state: clocks, the trace and looking objects up. The frame, the lifecycle,
// copies and scene loading each have a file of their own (engine_*.cpp).
#include "platform/core/engine.h"

namespace td {

Engine::Engine() : sequencer_(time_) {}

Engine::~Engine() {
  // Set before the first destroy_now so that on_disable and on_destroy callbacks already see
  // tearing_down() as true. The systems are cleared last and can still be reached from those
  // callbacks.
  tearing_down_ = true;
  // Sequences first: their frames may point at behaviours.
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroy_now(r);
  objects_.clear();
  systems_.clear();
}

void Engine::set_time_scale(double scale) {
  if (scale < 0) scale = 0;
  // Setting the current value again leaves no trace event; a negative scale is compared as 0,
  // after the clamp.
  if (scale == time_.time_scale) return;
  time_.time_scale = scale;
  trace({{"ev", "timescale"}, {"value", scale}});
}

void Engine::trace(nlohmann::json event) {
  if (!trace_) return;
  event["rt"] = time_.real_time;
  event["t"] = time_.time;
  event["f"] = time_.frame_count;
  trace_->write(event);
}

GameObject* Engine::find(std::string_view path) const {
  // "A/B/C" splits into the root name "A" and the rest "B/C" for find_child. Without a slash the
  // whole path is the root name. Roots may share a name: when one lacks the child, the next is
  // tried.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->gone() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* f = r->find_child(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::find_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping here also drops the whole subtree, since the children are never pushed.
    if (!o->active_self()) continue;
    if (o->tag() == tag) out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

Behaviour* Engine::find_behaviour(std::string_view type_name) const {
  // Pushing in reverse makes the stack pop in hierarchy order: with roots A and B, A and its
  // descendants are visited before B. Inactive objects are searched too.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& b : o->behaviours_)
      if (!b->destroyed_ && type_name == b->type_name()) return b.get();
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

}  // namespace td
