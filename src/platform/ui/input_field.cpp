/*
 * Holds an entry field's text, the player's edits and the focus that gates them. Edits from code
 * and from the player both end in assign, which cuts, compares, stores and then notifies. Loading
 * through fields bypasses assign and cuts the text without telling handlers.
 */
#include "platform/ui/input_field.h"

#include <nlohmann/json.hpp>

#include "platform/ui/ui_system.h"

namespace td {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx, which the mask picks out.
bool continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::string_view utf8_prefix(std::string_view text, int32_t max_chars) {
  if (max_chars <= 0) return text;
  int32_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (continuation_byte(text[i])) continue;
    // Cuts where the next character starts, so none is split: for "aéb" and a limit of 2, the
    // bytes number four and the cut falls at index 3, after both bytes of "é".
    if (chars == max_chars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

void InputField::assign(std::string_view text, bool notify) {
  std::string next(utf8_prefix(text, limit_));  // `text` may be our own buffer
  if (next == text_) return;
  text_ = std::move(next);
  if (!notify) return;
  invoke_bindings(on_value_changed, Arg{text_});
  value_changed.call("on_value_changed", text_);
}

void InputField::set_text(std::string_view text) {
  assign(text, true);
}
void InputField::set_text_without_notify(std::string_view text) {
  assign(text, false);
}

void InputField::set_character_limit(int32_t limit) {
  limit_ = limit < 0 ? 0 : limit;
  // Passing the current text through assign applies the new limit: "hello" with a limit of 3
  // becomes "hel" and handlers are notified.
  assign(text_, true);
}

void InputField::focus() {
  if (focused_) return;
  ui(engine()).set_focus(this);
  focused_ = true;
}

void InputField::insert(std::string_view typed) {
  if (!focused_ || !can_interact()) return;
  set_text(text_ + std::string(typed));
}

void InputField::backspace() {
  if (!focused_ || !can_interact() || text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && continuation_byte(text_[end])) --end;
  set_text(std::string_view(text_).substr(0, end));
}

void InputField::lose_focus(bool notify) {
  if (!focused_) return;
  // Cleared before the handlers run, so a handler that calls end_edit returns at once instead of
  // notifying again.
  focused_ = false;
  if (!notify) return;
  std::string final_text = text_;  // a handler may change the field
  invoke_bindings(on_end_edit, Arg{final_text});
  edit_ended.call("on_end_edit", final_text);
}

void InputField::end_edit() {
  if (!focused_) return;
  UiSystem& u = ui(engine());
  if (u.focused() == this) {
    u.set_focus(nullptr);
  } else {
    lose_focus(true);
  }
}

bool InputField::type_text(std::string_view text) {
  if (!can_interact()) return false;
  focus();
  set_text(text);
  end_edit();
  return true;
}

void InputField::on_pointer_down(const PointerEvent&) {
  if (can_interact()) focus();
}

void InputField::fields(Fields& f) {
  f("interactable", interactable_);
  f("text", text_);
  f("character_limit", limit_);
  if (limit_ < 0) limit_ = 0;
  text_.resize(utf8_prefix(text_, limit_).size());
  f("placeholder", placeholder);
  f("font_size", font_size);
  f("on_value_changed", on_value_changed);
  f("on_end_edit", on_end_edit);
}

void InputField::describe_state(nlohmann::json& out) const {
  out["visible"] = is_active_and_enabled();
  out["interactable"] = interactable_;
  out["text"] = text_;
}

}  // namespace td
