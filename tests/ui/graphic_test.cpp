/*
 * Checks the fields and reported state of UI elements: limits on the fill amount, values read from
 * scene text, errors for malformed fields, and copies made by instantiate. Elements come either
 * from canvas() and element() in code or from scene text, which is registered under a name, loaded
 * at once and then searched by path. Scene loading and copying are both checked on the resulting
 * components, not on the JSON.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/field_json.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "ui/ui_test_support.h"

namespace td::test {
namespace {

TEST_F(UiTest, FillAmountIsHeldWithinZeroAndOne) {
  Image* bar = engine.create_object("Health")->add_component<Image>();
  // NaN compares false with both bounds, so a clamp that only tests against 0 and 1 would hand it
  // back unchanged; it has to become 0. Infinity is simply above the range and becomes 1.
  const std::pair<float, float> cases[] = {
      {-0.5f, 0},
      {0, 0},
      {0.3f, 0.3f},
      {1, 1},
      {1.7f, 1},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 1},
  };
  for (auto [in, out] : cases) {
    // One bar takes the cases in turn, so NaN arrives while the amount is 1. A setter that ignored
    // NaN would leave that 1 and fail.
    bar->set_fill_amount(in);
    EXPECT_FLOAT_EQ(bar->fill_amount(), out) << in;
  }
}

TEST_F(UiTest, SceneFieldsReadIntoGraphicsAndRects) {
  engine.scenes().add_text("Hud", R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [
        {"type": "RectTransform", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 0],
          "pivot": [0.5, 0], "position": [0, 20], "size": [-40, 30]}},
        {"type": "Image", "fields": {"sprite": "bar_red", "fill_amount": 1.5,
          "fill_method": "radial", "color": [1, 0, 0], "raycast_target": false}}]},
      {"name": "Time", "components": [{"type": "Text", "fields": {"text": "60",
        "font_size": 48, "alignment": "top_right", "color": [0, 0, 0, 0.5]}}]},
      {"name": "Back", "components": [{"type": "Panel"}]}]}]})");
  engine.load_scene_now("Hud");
  auto* bar = engine.find("Canvas/Bar")->get_component<Image>();
  EXPECT_EQ(bar->sprite, "bar_red");
  // The scene says 1.5, so loading has to apply the same limit as set_fill_amount.
  EXPECT_FLOAT_EQ(bar->fill_amount(), 1);
  EXPECT_EQ(bar->fill_method, FillMethod::radial);
  // Three numbers leave alpha at 1. The Time text gives four and so sets its own alpha of 0.5.
  EXPECT_EQ(bar->color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(bar->raycast_target);
  auto* time = engine.find("Canvas/Time")->get_component<Text>();
  EXPECT_EQ(time->text, "60");
  EXPECT_EQ(time->font_size, 48);
  EXPECT_EQ(time->alignment, TextAlign::top_right);
  EXPECT_EQ(time->color, (Color{0, 0, 0, 0.5f}));
  // A Panel is an Image: game fields holding an image may point at one.
  EXPECT_NE(engine.find("Canvas/Back")->get_component<Image>(), nullptr);
  // The scene gives Back no fields, so this alpha is the Panel's own default.
  EXPECT_FLOAT_EQ(engine.find("Canvas/Back")->get_component<Panel>()->color.a, 0.39f);
}

TEST_F(UiTest, BadUiFieldsAreSceneErrorsNamingTheField) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // Each message is a fragment to look for in what(). The first case pins the whole path down to
  // the field, with 0 as the component's index; others check only the part that tells the reader
  // what is wrong.
  const Case cases[] = {
      {R"({"type": "RectTransform", "fields": {"anchor_min": [0.5]}})",
       "/components/0/fields/anchor_min: expected [x, y]"},
      {R"({"type": "RectTransform", "fields": {"size": ["wide", 3]}})", "expected a number"},
      {R"({"type": "Image", "fields": {"fill_method": "diagonal"}})", "'diagonal' is not one of"},
      {R"({"type": "Image", "fields": {"color": [1, 1]}})", "/fields/color: expected [r, g, b]"},
      {R"({"type": "Text", "fields": {"alignment": "middle"}})", "alignment"},
      {R"({"type": "Button", "fields": {"on_click": [{"target": "x", "method": "Ping"}]}})",
       "no object with id 'x'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Names run from Bad0 to Bad5, so no case can load the text registered by an earlier one.
    std::string scene = "Bad" + std::to_string(n++);
    engine.scenes().add_text(
        scene,
        std::string(R"({"objects": [{"name": "Broken", "components": [)") + c.fields + "]}]}");
    try {
      engine.load_scene_now(scene);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Every case uses the name Broken, so an object left behind by one load would be found here.
    EXPECT_EQ(engine.find("Broken"), nullptr) << "nothing half-loads";
  }
}

TEST_F(UiTest, ReferencesShowTheElementsVisibleState) {
  GameObject* root = canvas();
  Text* label = element("Label", root, {10, 10})->add_component<Text>();
  label->text = "Owned";
  Image* bar = element("Bar", root, {10, 10})->add_component<Image>();
  bar->set_fill_amount(0.25f);
  bar->set_enabled(false);
  Button* next = element("Next", root, {10, 10})->add_component<Button>();
  next->set_interactable(false);
  Slider* music = element("Music", root, {10, 10})->add_component<Slider>();
  music->set_value(0.75f);
  InputField* name = element("Name", root, {10, 10})->add_component<InputField>();
  name->set_text("Ada");
  // Two ways of being hidden are covered: the bar's component is disabled, while this field's
  // whole object is inactive. Both must report visible as false, and the field still reports
  // interactable as true.
  name->game_object().set_active(false);

  auto state = [](const Behaviour* b) {
    // describe_state adds its keys to the object it is given. The checks compare the whole object,
    // so an unexpected key fails just as a missing one does; key order does not matter.
    nlohmann::json j = nlohmann::json::object();
    b->describe_state(j);
    return j;
  };
  EXPECT_EQ(state(label), (nlohmann::json{{"visible", true}, {"text", "Owned"}}));
  // 0.25 here and 0.75 below are exact in binary, so equality does not depend on whether the
  // number is held as float or double.
  EXPECT_EQ(state(bar), (nlohmann::json{{"visible", false}, {"sprite", ""}, {"fill", 0.25f}}));
  EXPECT_EQ(state(next), (nlohmann::json{{"visible", true}, {"interactable", false}}));
  EXPECT_EQ(state(music),
            (nlohmann::json{{"visible", true}, {"interactable", true}, {"value", 0.75f}}));
  EXPECT_EQ(state(name),
            (nlohmann::json{{"visible", false}, {"interactable", true}, {"text", "Ada"}}));
}

TEST_F(UiTest, WritingFieldsOutAndBackKeepsTheValues) {
  // Copies of objects (instantiate) go through the same field declarations.
  GameObject* root = canvas();
  GameObject* o = element("Bar", root, {123.5f, 7}, {-3.25f, 9});
  auto* rt = o->get_component<RectTransform>();
  rt->anchor_min = {0.1f, 0.2f};
  auto* img = o->add_component<Image>();
  // An alpha of 0.123 shows up rounding to bytes: 0.123 * 255 is 31.365, and 31 / 255 would come
  // back as about 0.1216.
  img->color = {0.3f, 0.6f, 0.9f, 0.123f};
  img->set_fill_amount(0.4f);
  img->fill_method = FillMethod::vertical;
  GameObject* copy = engine.instantiate(*o, root);
  auto* rt2 = copy->get_component<RectTransform>();
  auto* img2 = copy->get_component<Image>();
  // The copy is compared with the original's fields by plain equality, so a trip through shortened
  // decimals that changed 0.1f even in its last bit would fail.
  EXPECT_EQ(rt2->size, rt->size);
  EXPECT_EQ(rt2->position, rt->position);
  EXPECT_EQ(rt2->anchor_min, rt->anchor_min);
  EXPECT_EQ(img2->color, img->color) << "colours survive exactly, not rounded to bytes";
  EXPECT_FLOAT_EQ(img2->fill_amount(), 0.4f);
  EXPECT_EQ(img2->fill_method, FillMethod::vertical);
}

}  // namespace
}  // namespace td::test
