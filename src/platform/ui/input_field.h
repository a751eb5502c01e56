#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/binding.h"
#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"

namespace td {

// A one-line text entry. The placeholder shows while the text is empty.
class InputField : public Selectable {
  TD_BEHAVIOUR(InputField)
 public:
  std::string placeholder;
  int32_t font_size = 36;
  std::vector<Binding> on_value_changed;  // handlers taking the new text
  std::vector<Binding> on_end_edit;       // handlers taking the final text
  Listeners<const std::string&> value_changed;
  Listeners<const std::string&> edit_ended;

  const std::string& text() const { return text_; }
  // Cut to the character limit; notifies on_value_changed only when the text changes.
  void set_text(std::string_view text);
  void set_text_without_notify(std::string_view text);
  // Characters (not bytes) allowed; 0 for no limit. Cuts the current text if needed.
  int32_t character_limit() const { return limit_; }
  void set_character_limit(int32_t limit);

  // Editing by the player: focus, keystrokes from the front end, end of editing.
  bool focused() const { return focused_; }
  void focus();
  void insert(std::string_view typed);
  void backspace();
  void end_edit();  // notifies on_end_edit if it was focused
  // The player replacing the whole text and finishing: refused (false) unless usable now.
  bool type_text(std::string_view text);

  void on_pointer_down(const PointerEvent&) override;
  void on_disable() override { focused_ = false; }
  void fields(Fields& f) override;
  void describe_state(nlohmann::json& out) const override;

 private:
  friend class UiSystem;
  void assign(std::string_view text, bool notify);
  void lose_focus(bool notify);

  std::string text_;
  int32_t limit_ = 0;
  bool focused_ = false;
};

// The first `max_chars` UTF-8 characters of `text` (all of it when max_chars <= 0).
std::string_view utf8_prefix(std::string_view text, int32_t max_chars);

}  // namespace td
