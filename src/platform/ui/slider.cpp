/*
 * Keeps a number within a range and lets code or the pointer move it. Setters end in assign, which
 * constrains the value, stops if nothing changed, then stores and notifies. Loading constrains the
 * value without notifying.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/field_json.h"
#include "platform/ui/ui_system.h"

namespace td {

float Slider::constrained(float v) const {
  // The ends are ordered first because min may be above max, and std::clamp needs low before high.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::assign(float v, bool notify) {
  v = constrained(v);
  if (v == value_) return;
  value_ = v;
  if (!notify) return;
  invoke_bindings(on_value_changed, Arg{value_});
  value_changed.call("on_value_changed", value_);
}

void Slider::set_value(float v) {
  assign(v, true);
}
void Slider::set_value_without_notify(float v) {
  assign(v, false);
}

void Slider::set_range(float min, float max) {
  min_ = min;
  max_ = max;
  assign(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
  whole_ = whole;
  assign(value_, true);
}

float Slider::normalized_value() const {
  return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::set_normalized_value(float t) {
  // Uses the ends as given, so a reversed range works: from 10 to 0, t = 0.25 gives 7.5.
  set_value(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_));
}

bool Slider::move_to(float v) {
  if (!can_interact()) return false;
  set_value(v);
  return true;
}

void Slider::follow_pointer(const PointerEvent& e) {
  if (!can_interact()) return;
  Rect r = ui(engine()).rect_of(game_object());
  if (r.w <= 0) return;
  // For a slider at x 100 and 200 wide, a pointer at 150 gives 0.25; the zero-width check above
  // avoids dividing by zero.
  set_normalized_value((e.position.x - r.x) / r.w);
}

void Slider::fields(Fields& f) {
  f("interactable", interactable_);
  f("min_value", min_);
  f("max_value", max_);
  f("whole_numbers", whole_);
  f("value", value_);
  // Must follow the range and whole-number fields, since it depends on them.
  value_ = constrained(value_);
  f("on_value_changed", on_value_changed);
}

void Slider::describe_state(nlohmann::json& out) const {
  out["visible"] = is_active_and_enabled();
  out["interactable"] = interactable_;
  out["value"] = float_to_json(value_);
}

}  // namespace td
