// The on-screen driving controls of the three schemes, worked by pointers as a player would.
#include <gtest/gtest.h>

#ifdef TD_HAVE_WINDOW
#include "app/window/drive_mix.h"
#include "app/window/touch_controls.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/saloon.h"
#include "platform/vehicle/vehicle_kit.h"

namespace {

using app::DriveInput;
using app::window::TouchControls;

// Each test gets an engine with physics and a saloon already spawned, because the controls are not
// shown and take no presses when there is no car to drive.
struct TouchControlsTest : ::testing::Test {
  td::Engine engine;
  TouchControls touch;
  void SetUp() override {
    td::physics(engine);
    td::spawn_saloon(engine, "Car", {0, 0, 0});
  }
  // The scheme is set before layout, which is given only the engine and a size and so has to find
  // the scheme there.
  void show(td::MobileControlMode mode) {
    td::set_mobile_control_mode(engine, mode);
    touch.layout(engine, 1280, 720);
  }
};

TEST_F(TouchControlsTest, EachSchemeTurnsPointerWorkIntoDriving) {
  using Mode = td::MobileControlMode;
  struct Case {
    const char* what;
    Mode mode;
    // A plain function pointer, so the lambdas below capture nothing and find every position
    // through the controls they are handed.
    void (*act)(TouchControls&);
    float throttle, brake, steer;
  } cases[] = {
      {"the wheel dragged a quarter turn clockwise steers right", Mode::steering_wheel,
       [](TouchControls& t) {
         // Screen y grows downwards, so the drag starts at the top of the wheel, passes the upper
         // right and ends at the right: from -90 through -45 to 0 degrees, 90 clockwise in all.
         // The steer expected is that angle as a share of kWheelTurnDegrees.
         auto& a = t.where();
         t.pointer_down(1, a.wheel_x, a.wheel_y - a.wheel_r * 0.8f);
         t.pointer_move(1, a.wheel_x + a.wheel_r * 0.6f, a.wheel_y - a.wheel_r * 0.6f);
         t.pointer_move(1, a.wheel_x + a.wheel_r * 0.8f, a.wheel_y);
       },
       0, 0, 90.0f / app::window::kWheelTurnDegrees},
      {"both pedals held with two fingers", Mode::steering_wheel,
       [](TouchControls& t) {
         auto& a = t.where();
         // Different pointer ids stand for different fingers; neither is lifted, so both pedals
         // must still read 1 when held() is called.
         t.pointer_down(1, (a.gas_x0 + a.gas_x1) / 2, (a.gas_y0 + a.gas_y1) / 2);
         t.pointer_down(2, (a.brake_x0 + a.brake_x1) / 2, (a.brake_y0 + a.brake_y1) / 2);
       },
       1, 1, 0},
      {"the left button steers full left", Mode::touch_buttons,
       [](TouchControls& t) { t.pointer_down(1, t.where().left_x, t.where().arrows_y); }, 0, 0, -1},
      {"both buttons cancel out", Mode::touch_buttons,
       [](TouchControls& t) {
         // Full left is -1 and full right is 1, so holding both sums to 0.
         t.pointer_down(1, t.where().left_x, t.where().arrows_y);
         t.pointer_down(2, t.where().right_x, t.where().arrows_y);
       },
       0, 0, 0},
      {"a released pedal lets go", Mode::touch_buttons,
       [](TouchControls& t) {
         t.pointer_down(1, t.where().gas_x0 + 1, t.where().gas_y0 + 1);
         t.pointer_up(1);
       },
       0, 0, 0},
      {"tilt without a sensor leaves steering to keys or a stick", Mode::tilt,
       [](TouchControls& t) { t.pointer_down(1, t.where().gas_x0 + 1, t.where().gas_y1 - 1); }, 1,
       0, 0},
      {"no wheel to grab under the buttons scheme", Mode::touch_buttons,
       [](TouchControls& t) {
         // The same kind of drag that steers in the first case, but here it must leave steer at 0.
         auto& a = t.where();
         t.pointer_down(1, a.wheel_x, a.wheel_y - a.wheel_r * 0.9f);
         t.pointer_move(1, a.wheel_x + a.wheel_r * 0.9f, a.wheel_y);
       },
       0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New controls for each case, since most cases end with pointers still down and those would
    // carry over. show() comes before the layout of these controls because it puts the case's
    // scheme into the shared engine.
    TouchControls fresh;
    show(c.mode);
    fresh.layout(engine, 1280, 720);
    c.act(fresh);
    DriveInput in = fresh.held();
    EXPECT_FLOAT_EQ(in.throttle, c.throttle);
    EXPECT_FLOAT_EQ(in.brake, c.brake);
    // The wheel's angle is worked out from points along the drag, so steer gets a small tolerance
    // where the pedals are compared as equal floats.
    EXPECT_NEAR(in.steer, c.steer, 0.02f);
  }
}

TEST_F(TouchControlsTest, TheWheelSpringsBackAndPressesElsewhereGoToTheUi) {
  show(td::MobileControlMode::steering_wheel);
  auto& a = touch.where();
  // pointer_down returns whether the controls took the press; false leaves it for the UI.
  EXPECT_FALSE(touch.pointer_down(7, 640, 100)) << "mid-screen is the UI's";
  ASSERT_TRUE(touch.pointer_down(1, a.wheel_x - a.wheel_r * 0.8f, a.wheel_y));
  touch.pointer_move(1, a.wheel_x, a.wheel_y - a.wheel_r * 0.8f);  // a quarter turn clockwise
  touch.pointer_move(1, a.wheel_x + a.wheel_r * 0.8f, a.wheel_y);  // and another
  touch.pointer_move(1, a.wheel_x, a.wheel_y + a.wheel_r * 0.8f);  // past full lock: held there
  // Three quarter turns make 270 degrees of drag, yet steer stops at exactly 1.
  EXPECT_FLOAT_EQ(touch.held().steer, 1);
  touch.pointer_up(1);
  // The wheel returns over time passed to update(), not at the moment of release: after 0.2 s it
  // is still partly turned, and by 1.2 s it rests at exactly 0.
  touch.update(0.2);
  EXPECT_GT(touch.held().steer, 0);
  touch.update(1.0);
  EXPECT_FLOAT_EQ(touch.held().steer, 0);
}

TEST_F(TouchControlsTest, HiddenWithoutACarToDrive) {
  // The car is destroyed and a frame run before show(), so the layout is made for an engine with
  // no car left.
  engine.destroy(&td::active_player_car(engine)->game_object());
  engine.frame(1.0 / 60);
  show(td::MobileControlMode::steering_wheel);
  EXPECT_FALSE(touch.shown());
  EXPECT_FALSE(touch.pointer_down(1, touch.where().gas_x0 + 1, touch.where().gas_y0 + 1));
}

// Fields are mixed one by one, so the result can take each from a different device. Steer goes by
// size whatever its sign: -0.3 and 0.8 give 0.8, not their sum of 0.5.
TEST(DriveMix, TheStrongestAskOfEachDeviceWins) {
  DriveInput keys{.throttle = 0, .steer = 0, .brake = 1, .handbrake = 0};
  DriveInput stick{.throttle = 0.4f, .steer = -0.3f, .brake = 0, .handbrake = 0};
  DriveInput wheel{.throttle = 0, .steer = 0.8f, .brake = 0, .handbrake = 1};
  DriveInput m = app::window::mix_drive({keys, stick, wheel});
  EXPECT_FLOAT_EQ(m.throttle, 0.4f);
  EXPECT_FLOAT_EQ(m.brake, 1);
  EXPECT_FLOAT_EQ(m.steer, 0.8f);
  EXPECT_FLOAT_EQ(m.handbrake, 1);
}

}  // namespace
#endif
