// The avatar carousel: items grow towards the centre, the nearest one is selected, and the
// strip scrolls sideways under a drag.
#include <nlohmann/json.hpp>

#include "game/menus/scroll_scale_controller.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"
#include "widget_fixture.h"

namespace widget_test {
namespace {

using game::ScrollScaleController;
using nlohmann::json;

// A carousel whose items sit at the given offsets (pixels) from its centre.
std::string carousel(const std::vector<float>& offsets) {
  // Made an array explicitly, because a default json value is null and would be written as such
  // when there are no offsets.
  json items = json::array();
  for (size_t i = 0; i < offsets.size(); ++i)
    items.push_back({{"name", "Item_" + std::to_string(i)},
                     {"components",
                      {{{"type", "RectTransform"},
                        {"fields", {{"position", {offsets[i], 0}}, {"size", {200, 200}}}}}}}});
  // The controller and the scroll view find their parts by id, not by name. Content and Centre
  // start at the same point, so an item's position in Content is its offset from the centre. The
  // index text takes no raycasts, which keeps it from catching the drag.
  json scene = {
      {"objects",
       {{{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"id", "strip"},
            {"name", "Strip"},
            {"components",
             {{{"type", "RectTransform"}, {"fields", {{"size", {1200, 300}}}}},
              {{"type", "ScrollView"},
               {"fields", {{"content", "content"}, {"min_x", -500}, {"max_x", 100}}}},
              {{"type", "ScrollScaleController"},
               {"fields",
                {{"contentPanel", "content"},
                 {"centerReference", "centre"},
                 {"indexDisplayText", "index"}}}}}},
            {"children",
             {{{"id", "centre"},
               {"name", "Centre"},
               {"components", {{{"type", "RectTransform"}, {"fields", {{"size", {10, 10}}}}}}}},
              {{"id", "content"},
               {"name", "Content"},
               {"components", {{{"type", "RectTransform"}, {"fields", {{"size", {10, 10}}}}}}},
               {"children", items}}}}},
           {{"id", "index"},
            {"name", "Index"},
            {"components",
             {{{"type", "Text"}, {"fields", {{"text", "-"}, {"raycast_target", false}}}}}}}}}}}}};
  return scene.dump();
}

class CarouselTest : public WidgetTest {
 protected:
  float scale_of(size_t i) {
    return object("Canvas/Strip/Content/Item_" + std::to_string(i)).local_scale().x;
  }
  // Returns the value held for this engine, not for a scene, so it carries over from one load to
  // the next.
  int32_t selected() { return ScrollScaleController::currentSelectedIndex(engine); }
};

TEST_F(CarouselTest, ItemsSettleAtScalesByDistanceFromTheCentre) {
  const std::vector<float> offsets{0, 125, -250, 400, -62.5f};
  // The scale falls in a straight line from 1 at the centre to 0.8 at 250 pixels, on either side,
  // and stays there beyond: 125 gives 1 - 0.2 * 125 / 250 = 0.9, and 400 gives 0.8.
  const std::vector<float> scales{1, 0.9f, 0.8f, 0.8f, 0.95f};
  load(carousel(offsets));
  // Each frame closes a sixth of the remaining gap, so after 120 frames the rest is far below the
  // tolerance.
  frames(120);
  for (size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_NEAR(scale_of(i), scales[i], 1e-3) << "offset " << offsets[i];
    EXPECT_FLOAT_EQ(object("Canvas/Strip/Content/Item_" + std::to_string(i)).local_scale().z, 1);
  }
  EXPECT_EQ(selected(), 0);
}

TEST_F(CarouselTest, ScalesMoveAFractionOfTheWayEachFrame) {
  // An offset of 300 is past the 250 where scaling ends, so the target is the full 0.8 and one
  // frame gives about 0.9667.
  load(carousel({300}));
  frames(1);
  // From 1 towards 0.8 by 10 per second over one frame.
  EXPECT_NEAR(scale_of(0), 1 - 0.2f * 10.0f / 60.0f, 1e-4);
}

TEST_F(CarouselTest, NearestItemIsSelectedAndATieKeepsTheEarlier) {
  struct Case {
    std::vector<float> offsets;
    int32_t selected;
  };
  const Case cases[] = {
      {{-300, 40, 300}, 1},
      {{100, -100, 400}, 0},  // a tie
      {{500, 260, -250}, 2},
      {{}, 0},  // no items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.offsets));
    // A value that no case expects, so a selection left unchanged cannot pass. The case without
    // items depends on it: the index must be reset to 0.
    ScrollScaleController::currentSelectedIndex(engine) = 3;
    load(carousel(c.offsets));
    frames(1);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_EQ(get<td::Text>("Canvas/Index").text, "Index: " + std::to_string(c.selected));
  }
}

TEST_F(CarouselTest, DraggingScrollsWithinLimitsAndChangesTheSelection) {
  load(carousel({0, 200, 400, 600}));
  td::UiSystem& ui = td::ui(engine);
  const td::Vec2 at = ui.rect_of(object("Canvas/Strip")).center();
  ui.pointer_down(at);
  // Content follows the pointer by -390, which puts the items at -390, -190, 10 and 210; the third
  // is nearest.
  ui.pointer_move({at.x - 390, at.y});
  frames(1);
  EXPECT_EQ(selected(), 2);
  // Far past the end: the strip stops at its limit, the last item stays out of reach.
  ui.pointer_move({at.x - 2000, at.y});
  ui.pointer_up({at.x - 2000, at.y});
  // Checked before the next frame: the limit is applied while the pointer events are handled. At
  // -500 the last two items lie at -100 and 100, a tie that the earlier one wins, so index 3
  // cannot be selected.
  EXPECT_FLOAT_EQ(get<td::RectTransform>("Canvas/Strip/Content").position.x, -500);
  frames(1);
  EXPECT_EQ(selected(), 2);
  get<td::ScrollView>("Canvas/Strip").scroll_by(10000);
  EXPECT_FLOAT_EQ(get<td::RectTransform>("Canvas/Strip/Content").position.x, 100);
}

// Settings that would stall an animation or divide by nothing stop the scene from loading,
// naming the field.
TEST_F(CarouselTest, ImpossibleSettingsAreSceneErrors) {
  struct Case {
    const char* type;
    json fields;
    const char* named;
  };
  // Where two fields contradict each other, one of them is blamed: max_x for the scroll limits,
  // minScale for the scales.
  const Case cases[] = {
      {"ScrollView", {{"min_x", 10}, {"max_x", -10}}, "max_x"},
      {"ScrollScaleController", {{"distanceThreshold", 0}}, "distanceThreshold"},
      {"ScrollScaleController", {{"minScale", 1.2}, {"maxScale", 1}}, "minScale"},
      {"Garage", {{"fillSpeed", 0}}, "fillSpeed"},
      {"Garage", {{"VehiclePrice", {0, -5}}}, "VehiclePrice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + std::string(" ") + c.fields.dump());
    json scene = {
        {"objects", {{{"name", "S"}, {"components", {{{"type", c.type}, {"fields", c.fields}}}}}}}};
    try {
      load(scene.dump());
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      // Looks for the field's path anywhere in the message, so the test does not depend on the
      // rest of the wording.
      EXPECT_NE(std::string(e.what()).find(std::string("fields/") + c.named), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace widget_test
