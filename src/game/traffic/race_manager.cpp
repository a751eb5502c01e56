#include "game/traffic/race_manager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "game/flow/game_play.h"
#include "game/menus/garage.h"
#include "platform/core/engine.h"

namespace game {

namespace {

constexpr float kStopDelay = 2;  // s of game time a finished computer car drives on
constexpr size_t kPodium = 3;    // places 0..2 complete the level

bool ahead(const CarProgress& a, const CarProgress& b) {
  if (a.currentWaypointIndex != b.currentWaypointIndex)
    return a.currentWaypointIndex > b.currentWaypointIndex;
  return a.distanceToNextWaypoint < b.distanceToNextWaypoint;
}

}  // namespace

void sort_standings(std::vector<td::Ref<CarProgress>>& cars) {
  for (size_t i = 1; i < cars.size(); ++i)
    for (size_t j = i; j > 0 && ahead(*cars[j], *cars[j - 1]); --j) std::swap(cars[j], cars[j - 1]);
}

void RaceManager::start() {
  const int32_t vehicle = Garage::_index(engine());
  if (cars.empty()) throw std::out_of_range("cars is empty: no slot for the player's car");
  if (vehicle < 0 || static_cast<size_t>(vehicle) >= allCars.size())
    throw std::out_of_range("allCars has " + std::to_string(allCars.size()) +
                            " entries, none for vehicle " + std::to_string(vehicle));
  cars[0] = allCars[static_cast<size_t>(vehicle)];
  for (auto& car : cars)
    if (car && car->game_object().compare_tag("Player")) {
      player = car;
      break;
    }
}

void RaceManager::update() {
  sort_standings(cars);
  for (size_t r = 0; r < cars.size(); ++r) cars[r]->progessFun(static_cast<int32_t>(r));
  stop_finished_cars();
  report_result();
}

// A finished car is checked every frame until it stands; one wait at a time is enough, since
// the first to end stops it and later ones would find it stopped.
void RaceManager::stop_finished_cars() {
  for (auto& car : cars) {
    if (!car->isfinish || car->hasStopped || car->game_object().compare_tag("Player")) continue;
    if (!engine().sequencer().running(car->stop_wait))
      car->stop_wait = start(StopAfterDelay(car, kStopDelay));
  }
}

void RaceManager::report_result() {
  if (!player || !player->isfinish || player->resultCalled) return;
  player->resultCalled = true;
  size_t place = 0;
  while (place < cars.size() && cars[place] != player) ++place;
  GamePlay& level = *GamePlay::Instance(engine());
  if (place < kPodium)
    level.Game_Completed();
  else
    level.Game_Fail();
}

td::Seq RaceManager::StopAfterDelay(td::Ref<CarProgress> car, float delay) {
  co_await td::wait(delay);
  car->StopCar();
}

void RaceManager::fields(td::Fields& f) {
  f("allCars", allCars);
  f("cars", cars);
}

}  // namespace game
