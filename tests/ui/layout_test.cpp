/*
 * Checks where elements end up on screen, the order they are drawn in and which of them a pointer
 * hits. Rectangles are worked out from the parent's rectangle, so the tests build small trees
 * under a canvas and ask the UI system for the result. The hit tests stack two overlapping images
 * and then change one condition at a time. All expected positions are canvas pixels on a 1920 x
 * 1080 screen, with y growing downwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_test_support.h"

namespace td::test {
namespace {

struct RectCase {
  const char* name;
  Vec2 anchor_min, anchor_max, pivot, position, size;
  Rect expect;  // inside a parent at (100, 50) of 800 x 400
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndSize) {
  // Size is the anchor span times the parent's size, plus `size`. The pivot sits at the same
  // fraction of the anchor span, moved by `position`. For the 20 px margin: width 800 - 40 = 760,
  // the pivot lies at x = 100 + 400 = 500, and the left edge at 500 - 380 = 120.
  const RectCase cases[] = {
      {"pinned to the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {400, 200, 200, 100}},
      {"top-left corner, pivot at its own top-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {50, 60},
       {110, 70, 50, 60}},
      {"bottom-right corner, pivot bottom-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {50, 60},
       {840, 380, 50, 60}},
      {"stretched with a 20 px margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {120, 70, 760, 360}},
      {"stretched across the top, 30 high",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 5},
       {0, 30},
       {100, 55, 800, 30}},
      {"moved right and down",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 40},
       {10, 10},
       {595, 285, 10, 10}},
  };
  GameObject* root = canvas();
  GameObject* parent = engine.create_object("Parent", root);
  auto* prt = parent->add_component<RectTransform>();
  // With anchors and pivot at zero, `position` is simply the top-left corner on the canvas.
  prt->anchor_min = prt->anchor_max = prt->pivot = {0, 0};
  prt->position = {100, 50};
  prt->size = {800, 400};
  // Every case below is measured from this rectangle, so a wrong parent stops the test here.
  ASSERT_EQ(ui(engine).rect_of(*parent), (Rect{100, 50, 800, 400}));
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = engine.create_object(c.name, parent);
    auto* rt = o->add_component<RectTransform>();
    rt->anchor_min = c.anchor_min;
    rt->anchor_max = c.anchor_max;
    rt->pivot = c.pivot;
    rt->position = c.position;
    rt->size = c.size;
    EXPECT_EQ(ui(engine).rect_of(*o), c.expect);
  }
}

TEST_F(UiTest, PlainObjectsFillTheirParentAndCanvasesFillTheScreen) {
  GameObject* root = canvas();
  root->add_component<RectTransform>()->size = {5, 5};  // ignored: a canvas is the screen
  GameObject* panel = element("Panel", root, {600, 300});
  GameObject* group = engine.create_object("Group", panel);  // no RectTransform
  EXPECT_EQ(ui(engine).rect_of(*root), (Rect{0, 0, 1920, 1080}));
  // Compared with the panel rather than with numbers: a plain object takes over its parent's
  // rectangle unchanged.
  EXPECT_EQ(ui(engine).rect_of(*group), ui(engine).rect_of(*panel));

  // Stretched elements follow the canvas when the window's shape changes it.
  GameObject* bar = engine.create_object("Bar", root);
  auto* rt = bar->add_component<RectTransform>();
  rt->anchor_min = {0, 0};
  rt->anchor_max = {1, 1};
  // With the anchors at opposite corners, a zero size means exactly as large as the parent.
  rt->size = {0, 0};
  ui(engine).set_canvas_size({2400, 1080});
  EXPECT_EQ(ui(engine).rect_of(*bar), (Rect{0, 0, 2400, 1080}));
}

TEST_F(UiTest, ScaleGrowsAnElementAndItsChildrenAboutItsPivot) {
  GameObject* root = canvas();
  GameObject* button = element("Mode", root, {200, 100});
  GameObject* icon = element("Icon", button, {20, 20}, {50, 0});
  // The default pivot is the middle, so the button's centre stays at x = 960 while it grows to 220
  // x 110. The icon's offset grows from 50 to 55 and its width from 20 to 22.
  button->set_local_scale({1.1f, 1.1f, 1});
  Rect b = ui(engine).rect_of(*button);
  EXPECT_FLOAT_EQ(b.w, 220);
  EXPECT_FLOAT_EQ(b.h, 110);
  EXPECT_FLOAT_EQ(b.center().x, 960);
  Rect i = ui(engine).rect_of(*icon);
  EXPECT_FLOAT_EQ(i.w, 22);
  EXPECT_FLOAT_EQ(i.center().x, 960 + 55) << "offsets inside a scaled parent scale too";
  EXPECT_FLOAT_EQ(i.center().y, 540);
}

TEST_F(UiTest, DrawOrderStacksCanvasesThenHierarchy) {
  // Created first but with the higher sort order, so creation order alone would put it in the
  // wrong place.
  GameObject* top = canvas("Popup", 5);
  GameObject* base = canvas("Menu", 0);
  element("Back", base, {10, 10});
  element("Front", base, {10, 10});
  element("Message", top, {10, 10});
  GameObject* off = element("Off", base, {10, 10});
  // An inactive parent takes its children out of the list too, so "Hidden" must be missing
  // although it is active itself.
  off->set_active(false);
  element("Hidden", off, {10, 10});
  engine.create_object("World");  // not on a canvas
  std::vector<std::string> names;
  for (const UiNode& n : ui(engine).draw_order()) names.push_back(n.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Menu", "Back", "Front", "Popup", "Message"}));
}

// Two centred images: `under` spans x 760 to 1160 and `over`, created later, 860 to 1060. A point
// between those left edges, such as x = 790, meets only the lower one.
struct HitTest : UiTest {
  GameObject* root = nullptr;
  GameObject* under = nullptr;
  GameObject* over = nullptr;
  HitTest() {
    root = canvas();
    under = element("Under", root, {400, 400});
    under->add_component<Image>();
    over = element("Over", root, {200, 200});
    over->add_component<Image>();
  }
  GameObject* at(Vec2 p) { return ui(engine).hit_test(p); }
};

TEST_F(HitTest, TheTopMostTargetUnderThePointWins) {
  EXPECT_EQ(at({960, 540}), over) << "later siblings lie on top";
  EXPECT_EQ(at({790, 540}), under);
  EXPECT_EQ(at({10, 10}), nullptr) << "the canvas itself catches nothing";

  // Three separate ways to let the pointer through: the raycast flag, a disabled image and an
  // inactive object. Each is undone before the next, so that every check tests one cause.
  over->get_component<Image>()->raycast_target = false;
  EXPECT_EQ(at({960, 540}), under);
  over->get_component<Image>()->raycast_target = true;
  over->get_component<Image>()->set_enabled(false);
  EXPECT_EQ(at({960, 540}), under);
  over->get_component<Image>()->set_enabled(true);
  over->set_active(false);
  EXPECT_EQ(at({960, 540}), under);
  over->set_active(true);

  GameObject* popup_canvas = canvas("Popup", 1);
  GameObject* cover = element("Cover", popup_canvas, {50, 50});
  cover->add_component<Panel>();
  EXPECT_EQ(at({960, 540}), cover) << "a higher canvas covers everything below it";
}

TEST_F(HitTest, PressesReachTheNearestHandlerAndDisabledButtonsStillBlock) {
  Button* button = over->add_component<Button>();
  button->on_click.push_back(bind("Ping"));
  GameObject* label = element("Label", over, {100, 40});
  label->add_component<Text>()->text = "Play";
  UiSystem& u = ui(engine);
  // The label is the top-most hit but handles no presses, so the search climbs to its parent,
  // which has the button.
  EXPECT_EQ(u.pointer_target({960, 540}), over) << "a label passes the press up to its button";
  u.pointer_down({960, 540});
  u.pointer_up({960, 540});
  EXPECT_EQ(recorder()->calls.size(), 1u);

  button->set_interactable(false);
  // The probe sits on a sibling below the button, not on a parent, so it could only hear the press
  // if the locked button let it through. It is added after the first click and so sees only the
  // second.
  DragProbe* behind = under->add_component<DragProbe>();
  u.pointer_down({960, 540});
  u.pointer_up({960, 540});
  EXPECT_EQ(recorder()->calls.size(), 1u);
  EXPECT_TRUE(behind->events.empty()) << "a locked button still covers what lies below";
}

}  // namespace
}  // namespace td::test
