#pragma once
// An animation controller reduced to what game code drives: named boolean parameters,
// triggers and a current state that moves along transitions. Clips play in the front end.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

namespace td {

struct AnimatorBool {
  std::string name;
  bool value = false;
  void fields(Fields& f) {
    f("name", name);
    f("value", value);
  }
};

// From state `from` ("*" for any) to `to` when parameter `when` equals `is` (for a trigger:
// when it is set, which uses it up).
struct AnimatorTransition {
  std::string from = "*";
  std::string to;
  std::string when;
  bool is = true;
  void fields(Fields& f) {
    f("from", from);
    f("to", to);
    f("when", when);
    f("is", is);
  }
};

class Animator : public Behaviour {
  TD_BEHAVIOUR(Animator)
 public:
  std::string controller;  // the front end's name for the clip set
  std::vector<AnimatorTransition> transitions;

  // Parameters need no declaring: setting one creates it; an unknown one reads false.
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool get_trigger(std::string_view name) const;

  const std::string& state() const { return state_; }
  void play(std::string_view state) { state_ = state; }

  // One transition at most per frame, while enabled.
  void update() override;
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  bool condition_met(const AnimatorTransition& t, bool consume);

  std::string state_;
  std::vector<AnimatorBool> bools_;
  std::vector<std::string> triggers_;
};

}  // namespace td
