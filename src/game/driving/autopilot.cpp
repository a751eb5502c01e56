#include "game/driving/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/driving/traffic_signal_controller.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
#include "game/menus/level_selection.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/vehicle/car_controller.h"

namespace game {

namespace {
constexpr const char* kDemoRoute = "DemoRoute";
constexpr float kTopSpeedMargin = 2;  // km/h under the car's top speed
constexpr float kHeldDrag = 1;        // above this drag the level is holding the car
constexpr float kOnRoute = 3;         // m beside a volume's edge that still counts as on the route
constexpr float kStaleYellow = 0.5f;  // s past its end: a first yellow that stays has been frozen
constexpr float kCrawl = 0.5f;        // m/s: slower than this it never runs a yellow
constexpr double kLongRed = 30;       // s standing at one closed line before it says so
constexpr td::DriveInputs kHold{0, 0, 0, 1};

td::Vec3 flat(td::Vec3 v) {
  return {v.x, 0, v.z};
}

// The object on `list` at `i`, or null when the list is short or the entry unset.
td::GameObject* entry(const std::vector<td::Ref<td::GameObject>>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)].get();
}
bool shown(const std::vector<td::Ref<td::GameObject>>& list, int i) {
  td::GameObject* o = entry(list, i);
  return o && o->active_self();
}
// The driver's own route, when it belongs to the level being played: points, or waypoints
// of which one at least is up (another level's waypoints are hidden with it).
bool has_own_route(const td::AICarController& driver) {
  const td::AIDriverSettings& s = driver.settings;
  return !s.points.empty() ||
         std::any_of(s.waypoints.begin(), s.waypoints.end(), [](const td::Ref<td::GameObject>& w) {
           return w && w->active_in_hierarchy();
         });
}
bool flag(const std::vector<bool>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)];
}
}  // namespace

void AutopilotSettings::fields(td::Fields& f) {
  f("cruiseSpeed", cruiseSpeed);
  f("stopMargin", stopMargin);
  f("indicatorDistance", indicatorDistance);
  f("yellowMargin", yellowMargin);
  f("hardBraking", hardBraking);
  f("lookAhead", lookAhead);
  f("lookAheadTime", lookAheadTime);
}

void Autopilot::on_enable() {
  mode_ = Mode::off;
  holding_ = indicating_ = false;
  auto* car = get_component<td::CarController>();
  if (!car) {
    td::log_warning("Autopilot: '" + game_object().path() + "' has no CarController");
    return;
  }
  auto* driver = get_component<td::AICarController>();
  if (take_route()) {
    if (!driver) driver = game_object().add_component<td::AICarController>();
    saved_ = driver->settings;
    td::AIDriverSettings& s = driver->settings;
    s.waypoints.clear();
    s.points = route_.points();
    s.loop = false;
    s.look_ahead = settings.lookAhead;
    s.look_ahead_time = settings.lookAheadTime;
    driver->clear_stop();
    driver->set_enabled(true);
    if (auto* box = get_component<td::BoxCollider>()) {
      front_ = box->settings.center.z + box->settings.size.z / 2;
      rear_ = box->settings.size.z / 2 - box->settings.center.z;
    }
    position_ = route_.locate(game_object().position(), 0, route_.segments());
    mode_ = Mode::route;
    return;
  }
  if (driver && has_own_route(*driver)) {
    driver->set_enabled(true);  // the level gave the car's own driver its route
    mode_ = Mode::ownRoute;
    return;
  }
  if (!toldNoRoute_) {
    toldNoRoute_ = true;
    td::log_warning("Autopilot: level " + std::to_string(LevelSelection::LevelNo(engine())) +
                    " has no " + kDemoRoute + "; the car is left to the player");
  }
}

void Autopilot::on_disable() {
  auto* driver = get_component<td::AICarController>();
  auto* car = get_component<td::CarController>();
  if (mode_ == Mode::route && driver) {
    driver->set_enabled(false);
    driver->clear_stop();
    driver->settings = saved_;
  } else if (mode_ == Mode::ownRoute && driver) {
    driver->set_enabled(false);
  }
  if (indicating_ && car) car->settings.indicator = td::Indicator::off;
  if (holding_ && car) car->set_inputs({});
  indicating_ = holding_ = false;
  mode_ = Mode::off;
}

bool Autopilot::take_route() {
  route_ = td::Route();
  checks_.clear();
  GamePlay* gp = GamePlay::Instance(engine()).get();
  if (!gp) return false;
  td::GameObject* root = entry(gp->Levels_Game, LevelSelection::LevelNo(engine()));
  td::GameObject* demo = root ? root->find_child(kDemoRoute) : nullptr;
  if (!demo || demo->child_count() < 2) return false;
  std::vector<td::Vec3> points;
  for (const td::GameObject* p : demo->children()) points.push_back(p->position());
  route_ = td::Route(std::move(points), false);
  if (auto* signals = get_component<TrafficSignalController>()) find_checks(*signals);
  return true;
}

// Rule checks the route runs through, nearest first. Their volumes stand still, so this is
// worked out once.
void Autopilot::find_checks(const TrafficSignalController& signals) {
  const auto& volumes = signals.ruleCheckTriggers;
  for (size_t i = 0; i < volumes.size(); ++i) {
    const td::BoxCollider* box = volumes[i].get();
    if (!box) continue;
    const td::GameObject& o = box->game_object();
    const td::Vec3 centre = o.transform_point(box->settings.center);
    const td::RoutePosition at = route_.locate(centre, 0, route_.segments());
    const auto& pts = route_.points();
    const td::Vec3 along =
        flat(pts[static_cast<size_t>(at.segment) + 1] - pts[static_cast<size_t>(at.segment)])
            .normalized();
    const td::Vec3 across{along.z, 0, -along.x};
    const td::Vec3 size = box->settings.size;
    auto half = [&](td::Vec3 dir) {
      return std::fabs(dot(dir, o.right())) * size.x / 2 +
             std::fabs(dot(dir, o.forward())) * size.z / 2;
    };
    if (at.offset > half(across) + kOnRoute) continue;  // a crossing this route never takes
    const float mid = route_.along(at);
    checks_.push_back({static_cast<int>(i), mid - half(along), mid + half(along),
                       o.compare_tag(signals.leftIndicatorTriggerTag)});
  }
  std::sort(checks_.begin(), checks_.end(),
            [](const Check& a, const Check& b) { return a.nearFace < b.nearFace; });
}

bool Autopilot::level_over() const {
  GamePlay* gp = GamePlay::Instance(engine()).get();
  if (!gp) return true;
  const td::GameObject* root = entry(gp->Levels_Game, LevelSelection::LevelNo(engine()));
  return (root && !root->active_self()) || shown(gp->Panels, slot::panel::kFailed) ||
         shown(gp->Panels, slot::panel::kComplete);
}

// Openings, pauses and the closing scenes hold the car with drag or a kinematic body, or
// take the driving camera away.
bool Autopilot::car_held() const {
  if (auto* body = get_component<td::Rigidbody>())
    if (body->settings.is_kinematic || body->settings.drag > kHeldDrag) return true;
  const GamePlay* gp = GamePlay::Instance(engine()).get();
  if (!gp) return true;
  if (const td::Camera* cam = gp->Gameplay_Camera.get(); cam && !cam->enabled()) return true;
  return shown(gp->Panels, slot::panel::kLoading) || shown(gp->Panels, slot::panel::kPause);
}

void Autopilot::hold(bool on) {
  if (on == holding_) return;
  holding_ = on;
  auto* driver = get_component<td::AICarController>();
  if (driver) driver->set_enabled(!on);
  if (on)
    if (auto* car = get_component<td::CarController>()) car->set_inputs(kHold);
}

void Autopilot::fixed_update() {
  auto* car = get_component<td::CarController>();
  auto* driver = get_component<td::AICarController>();
  if (mode_ == Mode::off || mode_ == Mode::done || !car || !driver) return;
  if (level_over()) {
    hold(true);
    if (indicating_) car->settings.indicator = td::Indicator::off;
    indicating_ = false;
    mode_ = Mode::done;
    return;
  }
  if (mode_ != Mode::route) return;
  hold(car_held());
  position_ = route_.locate(game_object().position(), position_.segment);
  driver->settings.target_speed =
      std::max(0.0f, std::min(settings.cruiseSpeed, car->settings.maxspeed - kTopSpeedMargin));
  plan_stop(*driver, *car);
  steer_indicator(*car);
}

void Autopilot::plan_stop(td::AICarController& driver, const td::CarController& car) {
  const auto* signals = get_component<TrafficSignalController>();
  const float nose = route_.along(position_) + front_;
  const float speed = std::max(0.0f, car.forward_speed());
  const double now = engine().time().time;
  for (Check& c : checks_) {
    const float distance = c.nearFace - nose;
    if (distance < 0) continue;  // in it or past it: the verdict is out
    const bool green = signals && flag(signals->isGreenArray, c.signal);
    const bool cycling = signals && flag(signals->signalStartedArray, c.signal);
    bool open = green;
    if (green && cycling) {
      if (c.yellowSince < 0) c.yellowSince = now;
      open = can_run_yellow(c, distance, speed);
    } else {
      c.yellowSince = -1;
    }
    if (open) {
      c.closedSince = -1;
      continue;
    }
    if (c.closedSince < 0) c.closedSince = now;
    if (now - c.closedSince > kLongRed && !c.toldLongRed) {
      c.toldLongRed = true;
      td::log_warning("Autopilot: signal " + std::to_string(c.signal) +
                      " has been against it for " + std::to_string(static_cast<int>(kLongRed)) +
                      " s");
    }
    driver.stop_at(c.nearFace - settings.stopMargin - front_);
    return;
  }
  driver.clear_stop();
}

bool Autopilot::can_run_yellow(Check& c, float distance, float speed) const {
  const double left =
      TrafficSignalController::kFirstYellow - (engine().time().time - c.yellowSince);
  if (left < -kStaleYellow) return true;  // the cycle was stopped: it stays as it is
  if (speed < kCrawl) return false;
  if (distance / speed < left - settings.yellowMargin) return true;
  // Too close to stop: going on is the lesser fault.
  return speed * speed / (2 * settings.hardBraking) + settings.stopMargin > distance;
}

void Autopilot::steer_indicator(td::CarController& car) {
  const float at = route_.along(position_);
  bool want = false;
  for (const Check& c : checks_)
    if (c.leftTurn && c.nearFace - (at + front_) <= settings.indicatorDistance &&
        at - rear_ <= c.farFace)
      want = true;
  if (want) {
    car.settings.indicator = td::Indicator::left;
    indicating_ = true;
  } else if (indicating_) {
    car.settings.indicator = td::Indicator::off;
    indicating_ = false;
  }
}

}  // namespace game
