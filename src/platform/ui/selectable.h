#pragma once
// Base of the widgets the player operates (buttons, sliders, text fields): they respond only
// while active in the hierarchy, enabled and interactable.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer.h"

namespace td {

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool value) { interactable_ = value; }
  bool can_interact() const { return interactable_ && is_active_and_enabled(); }
  // Why the player cannot use it now ("" when they can).
  std::string refusal() const;

 protected:
  bool interactable_ = true;
};

}  // namespace td
