/*
 * Checks how a slider takes a value from code, from the player-input helper, from the pointer and
 * from a scene. Whatever the source, the value must end inside the range, and listeners hear the
 * value that was kept rather than the one asked for. The fixture logs the code listener's values
 * in `seen`, while bindings log in the recorder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/player_input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_test_support.h"

namespace td::test {
namespace {

struct SliderTest : UiTest {
  Slider* slider = nullptr;
  std::vector<float> seen;  // values the code listener received
  SliderTest() {
    GameObject* o = element("Music", canvas(), {400, 20});
    slider = o->add_component<Slider>();
    slider->value_changed.add(nullptr, [this](float v) { seen.push_back(v); });
  }
};

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
  struct Step {
    float set;
    float expect;
    bool notifies;
  };
  // The steps build on each other. 5.0 clamps to the 1.0 already held, so nobody is told. NaN
  // compares unequal to everything, so an ordinary clamp and change test would store and announce
  // it; here the value must stay 0.
  const Step steps[] = {
      {0.5f, 0.5f, true},   {0.5f, 0.5f, false},
      {2.0f, 1.0f, true},   {5.0f, 1.0f, false},
      {-1.0f, 0.0f, true},  {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
      {0.25f, 0.25f, true},
  };
  size_t notes = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    slider->set_value(s.set);
    EXPECT_FLOAT_EQ(slider->value(), s.expect);
    if (s.notifies) ++notes;
    // Stops on a wrong count, so that `seen.back()` below is never called on an empty vector.
    ASSERT_EQ(seen.size(), notes);
    if (s.notifies) {
      EXPECT_FLOAT_EQ(seen.back(), s.expect);
    }
  }
}

TEST_F(SliderTest, WholeNumbersRoundWithinTheRange) {
  slider->set_range(0, 10);
  slider->set_whole_numbers(true);
  // Rounding must not leave the range: 10.7 would round to 11 but ends at 10.
  const std::pair<float, float> cases[] = {{3.4f, 3}, {3.6f, 4}, {-2, 0}, {10.7f, 10}, {9.5f, 10}};
  for (auto [in, out] : cases) {
    slider->set_value(in);
    EXPECT_FLOAT_EQ(slider->value(), out) << in;
  }
}

TEST_F(SliderTest, WithoutNotifyChangesTheValueSilently) {
  slider->on_value_changed.push_back(bind("TakeFloat"));
  slider->set_value_without_notify(0.75f);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(recorder()->calls.empty());
  slider->set_value(0.75f);
  EXPECT_TRUE(seen.empty()) << "same value: no change, no notification";
}

TEST_F(SliderTest, BindingsGetTheValueUnlessTheyStoreAnArgument) {
  slider->on_value_changed.push_back(bind("TakeFloat"));
  // This binding carries its own argument, so it receives 9 instead of the slider's 0.3.
  slider->on_value_changed.push_back(bind("Take", int32_t{9}));
  slider->set_value(0.3f);
  EXPECT_EQ(recorder()->calls, (std::vector<std::string>{"TakeFloat:0.300000", "Take:9"}));
  EXPECT_EQ(seen, std::vector<float>{0.3f}) << "code listeners come after the bindings";
}

TEST_F(SliderTest, NarrowingTheRangeReclampsAndNotifies) {
  slider->set_value(0.9f);
  // Drops the notification for 0.9, so that only what the range changes cause is counted.
  seen.clear();
  slider->set_range(0, 0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(seen, std::vector<float>{0.5f});
  slider->set_range(0, 2);
  EXPECT_EQ(seen.size(), 1u) << "widening keeps the value";
}

TEST_F(SliderTest, ThePlayerMovesItOnlyWhenInteractable) {
  EXPECT_TRUE(move_slider(slider->game_object(), 0.4f).done);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  slider->set_interactable(false);
  UiResult r = move_slider(slider->game_object(), 0.9f);
  EXPECT_FALSE(r.done);
  EXPECT_NE(r.why.find("not interactable"), std::string::npos);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  // An object without a slider must give a failed result with a reason, not a crash.
  GameObject* plain = element("Plain", nullptr, {1, 1});
  EXPECT_NE(move_slider(*plain, 1).why.find("has no Slider"), std::string::npos);
}

TEST_F(SliderTest, PointerPressAndDragSetTheValueAlongItsWidth) {
  // 400 wide, centred on a 1920-wide canvas: from x = 760 to 1160.
  UiSystem& u = ui(engine);
  // 100 px from the left edge of a 400 px slider gives 0.25. The press alone sets the value,
  // before any drag.
  u.pointer_down({860, 540});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  u.pointer_move({1060, 545});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  u.pointer_move({1500, 545});  // dragged past the end
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // The release adds no further notification, as the value is already 1.
  u.pointer_up({1500, 545});
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

// Uses the plain fixture because the slider comes from the scene text. With whole numbers from 1
// to 5, the stored 9.2 must come out as 5.
TEST_F(UiTest, SceneValuesAreClampedIntoTheRange) {
  engine.scenes().add_text("S", R"({"objects": [{"name": "S", "components": [
    {"type": "Slider", "fields": {"min_value": 1, "max_value": 5, "whole_numbers": true,
                                  "value": 9.2}}]}]})");
  engine.load_scene_now("S");
  auto* s = engine.find("S")->get_component<Slider>();
  EXPECT_FLOAT_EQ(s->value(), 5);
  EXPECT_FLOAT_EQ(s->min_value(), 1);
}

}  // namespace
}  // namespace td::test
