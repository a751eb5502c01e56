/*
 * Lets a caller operate widgets as a player would, turning each failed precondition into a
 * readable refusal. Sliders and text fields share one lookup and check, and the widget is touched
 * only after it passes.
 */
#include "platform/ui/player_input.h"

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace td {

namespace {
template <class W>
UiResult usable(GameObject& object, W*& widget, const char* kind) {
  widget = object.get_component<W>();
  if (!widget) return UiResult::refused("'" + object.path() + "' has no " + kind);
  if (std::string why = widget->refusal(); !why.empty()) return UiResult::refused(why);
  return UiResult::ok();
}
}  // namespace

UiResult press(GameObject& object) {
  if (!object.active_in_hierarchy())
    return UiResult::refused("'" + object.path() + "' is not active");
  // A Button is asked first so that its own reason is reported; an object without one goes
  // straight on to press_object, whose false result means nothing there took the press.
  if (Button* b = object.get_component<Button>()) {
    if (std::string why = b->refusal(); !why.empty()) return UiResult::refused(why);
  }
  if (!ui(object.engine()).press_object(object))
    return UiResult::refused("'" + object.path() + "' has no button or pointer handler");
  return UiResult::ok();
}

UiResult move_slider(GameObject& object, float value) {
  Slider* s = nullptr;
  UiResult r = usable(object, s, "Slider");
  if (r.done) s->move_to(value);
  return r;
}

UiResult type_into(GameObject& object, const std::string& text) {
  InputField* f = nullptr;
  UiResult r = usable(object, f, "InputField");
  if (r.done) f->type_text(text);
  return r;
}

}  // namespace td
