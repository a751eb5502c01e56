#pragma once
// A computer driver: steers the CarController on its object along a route at a target speed,
// slowing for bends and for obstacles ahead. Disabled, it lets go of the controls.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/vehicle/route.h"

namespace td {

class CarController;

struct AIDriverSettings {
  std::vector<Ref<GameObject>> waypoints;  // the route, in order (their positions)
  std::vector<Vec3> points;                // m, world: the route when there are no waypoints
  bool loop = true;                        // from the last point back to the first
  float target_speed = 60;                 // km/h, [0, 300]
  float look_ahead = 6;                    // m, [2, 50]: the least distance it steers towards
  float look_ahead_time = 0.6f;            // s, [0, 3]: added look-ahead per m/s of speed
  float corner_grip = 5.5f;   // m/s^2, [1, 15]: sideways acceleration it takes bends with
  float avoid_distance = 15;  // m, [0, 100]: looks this far ahead for obstacles (0: never)
  float stop_distance = 5;    // m, [0, 50]: stands still for an obstacle this close
  void fields(Fields& f);
};

class AICarController : public Behaviour {
  TD_BEHAVIOUR(AICarController)
 public:
  AIDriverSettings settings;

  int segment() const { return position_.segment; }  // route segment it is on
  int laps() const { return laps_; }
  bool finished() const { return finished_; }           // reached the end of an open route
  float off_route() const { return position_.offset; }  // m from the route line
  // Metres along the route from its first point to the car's nearest point on it.
  float along_route() const { return along_; }
  // A place to stand still, in metres along the route: the car brakes to halt its origin there
  // and waits until the stop is cleared. A stop behind the car holds it where it is.
  void stop_at(float along) { stop_at_ = along; }
  void clear_stop() { stop_at_ = kNoStop; }

  void fields(Fields& f) override { settings.fields(f); }
  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;

 private:
  // The route as it stands this step (waypoints may move), rebuilt in route_'s own storage.
  const Route& route();

  static constexpr float kNoStop = -1e9f;

  Route route_;
  RoutePosition position_;
  float along_ = 0;
  float stop_at_ = kNoStop;
  int laps_ = 0;
  bool finished_ = false;
  bool located_ = false;
};

}  // namespace td
