#pragma once
// Drives its object along a WaypointsHolder path in every physics step: heads for the current
// waypoint, acts on arrival (wait, messages, new base speed), picks the next by the loop type
// and moves by the follow type. It can slow or stop for an obstacle ahead, chase waypoints that
// move and keep chosen coordinates of its own. Disabled, it does nothing and keeps its state.
#include "game/traffic/mover_motion.h"
#include "game/traffic/waypoints_holder.h"

namespace game {

enum class FollowType {
  Simple = 0,
  Facing = 1,
  SmoothFacing = 2,
  SmoothDamping = 3,
  Simple2D = 4,
  Facing2D = 5,
  SmoothFacing2D = 6,
  Teleport = 7,
  InvertedFacing = 8,
};

enum class LoopType { Once = 0, Cycled = 1, PingPong = 2, SeveralTimes = 3 };

// Coordinates in which the mover keeps its own value instead of the path's.
struct UsedAxis {
  bool x = false, y = false, z = false;
  void fields(td::Fields& f) {
    f("x", x);
    f("y", y);
    f("z", z);
  }
};

class WaypointMover : public td::Behaviour {
  TD_BEHAVIOUR(WaypointMover)
 public:
  // --- settings ---
  td::Ref<WaypointsHolder> waypointsHolder;
  FollowType followingType = FollowType::Simple;
  LoopType loopingType = LoopType::Once;
  bool MoveOnWayImmediately = false;      // start on the first waypoint
  bool StartFromNearestWaypoint = false;  // start with the nearest waypoint, not index 0
  UsedAxis ignorePositionAtAxis;
  float damping = 3;                       // 1/s: turning rate of the smooth turning types
  float movementSpeed = 5;                 // units/s; SmoothDamping: smoothing time in s
  float waypointActivationDistance = 1;    // units: closer than this counts as reached
  int32_t numberOfLoops = 0;               // SeveralTimes: total passes (0 and 1 give one)
  float preventCollisionDistance = 0;      // units of look-ahead; <= 0 switches prevention off
  bool smoothCollisionPreventing = false;  // slow in proportion instead of stopping
  bool dynamicWaypointsUpdate = false;     // follow the current waypoint when it moves

  // --- run-time state ---
  int32_t currentWaypoint = 0;  // -1 once a SeveralTimes run is over
  int32_t direction = 1;
  td::Vec3 velocity;  // SmoothDamping's own
  td::Vec3 targetPosition;
  float delayTillTime = 0;  // game s
  int32_t loopNumber = 1;
  bool inMove = false;
  bool suspended = false;
  int32_t previousWaypoint = 0;
  float initialMovementSpeed = 0;  // the base speed
  bool callExitFunction = false;   // an exit message is pending for previousWaypoint
  bool onWaypoint = false;

  // --- operations for other behaviours, messages and animation events ---
  void ReverseDirection();
  void SetDirection(int32_t _direction);
  bool IsOnWaypoint() const { return onWaypoint; }
  void ReturnToPreviousWaypoint();
  bool isMoving() const { return inMove; }
  void Suspend(bool state) { suspended = state; }
  void Pause() { suspended = true; }
  void Unpause() { suspended = false; }
  void ChangeWaypointMoverSpeed(float newSpeed) { initialMovementSpeed = newSpeed; }
  td::Vec3 IgnorePositionByAxis(td::Vec3 positionToUpdate) const;
  void SmoothLookAt2D(td::GameObject& target, td::Vec2 targetPosition, float smoothingValue) const;

  void start() override;
  void fixed_update() override;
  void fields(td::Fields& f) override;

 private:
  bool blocked_by_obstacle();
  void dynamic_update();
  void arrive();
  void wrap_past_end();
  void send_pending_exit();
  void move(float dt);
  void roll();
  // Steps currentWaypoint one index by `step`'s sign, wrapping at both ends, and aims at it.
  void step_and_aim(int32_t step);
};

}  // namespace game
