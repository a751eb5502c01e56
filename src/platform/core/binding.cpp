/*
 * Resolves a bound handler afresh on each call: the target handle gives the object, the object's
 * behaviours are searched by type name, and the behaviour found looks the method up. check_binding
 * walks the same path without calling the handler, and invoke_binding reuses its text when no
 * behaviour is found.
 */
#include "platform/core/binding.h"

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace td {
namespace {
Behaviour* target_behaviour(const Binding& b) {
  GameObject* o = b.target.get();
  if (!o) return nullptr;
  // The first match in list order wins, so a second behaviour of the same type on the object is
  // not reached.
  for (auto& c : o->behaviours())
    if (!c->gone() && b.component == c->type_name()) return c.get();
  return nullptr;
}
}  // namespace

std::string check_binding(const Binding& b) {
  if (!b.target) return "the bound object is missing";
  Behaviour* t = target_behaviour(b);
  if (!t) return "'" + b.target->name() + "' has no " + b.component;
  if (!t->find_handler(b.method)) return b.component + " has no handler '" + b.method + "'";
  return {};
}

bool invoke_binding(const Binding& b, const Arg& dynamic) {
  Behaviour* t = target_behaviour(b);
  if (!t) {
    log_error("bound handler " + b.component + "." + b.method + ": " + check_binding(b));
    return false;
  }
  auto h = t->find_handler(b.method);
  if (!h) {
    log_error("bound handler " + b.component + "." + b.method + ": no such handler");
    return false;
  }
  // monostate means that nothing is stored, so the event's value is used; a stored argument wins
  // over it.
  const Arg& given = std::holds_alternative<std::monostate>(b.arg) ? dynamic : b.arg;
  if (std::string error = call_handler(*t, h, given, b.method.c_str()); !error.empty()) {
    log_error("bound handler " + b.component + "." + b.method + ": " + error);
    return false;
  }
  return true;
}

void invoke_bindings(const std::vector<Binding>& list, const Arg& dynamic) {
  // Copy: a handler may change or destroy the list's owner.
  std::vector<Binding> copy = list;
  for (const Binding& b : copy) invoke_binding(b, dynamic);
}

}  // namespace td
