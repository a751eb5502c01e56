/*
 * Runs a click's bindings and then its `clicked` call, and exposes the button's fields and state.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

namespace td {

bool Button::click() {
  // A refused click runs nothing and tells the caller so.
  if (!can_interact()) return false;
  invoke_bindings(on_click);
  clicked.call("on_click");
  return true;
}

void Button::fields(Fields& f) {
  f("interactable", interactable_);
  f("on_click", on_click);
}

void Button::describe_state(nlohmann::json& out) const {
  out["visible"] = is_active_and_enabled();
  out["interactable"] = interactable_;
}

}  // namespace td
