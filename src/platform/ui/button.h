#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"

namespace td {

class Button : public Selectable {
  TD_BEHAVIOUR(Button)
 public:
  std::vector<Binding> on_click;  // from the scene, each with its stored argument
  Listeners<> clicked;            // added by code at run time, called after on_click

  // The player's press: does nothing (false) unless the button can be used now.
  bool click();

  void on_pointer_click(const PointerEvent&) override { click(); }
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;
};

}  // namespace td
