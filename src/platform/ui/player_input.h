#pragma once
// A player operating a named widget, as the headless runner's click, slider and type commands
// do. Each says why it was refused, if it was.
#include <string>

#include "platform/core/object.h"

namespace td {

struct UiResult {
  bool done = true;
  std::string why;  // set when refused
  static UiResult ok() { return {}; }
  static UiResult refused(std::string why) { return {false, std::move(why)}; }
};

// Presses the object: a Button on it is clicked, other pointer handlers get down, up and click.
UiResult press(GameObject& object);
// Moves the Slider on the object to `value` (clamped as the slider does).
UiResult move_slider(GameObject& object, float value);
// Replaces the text of the InputField on the object and ends the edit.
UiResult type_into(GameObject& object, const std::string& text);

}  // namespace td
