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
  play(6);
  gp().Panels.at(3)->set_active(true);
  for (const auto& c : game::test::kSchemeButtons) {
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

// BrakeDown / BrakeUp set how hard the engine pulls; Drag_On holds a rolling car and Drag_OFF
// lets it roll on.
TEST_F(GamePlayTest, BrakeAndDragControlsChangeHowTheCarMoves) {
  // Forward speed after 1 s of full throttle, then after 1 s of coasting (m/s).
  auto drive = [&](void (GamePlay::*pull)(), void (GamePlay::*drag)()) {
    play(6);
    run_to(0.5);
    (gp().*pull)();
    car().set_inputs({.throttle = 1});
    run_to(1.5);
    const float pulled = car().forward_speed();
    (gp().*drag)();
    car().set_inputs({});
    run_to(2.5);
    return std::pair{pulled, car().forward_speed()};
  };
  const auto [strong, held] = drive(&GamePlay::BrakeDown, &GamePlay::Drag_On);
  const auto [normal, rolling] = drive(&GamePlay::BrakeUp, &GamePlay::Drag_OFF);
  ASSERT_GT(normal, 0.5f);
  EXPECT_GT(strong, normal * 1.2f);
  EXPECT_LT(held / strong, 0.9f * rolling / normal);
}

}  // namespace
}  // namespace gameplay_test
