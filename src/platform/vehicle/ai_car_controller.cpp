#include "platform/vehicle/ai_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/vehicle/car_controller.h"

namespace td {

namespace {
constexpr float kBendLookAhead = 12;     // m, plus two seconds of travel, scanned for bends
constexpr float kStopLag = 0.5f;         // m: the car rolls on this far while the brakes bite
constexpr float kStopDecel = 4;          // m/s^2 it plans to stop at the end of the route
constexpr float kThrottleGain = 0.1f;    // per km/h below the wanted speed
constexpr float kBrakeGain = 0.07f;      // per km/h above it
constexpr float kBrakeDeadband = 3;      // km/h above the wanted speed before braking
constexpr float kObstacleRadius = 0.8f;  // m, about half a car's width
constexpr float kObstacleHeight = 1.0f;  // m above the origin: clear of the road
}  // namespace

void AIDriverSettings::fields(Fields& f) {
  f("waypoints", waypoints);
  f("points", points);
  f("loop", loop);
  f("target_speed", target_speed);
  f("look_ahead", look_ahead);
  f("look_ahead_time", look_ahead_time);
  f("corner_grip", corner_grip);
  f("avoid_distance", avoid_distance);
  f("stop_distance", stop_distance);
}

const Route& AICarController::route() {
  route_.refill(settings.loop, [&](std::vector<Vec3>& pts) {
    if (!settings.waypoints.empty()) {
      for (const Ref<GameObject>& w : settings.waypoints)
        if (GameObject* o = w.get()) pts.push_back(o->position());
    } else {
      pts.assign(settings.points.begin(), settings.points.end());
    }
  });
  return route_;
}

void AICarController::on_enable() {
  located_ = false;
}

void AICarController::on_disable() {
  if (auto* car = get_component<CarController>()) car->set_inputs({});
}

void AICarController::fixed_update() {
  CarController* car = get_component<CarController>();
  if (!car) return;
  const Route& r = route();
  if (r.segments() == 0) {
    car->set_inputs({0, 0, 0, 1});
    return;
  }
  const GameObject& o = game_object();
  Vec3 pos = o.position();
  int before = position_.segment;
  position_ = located_ ? r.locate(pos, position_.segment) : r.locate(pos, 0, r.segments());
  located_ = true;
  along_ = r.along(position_);
  if (r.loop() && position_.segment < before && before - position_.segment > r.segments() / 2)
    ++laps_;

  float v = std::fabs(car->forward_speed());
  float reach = settings.look_ahead + settings.look_ahead_time * v;
  Vec3 target = r.ahead(position_, reach);

  // Pure pursuit: the arc through the target point sets the wheel angle.
  Vec3 to = target - pos;
  float x = dot(to, o.right()), z = dot(to, o.forward());
  float dist = std::max(std::hypot(x, z), 0.1f);
  float alpha = std::atan2(x, z);
  float wheel = std::atan(2 * std::sin(alpha) * car->settings.wheelbase / dist) * kRadToDeg;
  float steer = std::clamp(wheel / std::max(car->max_steer_now(), 1.0f), -1.0f, 1.0f);

  // Wanted speed: the target, bends ahead, the end of the route, obstacles.
  float wanted = settings.target_speed / 3.6f;
  float scan = kBendLookAhead + 2 * v;
  float turn = r.turn_ahead(position_, scan);
  if (turn > 0.05f) wanted = std::min(wanted, std::sqrt(settings.corner_grip * scan / turn));
  float left = r.remaining(position_);
  finished_ = !r.loop() && left < 1.0f;
  wanted = std::min(wanted, std::sqrt(2 * kStopDecel * std::max(0.0f, left - 0.5f)));
  if (stop_at_ != kNoStop)
    wanted =
        std::min(wanted, std::sqrt(2 * kStopDecel * std::max(0.0f, stop_at_ - along_ - kStopLag)));
  if (settings.avoid_distance > 0) {
    // Far enough to stop from this speed, and at least the set distance.
    float scan_obstacles =
        std::max(settings.avoid_distance, v * v / (2 * kStopDecel) + settings.stop_distance + 2);
    Vec3 from = pos + o.up() * kObstacleHeight;
    if (auto hit =
            physics(engine()).sphere_cast(from, kObstacleRadius, o.forward(), scan_obstacles, &o)) {
      float room = std::max(0.0f, hit->distance - settings.stop_distance);
      wanted = std::min(wanted, std::sqrt(2 * kStopDecel * room));
    }
  }

  float err = wanted * 3.6f - car->forward_speed() * 3.6f;
  DriveInputs in;
  in.steer = steer;
  if (err > 0) {
    in.throttle = std::clamp(err * kThrottleGain, 0.0f, 1.0f);
  } else if (err < -kBrakeDeadband) {
    in.brake = std::clamp(-err * kBrakeGain, 0.0f, 1.0f);
  }
  if (wanted < 0.3f && v < 1.0f) in = {0, 0, steer, 1};  // hold still without backing up
  car->set_inputs(in);
}

}  // namespace td
