#pragma once
// Drives the player car through a level like a careful player: along the level's demo route
// (the children of the level root's "DemoRoute", in order) with the vehicle kit's computer
// driver, under the level's top speed, stopping short of a signal's rule check while the signal
// is against it and giving the left indicator before a left-turn check. It waits while the
// level holds the car (opening, pause) and lets go for good once the level has ended.
// A level without a demo route: if the car's computer driver has a route of its own (the race)
// that driver is switched on as it is; otherwise the autopilot says so once and does nothing.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/route.h"

namespace td {
class CarController;
}  // namespace td

namespace game {

class TrafficSignalController;

struct AutopilotSettings {
  float cruiseSpeed = 50;   // km/h, [5, 200]: never above the car's top speed, less 2
  float stopMargin = 2.5f;  // m, [0.5, 10]: the nose stands this far short of a closed line
  float indicatorDistance =
      35;                       // m, [5, 100]: the left indicator goes on this far before the check
  float yellowMargin = 0.3f;    // s, [0, 1]: a yellow is run only with this much time to spare
  float hardBraking = 6;        // m/s^2, [2, 12]: the braking it counts on to stop for a yellow
  float lookAhead = 4;          // m, [2, 20]: the driver's least steering look-ahead
  float lookAheadTime = 0.35f;  // s, [0, 2]: added look-ahead per m/s
  void fields(td::Fields& f);
};

class Autopilot : public td::Behaviour {
  TD_BEHAVIOUR(Autopilot)
 public:
  AutopilotSettings settings;

  void fields(td::Fields& f) override { settings.fields(f); }
  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;

 private:
  // A signal's rule check on the route, in metres along it.
  struct Check {
    int signal = 0;
    float nearFace = 0, farFace = 0;
    bool leftTurn = false;
    double yellowSince = -1;  // game time the signal was first seen in its first yellow
    double closedSince = -1;  // game time the line was first found closed
    bool toldLongRed = false;
  };
  enum class Mode { off, route, ownRoute, done };

  bool take_route();
  void find_checks(const TrafficSignalController& signals);
  bool level_over() const;
  bool car_held() const;
  // Where the car's origin must stand still for the signal ahead, if it must.
  void plan_stop(td::AICarController& driver, const td::CarController& car);
  // The yellow that follows green: whether the car can still clear the line.
  bool can_run_yellow(Check& c, float distance, float speed) const;
  void steer_indicator(td::CarController& car);
  void hold(bool on);

  Mode mode_ = Mode::off;
  bool toldNoRoute_ = false;
  bool holding_ = false;
  bool indicating_ = false;
  td::Route route_;
  td::RoutePosition position_;  // the car's place on the route
  td::AIDriverSettings saved_;  // the driver's own settings, given back when switched off
  std::vector<Check> checks_;
  float front_ = 2, rear_ = 2;  // m from the car's origin to its nose and its tail
};

}  // namespace game
