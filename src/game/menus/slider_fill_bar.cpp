#include "game/menus/slider_fill_bar.h"

#include <cmath>

#include "game/flow/level_checks.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/graphic.h"

namespace game {

void SliderFillBar::fields(td::Fields& f) {
  f("slider", slider);
  f("displayText", displayText);
}

// Restarts from empty every time it is shown.
void SliderFillBar::on_enable() {
  CurrentValue(0);
}

void SliderFillBar::update() {
  CurrentValue(current_value_ + kStepPerFrame);
}

void SliderFillBar::CurrentValue(float v) {
  current_value_ = v;
  td::Image& bar = checks::get(slider, "slider");
  bar.set_fill_amount(v);
  td::Text& label = checks::get(displayText, "displayText");
  label.text = percent_text(bar.fill_amount());
  if (bar.fill_amount() >= 1) {
    bar.set_fill_amount(1);
    label.text = "100%";
    // The loading screen holds the sound until it is done.
    td::audio(engine()).set_paused(false);
  }
}

std::string percent_text(float fill) {
  return std::to_string(std::lround(static_cast<double>(fill) * 100)) + "%";
}

}  // namespace game
