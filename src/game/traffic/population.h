#pragma once
// A pedestrian beside its WaypointMover: hit by the player's car it stumbles for 3 s, looks
// around for 3 s and walks on. Every hit runs its own sequence; overlapping ones are not merged.
#include "platform/core/behaviour.h"

namespace game {

class Population : public td::Behaviour {
  TD_BEHAVIOUR(Population)
 public:
  void on_collision_enter(const td::Collision& c) override;

 private:
  td::Seq stumble();
};

}  // namespace game
