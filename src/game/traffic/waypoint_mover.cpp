/*
 * Runs each physics step in a fixed order: sweep for obstacles, re-aim at a moved waypoint, test
 * whether the mover may go, then handle arrival, move and roll. The sweep derives movementSpeed
 * from initialMovementSpeed, the base value. Arrival hands the next target to the motion and roll
 * code through currentWaypoint, previousWaypoint and targetPosition. A currentWaypoint of -1 parks
 * the mover until an operation picks an index again.
 */
#include "game/traffic/waypoint_mover.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

using td::Vec3;

namespace {

// Radius of the sphere swept ahead for obstacles, units.
constexpr float kSweepRadius = 0.5f;
// Below this squared distance a moved waypoint counts as where the target already is.
constexpr float kMovedWaypointEpsilon = 9.99999944e-11f;

}  // namespace

// Own coordinates are read at the moment of the call. With y ignored, a mover at height 2 and a
// waypoint at height 5 give a target at height 2, so height plays no part in the arrival distance.
Vec3 WaypointMover::IgnorePositionByAxis(Vec3 p) const {
  const Vec3 own = game_object().position();
  if (ignorePositionAtAxis.x) p.x = own.x;
  if (ignorePositionAtAxis.y) p.y = own.y;
  if (ignorePositionAtAxis.z) p.z = own.z;
  return p;
}

void WaypointMover::SmoothLookAt2D(td::GameObject& target, td::Vec2 point,
                                   float smoothingValue) const {
  smooth_look_at_2d(target, point, smoothingValue,
                    static_cast<float>(engine().time().fixed_delta_time));
}

void WaypointMover::start() {
  if (!waypointsHolder) {
    td::log_warning("No WaypointsHolder attached to " + game_object().name());
    return;
  }
  // The follow types set the rotation themselves; without the freeze, physics contacts could turn
  // the body as well.
  if (auto* body = get_component<td::Rigidbody>()) {
    auto& c = body->settings.constraints;
    c.freeze_rotation_x = c.freeze_rotation_y = c.freeze_rotation_z = true;
  }
  // Must be stored before the first step: with look-ahead on, a clear sweep copies it back into
  // movementSpeed, and its default of 0 would stop the mover.
  initialMovementSpeed = movementSpeed;

  int32_t first = 0;
  if (StartFromNearestWaypoint) {
    const Vec3 here = game_object().position();
    // Starting from infinity lets the first present waypoint win; if every entry is missing, index
    // 0 remains.
    float best = INFINITY;
    for (int32_t i = 0; i < waypointsHolder->count(); ++i) {
      const Waypoint* w = waypointsHolder->at(i);
      if (!w) continue;
      const float d = distance(IgnorePositionByAxis(w->position()), here);
      if (d < best) {  // strict: on a tie the lower index stays
        best = d;
        first = i;
      }
    }
  }
  currentWaypoint = first;
  if (const Waypoint* w = waypointsHolder->at(first)) {
    // Placing comes before aiming because IgnorePositionByAxis reads the object's position: after
    // the jump, the ignored coordinates are the waypoint's own.
    if (MoveOnWayImmediately) game_object().set_position(w->position());
    targetPosition = IgnorePositionByAxis(w->position());
  }
}

void WaypointMover::fixed_update() {
  if (!waypointsHolder) return;
  // An empty path, or a current entry outside it or gone: nothing to head for this step.
  if (currentWaypoint >= 0 && !waypointsHolder->at(currentWaypoint)) return;

  // Both calls come before the test below, so a waiting or suspended mover still updates its speed
  // and turns toward a waypoint that moves.
  const bool blocked = blocked_by_obstacle();
  dynamic_update();
  const double now = engine().time().fixed_time;
  // The time test is strict: a delay ending at 12 s lets the mover go in the first step later than
  // 12 s, not at 12 s itself.
  if (suspended || blocked || currentWaypoint < 0 || !(now > delayTillTime)) {
    inMove = false;
    return;
  }
  inMove = true;
  if (distance(game_object().position(), targetPosition) < waypointActivationDistance) {
    arrive();
  } else {
    onWaypoint = false;
    send_pending_exit();
  }
  // A step that reaches a waypoint still moves, toward whatever target arrive() left; the
  // waypoint's delay takes hold from the next step.
  move(static_cast<float>(engine().time().fixed_delta_time));
  roll();
}

// Returns true when the mover must stand still this step. Without smoothing a hit stops it and
// leaves movementSpeed alone. With smoothing, a base speed of 8 and a look-ahead of 4, a hit 2
// units away gives speed 4, while one at 0.5 gives 1, below the limit of 8 / 4 = 2, and blocks.
// For a positive base speed the limit thus lies at a distance of 1 unit.
bool WaypointMover::blocked_by_obstacle() {
  if (preventCollisionDistance <= 0) return false;
  const td::GameObject& self = game_object();
  const auto hit = td::physics(engine()).sphere_cast(self.position(), kSweepRadius, self.forward(),
                                                     preventCollisionDistance, &self);
  if (!hit) {
    movementSpeed = initialMovementSpeed;
    return false;
  }
  if (!smoothCollisionPreventing) return true;
  movementSpeed =
      initialMovementSpeed * distance(self.position(), hit->point) / preventCollisionDistance;
  return movementSpeed < initialMovementSpeed / preventCollisionDistance;
}

// Relies on fixed_update having checked that the current entry exists. The object turns toward the
// waypoint's real position first; only then do its own coordinates replace the ignored ones in the
// target.
void WaypointMover::dynamic_update() {
  if (!dynamicWaypointsUpdate || currentWaypoint < 0) return;
  const Vec3 at = waypointsHolder->at(currentWaypoint)->position();
  if ((at - targetPosition).length_squared() < kMovedWaypointEpsilon) return;
  targetPosition = at;
  look_at(game_object(), targetPosition);
  targetPosition = IgnorePositionByAxis(targetPosition);
}

void WaypointMover::arrive() {
  const Waypoint* reached = waypointsHolder->at(currentWaypoint);
  if (reached->delay > 0)
    delayTillTime = static_cast<float>(engine().time().fixed_time + reached->delay);
  if (!reached->callFunction.empty()) {
    // Copied because the handler may destroy the waypoint that owns the string while the message
    // is being delivered.
    const std::string message = reached->callFunction;
    game_object().send_message(message);
    // A handler may change anything, this mover's path included: look the waypoint up again.
    reached = waypointsHolder ? waypointsHolder->at(currentWaypoint) : nullptr;
    if (!reached) return;
  }
  if (reached->newMoverSpeed > 0) initialMovementSpeed = reached->newMoverSpeed;

  onWaypoint = true;
  // Recorded before the index moves: the ping-pong turn and the fallback for a missing entry both
  // return to it.
  previousWaypoint = currentWaypoint;
  currentWaypoint += direction;
  if (currentWaypoint < 0 || currentWaypoint >= waypointsHolder->count()) wrap_past_end();

  if (currentWaypoint >= 0) {
    if (const Waypoint* next = waypointsHolder->at(currentWaypoint)) {
      targetPosition = IgnorePositionByAxis(next->position());
    } else {
      // Back to the waypoint just reached: it stays the target and is reached again next step.
      currentWaypoint = previousWaypoint;
      td::log_warning("Waypoint is missed in " + waypointsHolder->game_object().name());
    }
  }
  callExitFunction = true;
}

// Called with currentWaypoint one past either end. On a path of three, Cycled turns 3 into 0 and
// -1 into 2.
void WaypointMover::wrap_past_end() {
  switch (loopingType) {
    case LoopType::Once:
      // Index 0 keeps the lookup in the rest of arrive() inside the path after the object is
      // handed over for destruction.
      currentWaypoint = 0;
      engine().destroy(&game_object());
      break;
    case LoopType::Cycled:
      currentWaypoint = currentWaypoint < 0 ? waypointsHolder->count() - 1 : 0;
      break;
    case LoopType::PingPong:
      // The end waypoint is the target again: it is reached twice at every turn.
      currentWaypoint = previousWaypoint;
      direction = -direction;
      break;
    case LoopType::SeveralTimes:
      // loopNumber starts at 1, so with numberOfLoops 3 the first two ends restart the path and
      // the third parks the mover at -1.
      if (loopNumber < numberOfLoops) {
        currentWaypoint = 0;
        ++loopNumber;
      } else {
        currentWaypoint = -1;
      }
      break;
  }
}

// Runs in steps without an arrival and sends only while the mover is still within activation
// distance of the waypoint it left. The early returns keep the flag set, so a later step may still
// send.
void WaypointMover::send_pending_exit() {
  if (!callExitFunction) return;
  const Waypoint* left = waypointsHolder->at(previousWaypoint);
  if (!left || left->callExitFunction.empty()) return;
  if (!(distance(game_object().position(), left->position()) < waypointActivationDistance)) return;
  // Cleared before sending, so that the handler already finds no message pending and a flag it
  // sets itself survives.
  callExitFunction = false;
  const std::string name = left->callExitFunction;
  game_object().send_message(name);
}

void WaypointMover::move(float dt) {
  td::GameObject& self = game_object();
  const float step = movementSpeed * dt;
  switch (followingType) {
    case FollowType::Simple:
      self.set_position(move_towards(self.position(), targetPosition, step));
      break;
    case FollowType::Facing:
      look_at(self, targetPosition);
      translate_own(self, Vec3::forward(), step);
      break;
    case FollowType::SmoothFacing:
      // A target at the object's own position gives no direction to look in, so the turn is
      // skipped. Otherwise damping 3 and a 0.02 s step turn it by 0.06 of the remaining way.
      if (const Vec3 d = targetPosition - self.position(); d.length_squared() > 1e-12f)
        self.set_rotation(td::slerp(self.rotation(), td::look_rotation(d), clamp01(dt * damping)));
      translate_own(self, Vec3::forward(), step);
      break;
    case FollowType::SmoothDamping:
      self.set_position(smooth_damp(self.position(), targetPosition, velocity, movementSpeed, dt));
      break;
    case FollowType::Simple2D:
      smooth_look_at_2d(self, {targetPosition.x, targetPosition.y}, damping, dt);
      translate_own(self, Vec3::right(), step);
      break;
    case FollowType::Facing2D:
    case FollowType::SmoothFacing2D: {
      const float a = unsigned_angle_degrees(targetPosition - self.position(), self.right());
      if (a > 3) {
        Vec3 e = self.euler_angles();
        if (followingType == FollowType::Facing2D)
          e.z += a;
        else
          e.z += ((e.z - a) - e.z) * clamp01(damping * dt);
        self.set_euler_angles(e);
      }
      translate_own(self, Vec3::right(), step);
      break;
    }
    case FollowType::Teleport:
      self.set_position(targetPosition);
      break;
    // Faces the target, makes a half turn about the up axis and moves backward, so the object
    // travels to the target tail first.
    case FollowType::InvertedFacing:
      look_at(self, targetPosition);
      self.set_rotation(self.rotation() * td::Quat::axis_angle(Vec3::up(), 180 * td::kDegToRad));
      translate_own(self, -Vec3::forward(), step);
      break;
  }
}

// Runs after move() because it replaces only the z angle of the rotation the follow type has just
// set. With waypoints 10 units apart, 2.5 units to go and angles 0 and 20, the weight is 0.75 and
// the roll 15 degrees. Coinciding waypoints give weight 0, which avoids a division by zero.
void WaypointMover::roll() {
  if (currentWaypoint < 0 || !waypointsHolder) return;
  const Waypoint* p = waypointsHolder->at(previousWaypoint);
  const Waypoint* c = waypointsHolder->at(currentWaypoint);
  if (!p || !c) return;
  td::GameObject& self = game_object();
  const float span = distance(p->position(), c->position());
  const float w = span > 0 ? clamp01(1 - distance(self.position(), targetPosition) / span) : 0.0f;
  Vec3 e = self.local_rotation().euler_degrees();
  e.z = p->angle + w * (c->angle - p->angle);
  self.set_local_rotation(td::Quat::euler_degrees(e));
}

// A step of 0 counts as backward. From the parked index -1, a forward step gives 0 and a backward
// one gives -2, wrapped to the last index, so either sets a finished mover going again.
void WaypointMover::step_and_aim(int32_t step) {
  const int32_t n = waypointsHolder ? waypointsHolder->count() : 0;
  if (n == 0) return;
  currentWaypoint += step >= 1 ? 1 : -1;
  if (currentWaypoint < 0) currentWaypoint = n - 1;
  if (currentWaypoint >= n) currentWaypoint = 0;
  if (const Waypoint* w = waypointsHolder->at(currentWaypoint)) targetPosition = w->position();
}

void WaypointMover::ReverseDirection() {
  direction = -direction;
  previousWaypoint = currentWaypoint;
  step_and_aim(direction);
}

// The argument steers this one step; later arrivals still advance by the stored direction, which
// stays as it was.
void WaypointMover::SetDirection(int32_t _direction) {
  previousWaypoint = currentWaypoint;
  step_and_aim(_direction);
}

// The object lands on its target, so the next step that may move normally counts it as an arrival
// and runs that waypoint's actions again.
void WaypointMover::ReturnToPreviousWaypoint() {
  currentWaypoint = previousWaypoint;
  if (const Waypoint* w = waypointsHolder ? waypointsHolder->at(currentWaypoint) : nullptr) {
    game_object().set_position(w->position());
    targetPosition = w->position();
  }
}

void WaypointMover::fields(td::Fields& f) {
  f("waypointsHolder", waypointsHolder);
  f("followingType", followingType);
  f("loopingType", loopingType);
  f("MoveOnWayImmediately", MoveOnWayImmediately);
  f("StartFromNearestWaypoint", StartFromNearestWaypoint);
  f("ignorePositionAtAxis", ignorePositionAtAxis);
  f("damping", damping);
  f("movementSpeed", movementSpeed);
  f("waypointActivationDistance", waypointActivationDistance);
  f("numberOfLoops", numberOfLoops);
  f("preventCollisionDistance", preventCollisionDistance);
  f("smoothCollisionPreventing", smoothCollisionPreventing);
  f("dynamicWaypointsUpdate", dynamicWaypointsUpdate);
  f("currentWaypoint", currentWaypoint);
  f("direction", direction);
  f("velocity", velocity);
  f("targetPosition", targetPosition);
  f("delayTillTime", delayTillTime);
  f("loopNumber", loopNumber);
  f("inMove", inMove);
  f("suspended", suspended);
  f("previousWaypoint", previousWaypoint);
  f("initialMovementSpeed", initialMovementSpeed);
  f("callExitFunction", callExitFunction);
  f("onWaypoint", onWaypoint);
  // These names are matched as text: a waypoint message that names an operation depends on the
  // exact string.
  f.on("ReverseDirection", this, &WaypointMover::ReverseDirection);
  f.on("SetDirection", this, &WaypointMover::SetDirection);
  f.on("ReturnToPreviousWaypoint", this, &WaypointMover::ReturnToPreviousWaypoint);
  f.on("Suspend", this, &WaypointMover::Suspend);
  f.on("Pause", this, &WaypointMover::Pause);
  f.on("Unpause", this, &WaypointMover::Unpause);
  f.on("ChangeWaypointMoverSpeed", this, &WaypointMover::ChangeWaypointMoverSpeed);
}

}  // namespace game
