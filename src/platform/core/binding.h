#pragma once
// A handler bound in a scene file: the target object, the behaviour type on it, the handler's
// name and a stored argument. Buttons, sliders, input fields and pointer events carry lists of
// these. JSON: {"target": "<object id>", "component": "PP_Scrtip", "method": "Open_Link",
// "arg": "https://..."} (arg optional).
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/handle.h"

namespace td {

class GameObject;

struct Binding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  Arg arg;

  void fields(Fields& f) {
    f.note_binding(*this);
    f("target", target);
    f("component", component);
    f("method", method);
    f("arg", arg);
  }
};

// Calls the binding's handler with its stored argument, or with `dynamic` when the handler takes
// the event's own value (a slider's value, a field's text) and the binding stores none. Logs an
// error and returns false when the target, component or handler is missing or the argument
// does not fit.
bool invoke_binding(const Binding& b, const Arg& dynamic = {});
void invoke_bindings(const std::vector<Binding>& list, const Arg& dynamic = {});
// Empty when the binding resolves; otherwise what is wrong (used to check scene files).
std::string check_binding(const Binding& b);

}  // namespace td
