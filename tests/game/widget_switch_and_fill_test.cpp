// The two-state picture switch with its growing mode buttons, and the self-filling bar.
#include "game/menus/image_switcher.h"
#include "game/menus/slider_fill_bar.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "widget_fixture.h"

namespace widget_test {
namespace {

using game::ImageSwitcher;

// Front is not the last child of Pictures, and Next and Mode2 load as not interactable, so the
// front state the first test expects can't come from the scene alone: the switcher has to set it
// up. FrontFalse loads inactive and BackFalse active so that a change to either would show.
constexpr const char* kSwitchScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "switch", "name": "Switch", "components": [{"type": "ImageSwitcher", "fields": {
       "frontImage": "front", "frontImage_False": "front_false",
       "backImage": "back", "backImage_Flase": "back_false",
       "nextButton": "next", "prevButton": "prev", "Btn_Mode_1": "mode1", "Btn_Mode_2": "mode2"}}]},
    {"name": "Pictures", "children": [
      {"id": "back", "name": "Back", "components": [{"type": "Image"}]},
      {"id": "front", "name": "Front", "components": [{"type": "Image"}]},
      {"name": "Frame", "components": [{"type": "Image"}]}]},
    {"id": "front_false", "name": "FrontFalse", "active": false, "components": [{"type": "Image"}]},
    {"id": "back_false", "name": "BackFalse", "components": [{"type": "Image"}]},
    {"id": "next", "name": "Next", "components": [{"type": "Button", "fields": {"interactable": false}}]},
    {"id": "prev", "name": "Prev", "components": [{"type": "Button"}]},
    {"id": "mode1", "name": "Mode1", "components": [{"type": "Button"}]},
    {"id": "mode2", "name": "Mode2", "components": [{"type": "Button", "fields": {"interactable": false}}]}
  ]}]})";

class SwitchTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    load(kSwitchScene);
    // Fetched only after load, since the component doesn't exist before the scene does.
    sw = &get<ImageSwitcher>("Canvas/Switch");
  }
  // The last sibling counts as the picture on top, so a swap shows up as a change in child order.
  std::string top() { return object("Canvas/Pictures").children().back()->name(); }
  bool live(const char* name) {
    return get<td::Button>(std::string("Canvas/") + name).interactable();
  }
  float scale(const char* name) { return object(std::string("Canvas/") + name).local_scale().x; }
  // Runs `seconds` of game time in frames.
  void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  // Next pairs with Mode2 and Prev with Mode1: the front state has the first pair live and the
  // second dead, and the back state the reverse.
  void expect_state(bool front) {
    EXPECT_EQ(top(), front ? "Front" : "Back");
    EXPECT_EQ(live("Next"), front);
    EXPECT_EQ(live("Prev"), !front);
    EXPECT_EQ(live("Mode1"), !front);
    EXPECT_EQ(live("Mode2"), front);
  }
  ImageSwitcher* sw = nullptr;
};

TEST_F(SwitchTest, StartsOnTheFrontLeavingTheFalsePicturesAlone) {
  expect_state(true);
  EXPECT_FALSE(object("Canvas/FrontFalse").active_self());
  EXPECT_TRUE(object("Canvas/BackFalse").active_self());
  // 0.2 s is 12 frames, enough for the scale animation to end, so the exact values can be
  // compared.
  run(0.2);
  EXPECT_FLOAT_EQ(scale("Mode2"), ImageSwitcher::kLiveScale);
  EXPECT_FLOAT_EQ(scale("Mode1"), 1);
}

TEST_F(SwitchTest, EachSideSwapsPicturesButtonsAndScales) {
  run(0.2);
  sw->OnNextClick();
  expect_state(false);
  // These are still the values the scene loaded with; it is OnPrevClick below that flips both.
  EXPECT_FALSE(object("Canvas/FrontFalse").active_self());
  EXPECT_TRUE(object("Canvas/BackFalse").active_self());
  run(0.075);  // on the way: one grows, the other shrinks
  // The bounds are loose on purpose: they only require both scales to be strictly between their
  // end values. By 0.175 s in all, both must have arrived.
  EXPECT_GT(scale("Mode1"), 1.02f);
  EXPECT_LT(scale("Mode1"), 1.09f);
  EXPECT_GT(scale("Mode2"), 1.01f);
  EXPECT_LT(scale("Mode2"), 1.08f);
  run(0.1);
  EXPECT_FLOAT_EQ(scale("Mode1"), ImageSwitcher::kLiveScale);
  EXPECT_FLOAT_EQ(scale("Mode2"), 1);

  sw->OnPrevClick();
  expect_state(true);
  EXPECT_TRUE(object("Canvas/FrontFalse").active_self());
  EXPECT_FALSE(object("Canvas/BackFalse").active_self());
  run(0.2);
  EXPECT_FLOAT_EQ(scale("Mode2"), ImageSwitcher::kLiveScale);
}

// A second press keeps the back state and starts the animations again from where they are.
TEST_F(SwitchTest, SecondNextRestartsTheAnimations) {
  run(0.2);
  sw->OnNextClick();
  run(0.075);
  const float halfway = scale("Mode1");
  sw->OnNextClick();
  expect_state(false);
  run(0.075);
  // The same time has passed since the second press as between the first press and halfway. A
  // restart from scale 1 would only reach halfway again, so a larger value shows that it went on
  // from the current scale.
  EXPECT_GT(scale("Mode1"), halfway);
  // 0.15 s after the first press the button is still short of full size, because the second press
  // began the timing anew.
  EXPECT_LT(scale("Mode1"), ImageSwitcher::kLiveScale - 0.01f);
  run(0.1);
  EXPECT_FLOAT_EQ(scale("Mode1"), ImageSwitcher::kLiveScale);
}

// Loading starts inactive, so each test decides when the bar is first shown and no frame of
// filling happens before that.
constexpr const char* kFillScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "loading", "name": "Loading", "active": false,
     "components": [{"type": "SliderFillBar", "fields": {"slider": "bar", "displayText": "percent"}}],
     "children": [
       {"id": "bar", "name": "Bar", "components": [{"type": "Image"}]},
       {"id": "percent", "name": "Percent", "components": [{"type": "Text"}]}]}]}]})";

class FillBarTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    load(kFillScene);
  }
  float fill() { return get<td::Image>("Canvas/Loading/Bar").fill_amount(); }
  std::string label() { return get<td::Text>("Canvas/Loading/Percent").text; }
};

TEST_F(FillBarTest, PercentIsTheFillToTheNearestWhole) {
  struct Case {
    float fill;
    const char* text;
  };
  // Values on both sides of a half: 0.456 is 45.6 and rounds up to 46, while 0.994 is 99.4 and
  // stays at 99.
  const Case cases[] = {{0, "0%"}, {0.004f, "0%"}, {0.456f, "46%"}, {0.5f, "50%"}, {0.994f, "99%"}};
  for (const Case& c : cases) EXPECT_EQ(game::percent_text(c.fill), c.text) << c.fill;
}

TEST_F(FillBarTest, FillsAThousandthAFrameAndRestartsWhenShownAgain) {
  td::GameObject& loading = object("Canvas/Loading");
  loading.set_active(true);
  EXPECT_EQ(fill(), 0);
  EXPECT_EQ(label(), "0%");
  frames(300);
  // 300 frames at 0.001 each give 0.3; the tolerance allows for two frames more or less.
  EXPECT_NEAR(fill(), 0.3f, 0.002f);
  EXPECT_EQ(label(), "30%");
  loading.set_active(false);
  // No frame runs between this and the checks, so the reset must happen during activation itself.
  loading.set_active(true);
  EXPECT_EQ(fill(), 0);
  EXPECT_EQ(label(), "0%");
}

TEST_F(FillBarTest, FullBarSaysOneHundredAndLetsTheSoundPlay) {
  // Paused first, so that the bar letting the sound play can be observed at the end.
  td::audio(engine).set_paused(true);
  object("Canvas/Loading").set_active(true);
  auto& bar = get<game::SliderFillBar>("Canvas/Loading");
  // Starts just below full to save about a thousand frames; three more steps bring the value to
  // about 1.002. Setting it must not yet resume the sound.
  bar.CurrentValue(0.999f);
  EXPECT_TRUE(td::audio(engine).paused());
  frames(3);
  EXPECT_GT(bar.CurrentValue(), 1);  // the value goes on; the bar stays full
  EXPECT_EQ(fill(), 1);
  EXPECT_EQ(label(), "100%");
  EXPECT_FALSE(td::audio(engine).paused());
}

}  // namespace
}  // namespace widget_test
