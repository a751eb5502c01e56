#pragma once
// Level 2's standings: ranks the racing cars every frame by route points passed, then by their
// distance key, shows each car's place on its markers, stops each computer car 2 s after it
// finishes, and reports the result once when the player's car finishes (places 0-2 complete
// the level, later places fail it).
#include <vector>

#include "game/traffic/car_progress.h"

namespace game {

class RaceManager : public td::Behaviour {
  TD_BEHAVIOUR(RaceManager)
 public:
  std::vector<td::Ref<CarProgress>> allCars;  // every selectable vehicle's, in garage order
  std::vector<td::Ref<CarProgress>> cars;     // the field; entry 0 becomes the chosen vehicle's

  CarProgress* player_car() const { return player.get(); }

  void start() override;
  void update() override;
  void fields(td::Fields& f) override;

 private:
  td::Seq StopAfterDelay(td::Ref<CarProgress> car, float delay);
  void stop_finished_cars();
  void report_result();

  td::Ref<CarProgress> player;
};

// Stable in-place ordering of the field by places: more route points first, then the lower
// distance key; equal cars keep their order. No allocation, the field being small.
void sort_standings(std::vector<td::Ref<CarProgress>>& cars);

}  // namespace game
