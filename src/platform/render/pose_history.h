#pragma once
// Poses of drawn objects at the last two physics steps, so that a frame between steps draws
// each moving object where it was at that moment instead of where the last step left it.
#include <cstdint>
#include <unordered_map>

#include "platform/core/engine.h"

namespace td {

struct Pose {
  Vec3 position;
  Quat rotation;
};

// Poses are taken in this system's physics step, so it must be added after the physics world
// (systems step in the order they were added).
class PoseHistory : public EngineSystem {
 public:
  explicit PoseHistory(Engine& engine) : engine_(engine) {}

  void physics_step(double dt) override;
  void after_scene_change() override { poses_.clear(); }

  // The object's pose to draw now. Objects that moved outside the physics steps (a script set
  // them since the last step) or jumped further than a car could in one step are drawn where they
  // are.
  Pose drawn_pose(const GameObject& o) const;

  // The share of a step since the last one, [0, 1].
  double step_fraction() const;

 private:
  struct Entry {
    Pose before, after;
    uint64_t step = 0;
  };
  Engine& engine_;
  std::unordered_map<const GameObject*, Entry> poses_;
  uint64_t steps_ = 0;
};

// The engine's pose history, added on first use.
PoseHistory& pose_history(Engine& engine);

}  // namespace td
