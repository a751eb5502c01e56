#pragma once
// Start scene: gives the ad manager its head start, then hands over to the splash.
#include "platform/core/behaviour.h"

namespace game {

class AdIntitlizer : public td::Behaviour {
  TD_BEHAVIOUR(AdIntitlizer)
 public:
  void awake() override;

 private:
  td::Seq Delay_Start();
};

}  // namespace game
