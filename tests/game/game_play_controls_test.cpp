// The control scheme in a level: the stored choice picks the vehicle kit's mode and the
// highlighted pictures; the three buttons change and store it. Also brake and drag controls.
#include <optional>

#include "game/menus/prefs_keys.h"
#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

using Mode = td::MobileControlMode;

void expect_highlighted(const GamePlay& g, int picked) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.Control_images.at(i)->active_self(), i == picked) << "Control_images " << i;
    EXPECT_EQ(g.Control_images2.at(i)->active_self(), i == picked) << "Control_images2 " << i;
  }
}

TEST_F(GamePlayTest, StoredChoicePicksModeAndPictures) {
  struct Case {
    std::optional<int32_t> stored;  // nullopt: never chosen
    Mode mode;
    int picture;
  };
  const Case cases[] = {
      {std::nullopt, Mode::steering_wheel, 0},
      {0, Mode::steering_wheel, 0},
      {1, Mode::touch_buttons, 1},
      {2, Mode::tilt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? "stored " + std::to_string(*c.stored) : "nothing stored");
    if (c.stored) store().set_int(game::prefs::kControlImg, *c.stored);
    td::set_mobile_control_mode(engine, c.mode == Mode::tilt ? Mode::steering_wheel : Mode::tilt);
    play(4);
    EXPECT_EQ(td::mobile_control_mode(engine), c.mode);
    expect_highlighted(gp(), c.picture);
  }
}

// The buttons on the pause panel; the mode is the kit's one global setting, so it holds in the
// menu afterwards too.
TEST_F(GamePlayTest, SchemeButtonsSetModeStoreAndHighlight) {
  struct Case {
    const char* button;
    Mode mode;
    int32_t stored;
  };
  const Case cases[] = {
      {"Tilt", Mode::tilt, 2},
      {"Buttons", Mode::touch_buttons, 1},
      {"Steering", Mode::steering_wheel, 0},
  };
  play(6);
  gp().Panels.at(3)->set_active(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(press(std::string("Canvas/Pause_Panel/") + c.button));
    EXPECT_EQ(td::mobile_control_mode(engine), c.mode);
    EXPECT_EQ(store().get_int(game::prefs::kControlImg, -1), c.stored);
    expect_highlighted(gp(), c.stored);
  }
  gp().Tilt();
  engine.load_scene_now("Main");
  EXPECT_EQ(td::mobile_control_mode(engine), Mode::tilt);
}

TEST_F(GamePlayTest, BrakeAndDragControls) {
  play(6);
  GamePlay& g = gp();
  g.BrakeDown();
  EXPECT_EQ(car().settings.maxEngineTorque, 6000);
  g.BrakeUp();
  EXPECT_EQ(car().settings.maxEngineTorque, 1500);
  g.Drag_On();
  EXPECT_NEAR(body().settings.drag, 0.8, 1e-6);
  g.Drag_OFF();
  EXPECT_NEAR(body().settings.drag, 0.01, 1e-6);
}

}  // namespace
}  // namespace gameplay_test
