// The garage camera orbits the vehicle while the player drags across the garage and snaps back
// when the finger lifts.
#include "game/menus/camera_controller.h"
#include "menu_fixture.h"
#include "platform/ui/ui_system.h"

namespace menu_test {
namespace {

using game::CameraController;

// Horizontal angle, in degrees, from a to b about the vertical axis (left-handed: +x to +z is
// a turn to the left, so a clockwise turn seen from above is positive).
float turn_degrees(td::Vec3 a, td::Vec3 b) {
  return (std::atan2(a.z, a.x) - std::atan2(b.z, b.x)) * td::kRadToDeg;
}

class GarageCameraTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    open_menu();
    open_panel(kGaragePanel);
    cam = find<CameraController>();
  }
  td::GameObject& camera() { return cam->game_object(); }
  td::Vec3 pivot() { return cam->pivotPoint->position(); }
  CameraController* cam = nullptr;
};

TEST_F(GarageCameraTest, DragOfOneHundredPixelsTurnsTwentyDegrees) {
  const td::Vec3 start = camera().position();
  const td::Quat start_rotation = camera().rotation();
  td::UiSystem& ui = td::ui(engine);
  // An empty spot of the garage screen: only the drag area is there.
  ASSERT_EQ(ui.pointer_target({960, 400}), &object("Menu/Garage_Panel/Drag_Area"));
  ui.pointer_down({960, 400});
  EXPECT_TRUE(cam->isDragging);
  EXPECT_FALSE(cam->uiPanel->active_self());
  ui.pointer_move({1010, 300});  // up and down does nothing
  ui.pointer_move({1060, 450});
  const td::Vec3 now = camera().position();
  EXPECT_NEAR(turn_degrees(start - pivot(), now - pivot()), 20, 1e-3);
  EXPECT_NEAR(td::distance(now, pivot()), td::distance(start, pivot()), 1e-4);
  EXPECT_NEAR(now.y, start.y, 1e-5);
  EXPECT_NEAR(td::angle_degrees(start_rotation, camera().rotation()), 20, 1e-2);

  ui.pointer_up({1060, 450});
  EXPECT_FALSE(cam->isDragging);
  EXPECT_TRUE(cam->uiPanel->active_self());
  EXPECT_EQ(camera().position(), start);
  EXPECT_EQ(camera().rotation(), start_rotation);
}

TEST_F(GarageCameraTest, LeftwardDragTurnsTheOtherWay) {
  const td::Vec3 start = camera().position();
  cam->StartDrag({500, 500, 0});
  cam->Drag({450, 500, 0});
  EXPECT_NEAR(turn_degrees(start - pivot(), camera().position() - pivot()), -10, 1e-3);
}

TEST_F(GarageCameraTest, MovesWithoutAPressDoNothing) {
  const td::Vec3 start = camera().position();
  cam->Drag({800, 0, 0});
  EXPECT_EQ(camera().position(), start);
}

}  // namespace
}  // namespace menu_test
