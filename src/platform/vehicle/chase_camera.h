#pragma once
// A camera that follows a car from behind and above, catching up smoothly and coming in front of
// any wall between it and the car. Put it on the camera object; it moves that object after every
// update (so it sees the frame's final poses).
#include "platform/core/behaviour.h"

namespace td {

struct ChaseCameraSettings {
  Ref<GameObject> target;  // the car to follow; unset: the active player car
  float distance = 6;      // m behind the car, [1, 50]
  float height = 2;        // m above it, [0, 20]
  float look_height = 1;   // m above the car's origin it looks at, [0, 5]
  float follow_speed = 5;  // 1/s, [0.1, 50]: how fast it closes the gap (exponential)
  float turn_speed = 8;    // 1/s, [0.1, 50]: the same for turning towards the car
  void fields(Fields& f);
};

class ChaseCamera : public Behaviour {
  TD_BEHAVIOUR(ChaseCamera)
 public:
  ChaseCameraSettings settings;

  GameObject* following() const { return followed_.get(); }
  // The pose it would take with no smoothing.
  Vec3 wanted_position() const;

  void fields(Fields& f) override { settings.fields(f); }
  void late_update() override;

 private:
  GameObject* pick_target() const;
  // `camera`, or a point in front of the first wall between it and `look_at`.
  Vec3 clear_of_walls(Vec3 look_at, Vec3 camera) const;

  Ref<GameObject> followed_;
  Vec3 heading_{0, 0, 1};
};

}  // namespace td
