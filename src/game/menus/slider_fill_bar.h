#pragma once
// A bar that fills itself a little every frame from the moment it is shown, with a percent
// label; once full it lets the sound play again.
#include <string>

#include "platform/core/behaviour.h"

namespace td {
class Image;
class Text;
}  // namespace td

namespace game {

class SliderFillBar : public td::Behaviour {
  TD_BEHAVIOUR(SliderFillBar)
 public:
  static constexpr float kStepPerFrame = 0.001f;

  td::Ref<td::Image> slider;  // its fill shows the progress
  td::Ref<td::Text> displayText;

  float CurrentValue() const { return current_value_; }
  // Keeps `v` (it may pass 1) and shows it, held within 0..1.
  void CurrentValue(float v);

  void fields(td::Fields& f) override;
  void on_enable() override;
  void update() override;

 private:
  float current_value_ = 0;
};

// The fill as a whole-number percentage: 0.456 gives "46%".
std::string percent_text(float fill);

}  // namespace game
