#pragma once
// A racing car's progress: the route points it has passed (one per frame at most), whether it
// has driven through the finish, its place markers, and the stop after it finishes.
#include <vector>

#include "platform/core/behaviour.h"

namespace td {
class Rigidbody;
}

namespace game {

class CarProgress : public td::Behaviour {
  TD_BEHAVIOUR(CarProgress)
 public:
  bool resultCalled = false;  // the race result has been reported (the player's car)
  int32_t carIndex = 0;       // scene value, unused
  bool hasStopped = false;
  int32_t currentWaypointIndex = 0;  // last route point passed: the main ranking key
  float distanceToNextWaypoint = 0;  // second ranking key (lower is better); a scene value
  std::vector<td::Ref<td::GameObject>> waypoints;  // the race route, in order
  std::vector<td::Ref<td::GameObject>> RankPos;    // entry r shows place r (0 first)
  td::Ref<td::GameObject> RankCanv;                // scene value, unused
  bool isfinish = false;

  // The race manager's pending stop for this car; not a scene value.
  td::SeqHandle stop_wait;

  void StopCar();
  void progessFun(int32_t rank);
  int32_t shown_rank() const { return R; }

  void start() override;
  void update() override;
  void on_trigger_enter(td::Collider& other) override;
  void fields(td::Fields& f) override;

 private:
  td::Ref<td::Rigidbody> rb;
  int32_t R = 0;  // the place whose marker was shown last
};

}  // namespace game
