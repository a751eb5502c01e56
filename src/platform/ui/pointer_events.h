#pragma once
// Pointer events bound in the scene: a press, each drag move and the release call the bound
// handlers with their stored arguments.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/ui/pointer.h"

namespace td {

class PointerEvents : public Behaviour, public PointerHandler {
  TD_BEHAVIOUR(PointerEvents)
 public:
  std::vector<Binding> pointer_down, drag, pointer_up, pointer_click;

  void on_pointer_down(const PointerEvent&) override { invoke_bindings(pointer_down); }
  void on_drag(const PointerEvent&) override { invoke_bindings(drag); }
  void on_pointer_up(const PointerEvent&) override { invoke_bindings(pointer_up); }
  void on_pointer_click(const PointerEvent&) override { invoke_bindings(pointer_click); }

  void fields(Fields& f) override {
    f("on_pointer_down", pointer_down);
    f("on_drag", drag);
    f("on_pointer_up", pointer_up);
    f("on_pointer_click", pointer_click);
  }
};

}  // namespace td
