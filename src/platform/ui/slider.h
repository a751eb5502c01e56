#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"

namespace td {

// A value between min and max, dragged left (min) to right (max).
class Slider : public Selectable {
  TD_BEHAVIOUR(Slider)
 public:
  std::vector<Binding> on_value_changed;  // handlers taking the new value as a float
  Listeners<float> value_changed;         // added by code, called after on_value_changed

  float value() const { return value_; }
  // Held within min..max (rounded with whole numbers); notifies only when the value changes.
  void set_value(float v);
  void set_value_without_notify(float v);
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  // Changing the range re-clamps the value, notifying if that changes it.
  void set_range(float min, float max);
  bool whole_numbers() const { return whole_; }
  void set_whole_numbers(bool whole);
  float normalized_value() const;
  void set_normalized_value(float t);

  // The player moving the slider: refused (false) unless it can be used now.
  bool move_to(float v);

  void on_pointer_down(const PointerEvent& e) override { follow_pointer(e); }
  void on_drag(const PointerEvent& e) override { follow_pointer(e); }
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  float constrained(float v) const;
  void assign(float v, bool notify);
  void follow_pointer(const PointerEvent& e);

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace td
