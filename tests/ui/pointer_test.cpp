/*
 * Follows one pointer from press through drag to release and checks which handlers hear of it. The
 * element pressed first keeps the drags and the release, and a click follows only if the release
 * lands on that same element. The fixture's probe writes down each event with its position, and
 * bound handlers are checked through the recorder.
 */
#include <gtest/gtest.h>

#include "platform/ui/graphic.h"
#include "platform/ui/player_input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_test_support.h"

namespace td::test {
namespace {

using Events = std::vector<std::string>;

// Deactivates its own object in the middle of a press, while the UI system is still handling it.
class Hider : public Behaviour, public PointerHandler {
  TD_BEHAVIOUR(Hider)
 public:
  void on_pointer_down(const PointerEvent&) override { game_object().set_active(false); }
};

struct PointerTest : UiTest {
  GameObject* area = nullptr;
  DragProbe* probe = nullptr;
  PointerTest() {
    // An invisible full-screen drag area, as the garage camera uses.
    GameObject* root = canvas();
    // It has no RectTransform, so it fills the whole canvas.
    area = engine.create_object("DragArea", root);
    auto* img = area->add_component<Image>();
    // A fully transparent image still catches the pointer, whereas a disabled one would not.
    img->color.a = 0;
    probe = area->add_component<DragProbe>();
  }
};

TEST_F(PointerTest, PressDragAndReleaseReachTheGameHandler) {
  UiSystem& u = ui(engine);
  u.pointer_down({100, 500});
  EXPECT_TRUE(u.pointer_pressed());
  u.pointer_move({150, 510});
  u.pointer_move({250, 490});
  u.pointer_up({250, 490});
  EXPECT_EQ(probe->events, (Events{"down@100,500", "drag@150,510", "drag@250,490", "up@250,490",
                                   "click@250,490"}));
  // Each delta is measured from the previous position, not from the press: (250, 490) - (150, 510)
  // = (100, -20).
  EXPECT_EQ(probe->deltas, (std::vector<Vec2>{{50, 10}, {100, -20}}));
  EXPECT_FALSE(u.pointer_pressed());

  probe->events.clear();
  u.pointer_move({300, 300});
  EXPECT_TRUE(probe->events.empty()) << "no drag without a press";
}

TEST_F(PointerTest, DragsStayWithThePressedElementAndClicksNeedTheSameOneUnderneath) {
  // Centred at (960 - 800, 540 - 400) = (160, 140), and on top of the drag area as the later
  // sibling.
  GameObject* other = element("Other", area->parent(), {100, 100}, {-800, -400});
  DragProbe* other_probe = other->add_component<DragProbe>();
  other->add_component<Image>();
  UiSystem& u = ui(engine);
  u.pointer_down({960, 540});  // on the drag area
  u.pointer_move({160, 140});  // over Other
  u.pointer_up({160, 140});
  EXPECT_EQ(probe->events, (Events{"down@960,540", "drag@160,140", "up@160,140"}));
  EXPECT_TRUE(other_probe->events.empty());
}

TEST_F(PointerTest, AHandlerThatHidesItsObjectEndsThePressQuietly) {
  // Joins the probe on the same object. The object is only deactivated, not destroyed, so the
  // probe can still be read at the end.
  area->add_component<Hider>();
  UiSystem& u = ui(engine);
  u.pointer_down({10, 10});
  u.pointer_move({20, 20});
  u.pointer_up({20, 20});
  EXPECT_EQ(probe->events, Events{"down@10,10"}) << "inactive handlers get nothing more";
}

TEST_F(PointerTest, BoundPointerEventsCallHandlersAndPressWorksWithoutAButton) {
  auto* ev = area->add_component<PointerEvents>();
  ev->pointer_down.push_back(bind("Take", int32_t{1}));
  ev->drag.push_back(bind("Take", int32_t{2}));
  ev->pointer_up.push_back(bind("Take", int32_t{3}));
  ev->pointer_click.push_back(bind("Ping"));
  UiSystem& u = ui(engine);
  u.pointer_down({5, 5});
  u.pointer_move({6, 6});
  u.pointer_up({6, 6});
  EXPECT_EQ(recorder()->calls, (Events{"Take:1", "Take:2", "Take:3", "Ping"}));

  recorder()->calls.clear();
  probe->events.clear();
  EXPECT_TRUE(press(*area).done);
  // No "Take:2" here, because a headless press goes down and up without moving.
  EXPECT_EQ(recorder()->calls, (Events{"Take:1", "Take:3", "Ping"}));
  EXPECT_EQ(probe->events, (Events{"down@960,540", "up@960,540", "click@960,540"}))
      << "a headless press lands on the element's centre";
}

}  // namespace
}  // namespace td::test
