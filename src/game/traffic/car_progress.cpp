/*
 * Tracks how far a car has come along its route and whether it has reached the finish, and lets
 * other code stop it or show its place. start must run before StopCar, which uses the body found
 * there.
 */
#include "game/traffic/car_progress.h"

#include <stdexcept>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

void CarProgress::start() {
  rb = get_component<td::Rigidbody>();
}

// Past point i + 1 along the direction from i to i + 1 counts it; one point a frame, so a car
// that jumps two is credited over two frames.
void CarProgress::update() {
  const int32_t i = currentWaypointIndex;
  // The index stops at the last point: with five waypoints it ends at 4. An empty list returns
  // here too.
  if (i < 0 || static_cast<size_t>(i) + 1 >= waypoints.size()) return;
  const td::Vec3 a = waypoints[i]->position();
  const td::Vec3 b = waypoints[i + 1]->position();
  // Positive once the car is past the plane through b, however far to the side.
  if (td::dot(b - a, game_object().position() - b) > 0) currentWaypointIndex = i + 1;
}

void CarProgress::on_trigger_enter(td::Collider& other) {
  if (!isfinish && other.game_object().compare_tag("Finish")) isfinish = true;
}

void CarProgress::StopCar() {
  if (hasStopped) return;
  hasStopped = true;
  rb->set_velocity(td::Vec3::zero());
  rb->set_angular_velocity(td::Vec3::zero());
  rb->settings.is_kinematic = true;
}

void CarProgress::progessFun(int32_t rank) {
  // An unchanged place returns before any marker is switched.
  if (rank == R) return;
  if (rank < 0 || static_cast<size_t>(rank) >= RankPos.size())
    throw std::out_of_range("RankPos has " + std::to_string(RankPos.size()) +
                            " markers, none for place " + std::to_string(rank));
  for (auto& marker : RankPos) marker->set_active(false);
  RankPos[static_cast<size_t>(rank)]->set_active(true);
  // Set last, so a rank that throws leaves the shown place as it was.
  R = rank;
}

void CarProgress::fields(td::Fields& f) {
  f("resultCalled", resultCalled);
  f("carIndex", carIndex);
  f("hasStopped", hasStopped);
  f("currentWaypointIndex", currentWaypointIndex);
  f("distanceToNextWaypoint", distanceToNextWaypoint);
  f("waypoints", waypoints);
  f("RankPos", RankPos);
  f("RankCanv", RankCanv);
  f("isfinish", isfinish);
  f.on("StopCar", this, &CarProgress::StopCar);
  f.on("progessFun", this, &CarProgress::progessFun);
}

}  // namespace game
