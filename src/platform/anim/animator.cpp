/*
 * Runs a small state machine: game code sets named bools and triggers, and each update takes at
 * most one transition, the first in list order that fits the current state and whose condition
 * holds.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace td {

void Animator::set_bool(std::string_view name, bool value) {
  for (AnimatorBool& b : bools_) {
    if (b.name == name) {
      b.value = value;
      return;
    }
  }
  bools_.push_back({std::string(name), value});
}

bool Animator::get_bool(std::string_view name) const {
  for (const AnimatorBool& b : bools_)
    if (b.name == name) return b.value;
  return false;
}

void Animator::set_trigger(std::string_view name) {
  // Setting a trigger again before it is consumed still counts once.
  if (!get_trigger(name)) triggers_.emplace_back(name);
}

void Animator::reset_trigger(std::string_view name) {
  std::erase_if(triggers_, [name](const std::string& t) { return t == name; });
}

bool Animator::get_trigger(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// A set trigger hides a bool of the same name. Otherwise an unknown name reads as false, so a
// transition with `is` false holds for it.
bool Animator::condition_met(const AnimatorTransition& t, bool consume) {
  if (get_trigger(t.when)) {
    if (!t.is) return false;
    if (consume) reset_trigger(t.when);
    return true;
  }
  return get_bool(t.when) == t.is;
}

void Animator::update() {
  for (const AnimatorTransition& t : transitions) {
    if (t.from != "*" && t.from != state_) continue;
    // Without this, a "*" transition into the current state could use up its trigger and block the
    // transitions listed after it.
    if (t.to == state_) continue;
    if (condition_met(t, true)) {
      state_ = t.to;
      return;
    }
  }
}

void Animator::fields(Fields& f) {
  f("controller", controller);
  f("state", state_);
  f("bools", bools_);
  f("transitions", transitions);
}

void Animator::describe_state(nlohmann::json& out) const {
  out["state"] = state_;
  nlohmann::json bools = nlohmann::json::object();
  for (const AnimatorBool& b : bools_) bools[b.name] = b.value;
  out["bools"] = bools;
}

}  // namespace td
