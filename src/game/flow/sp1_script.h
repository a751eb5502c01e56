#pragma once
// Splash scene: shows the splash panel for 4 s, with an app-open advert if the switches allow.
#include "platform/core/behaviour.h"

namespace game {

class Sp1Script : public td::Behaviour {
  TD_BEHAVIOUR(Sp1Script)
 public:
  td::Ref<td::GameObject> Sp2_Panel;

  void fields(td::Fields& f) override { f("Sp2_Panel", Sp2_Panel); }
  void awake() override;

 private:
  td::Seq Delay_3();
};

}  // namespace game
