// Level 6's pick-up: the player car asks, hides itself, and the controller places it after the
// pick-up, plays the pick-up scene for 19 s and hands the car back.
#include "game/driving/player.h"
#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

TEST_F(GamePlayTest, PickUpPlacesTheCarAndPlaysItsScene) {
  play(6);
  GamePlay& g = gp();
  game::Player& player = *g.playerscript.at(0);
  run_to(5);
  body().settings.drag = 12;
  player.Driver_->set_active(false);
  g.L7_pick();
  vehicle().set_active(false);  // what the car does right after asking
  EXPECT_TRUE(on(g.Panels, 4));

  run_to(5.1 + kFrame);
  const td::GameObject& spot = *g.L7.at(0);
  EXPECT_NEAR(distance(vehicle().position(), spot.position()), 0, 1e-4);
  EXPECT_NEAR(td::angle_degrees(vehicle().rotation(), spot.rotation()), 0, 0.01);
  EXPECT_FALSE(vehicle().active_self());
  run_to(5.2 + kFrame);
  EXPECT_TRUE(vehicle().active_self());
  EXPECT_TRUE(on(g.Panels, 4));

  run_to(6.2 + kFrame);
  EXPECT_FALSE(on(g.Panels, 4));
  EXPECT_FALSE(camera_on());
  EXPECT_FALSE(ui_on());
  EXPECT_TRUE(player.L7_Anim_pick->active_self());

  run_to(25.2 - kFrame);
  EXPECT_FALSE(player.Driver_->active_self());
  EXPECT_FALSE(on(g.L7, 4));
  run_to(25.2 + kFrame);
  EXPECT_TRUE(player.Driver_->active_self());
  EXPECT_TRUE(camera_on());
  EXPECT_TRUE(ui_on());
  EXPECT_FALSE(player.L7_Anim_pick->active_self());
  EXPECT_NEAR(body().settings.drag, 0.01, 1e-6);
  EXPECT_TRUE(on(g.L7, 4));
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

}  // namespace
}  // namespace gameplay_test
