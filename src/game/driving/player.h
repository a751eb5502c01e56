#pragma once
// The player car's own behaviour, one on every selectable vehicle. So far it only carries the
// objects the level controller switches during level 6's pick-up; the car's contact rules are
// added here later.
#include "platform/core/behaviour.h"

namespace game {

class Player : public td::Behaviour {
  TD_BEHAVIOUR(Player)
 public:
  td::Ref<td::GameObject> L7_Anim_pick;  // level 6's pick-up scene
  td::Ref<td::GameObject> Driver_;       // the driver figure in the car

  void fields(td::Fields& f) override;
};

}  // namespace game
