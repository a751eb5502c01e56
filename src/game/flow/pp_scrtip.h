#pragma once
// Privacy-policy scene: banners on arrival, the policy link, and acceptance leading to the
// main menu. Asked at every launch; acceptance is not remembered.
#include <string>

#include "platform/core/behaviour.h"

namespace game {

class PP_Scrtip : public td::Behaviour {
  TD_BEHAVIOUR(PP_Scrtip)
 public:
  td::Ref<td::GameObject> PP_Panel;
  td::Ref<td::GameObject> Loading_Panel;

  void fields(td::Fields& f) override {
    f("PP_Panel", PP_Panel);
    f("Loading_Panel", Loading_Panel);
    f.on("Accepted", this, &PP_Scrtip::Accepted);
    f.on("Open_Link", this, &PP_Scrtip::Open_Link);
  }
  void awake() override;

  void Accepted();
  // Opens the policy page stored on the button.
  void Open_Link(const std::string& link);

 private:
  td::Seq Delay_Ad();
  td::Seq Delay_2();
};

}  // namespace game
