/*
 * Checks a text field changed in three ways: by code, by the helper that types as a player, and by
 * keystrokes after pointer presses. The fixture puts one field on a canvas and logs its change and
 * end-of-edit events in two vectors, while bound handlers log in the recorder. gtest builds a new
 * fixture for each test, so these logs start empty.
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/player_input.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_test_support.h"

namespace td::test {
namespace {

using Texts = std::vector<std::string>;

struct InputFieldTest : UiTest {
  GameObject* root = nullptr;
  InputField* first = nullptr;
  Texts changed, ended;
  InputFieldTest() {
    root = canvas();
    first = element("First", root, {400, 60}, {0, -100})->add_component<InputField>();
    first->value_changed.add(nullptr, [this](const std::string& s) { changed.push_back(s); });
    first->edit_ended.add(nullptr, [this](const std::string& s) { ended.push_back(s); });
  }
};

TEST_F(InputFieldTest, SetTextNotifiesWithTheTextOnlyWhenItChanges) {
  first->on_value_changed.push_back(bind("TakeText"));
  first->set_text("Ada");
  first->set_text("Ada");
  // The silent change still replaces the current text, so the empty string below differs from
  // "Grace" and notifies.
  first->set_text_without_notify("Grace");
  EXPECT_EQ(first->text(), "Grace");
  first->set_text("");
  EXPECT_EQ(changed, (Texts{"Ada", ""}));
  EXPECT_EQ(recorder()->calls, (Texts{"TakeText:Ada", "TakeText:"}));
  EXPECT_TRUE(ended.empty()) << "setting text from code is not the end of an edit";
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  struct Case {
    int32_t limit;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {0, "no limit at all", "no limit at all"},
      {3, "abcdef", "abc"},
      {3, "Zoë!", "Zoë"},
      {2, "日本語", "日本"},
      {5, "short", "short"},
      {-4, "negative means none", "negative means none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied first, so that changing the limit has nothing to cut and set_text alone does the
    // trimming. With limit 3, "Zoë!" keeps "Zoë", which is four bytes in UTF-8.
    first->set_text_without_notify("");
    first->set_character_limit(c.limit);
    first->set_text(c.typed);
    EXPECT_EQ(first->text(), c.kept);
  }
  // The last case left the limit at -4, so this text goes in whole before the limit of 4 cuts it.
  first->set_text("a longer name");
  first->set_character_limit(4);
  EXPECT_EQ(first->text(), "a lo") << "lowering the limit cuts the current text";
  EXPECT_EQ(changed.back(), "a lo");
}

TEST_F(InputFieldTest, TypingReplacesTheTextAndEndsTheEdit) {
  first->set_text_without_notify("old");
  first->on_end_edit.push_back(bind("TakeText"));
  EXPECT_TRUE(type_into(first->game_object(), "Ada").done);
  EXPECT_EQ(first->text(), "Ada");
  // One notification for the whole word: neither the single letters nor the removal of "old" is
  // reported.
  EXPECT_EQ(changed, Texts{"Ada"});
  EXPECT_EQ(ended, Texts{"Ada"});
  EXPECT_EQ(recorder()->calls, Texts{"TakeText:Ada"});
  EXPECT_FALSE(first->focused());

  first->set_interactable(false);
  UiResult r = type_into(first->game_object(), "Bob");
  EXPECT_FALSE(r.done);
  EXPECT_EQ(first->text(), "Ada");
}

TEST_F(InputFieldTest, KeystrokesEditTheFocusedFieldAndPressingElsewhereEndsIt) {
  InputField* last = element("Last", root, {400, 60}, {0, 100})->add_component<InputField>();
  UiSystem& u = ui(engine);
  // The canvas centre (960, 540) moved by (0, -100) gives (960, 440), as y grows downwards.
  u.pointer_down({960, 440});  // on First
  u.pointer_up({960, 440});
  ASSERT_TRUE(first->focused());
  first->insert("Zo");
  first->insert("ë");
  first->backspace();  // removes the whole two-byte character
  first->insert("e");
  EXPECT_EQ(first->text(), "Zoe");
  last->insert("ignored");  // not focused
  EXPECT_EQ(last->text(), "");

  // Focus moves on the press, before any release. Only the first field logs to `ended`, so the
  // list holds its final text alone.
  u.pointer_down({960, 640});  // on Last
  EXPECT_FALSE(first->focused());
  EXPECT_TRUE(last->focused());
  EXPECT_EQ(ended, Texts{"Zoe"});
  u.pointer_up({960, 640});
  u.pointer_down({50, 50});  // on nothing
  EXPECT_FALSE(last->focused());
  EXPECT_EQ(u.focused(), nullptr);
}

}  // namespace
}  // namespace td::test
