#include "platform/render/pose_history.h"

#include <algorithm>

#include "platform/render/mesh_renderer.h"

namespace td {
namespace {

constexpr float kJump = 5.0f;  // m in one step: 250 m/s, no car goes so fast; a teleport

bool same(const Pose& a, Vec3 p, Quat r) {
  return distance(a.position, p) < 1e-4f && angle_degrees(a.rotation, r) < 0.01f;
}

}  // namespace

void PoseHistory::physics_step(double) {
  ++steps_;
  for (MeshRenderer* r : mesh_renderers(engine_)) {
    const GameObject& o = r->game_object();
    Pose now{o.position(), o.rotation()};
    auto [it, fresh] = poses_.try_emplace(&o, Entry{now, now, steps_});
    Entry& e = it->second;
    if (!fresh) {
      // Several renderers may share an object: move it on once per step.
      if (e.step != steps_) e.before = e.after;
      e.after = now;
      e.step = steps_;
    }
  }
  // Forget objects no longer drawn, so that a reused address starts afresh.
  if (steps_ % 64 == 0)
    std::erase_if(poses_, [&](const auto& kv) { return kv.second.step + 2 < steps_; });
}

double PoseHistory::step_fraction() const {
  const Time& t = engine_.time();
  if (t.fixed_delta_time <= 0) return 1;
  return std::clamp((t.time - t.fixed_time) / t.fixed_delta_time, 0.0, 1.0);
}

Pose PoseHistory::drawn_pose(const GameObject& o) const {
  Vec3 p = o.position();
  Quat r = o.rotation();
  auto it = poses_.find(&o);
  if (it == poses_.end() || it->second.step + 1 < steps_) return {p, r};
  const Entry& e = it->second;
  if (!same(e.after, p, r) || distance(e.before.position, e.after.position) > kJump) return {p, r};
  auto a = static_cast<float>(step_fraction());
  return {lerp(e.before.position, e.after.position, a),
          slerp(e.before.rotation, e.after.rotation, a)};
}

PoseHistory& pose_history(Engine& engine) {
  auto* h = engine.system<PoseHistory>();
  return h ? *h : *engine.add_system(std::make_unique<PoseHistory>(engine));
}

}  // namespace td
