// The level's set-up: the chosen level and vehicle, each level's tuning of the vehicle kit,
// the chance label, and the controller's claim on Instance.
#include <optional>

#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

constexpr float kEps = 1e-4f;

// What one level's set-up leaves, in the first frame. nullopt: what the scene gives.
struct SetUpCase {
  int level;
  std::optional<float> distance, height;  // chase camera
  std::optional<float> top_speed, torque;
  std::optional<float> music;
  bool camera, ui;                   // gameplay camera enabled, UI_ shown
  std::vector<int> dat_on, dat_off;  // other_Dat entries switched
  bool damage;
  bool child2;  // the car's child 2 still shown
};

const SetUpCase kSetUps[] = {
    // level  chase distance/height  speed  torque  music  camera  ui  other_Dat on / off  damage
    //   child 2
    {0, 12.17f, 3, {}, {}, {}, false, false, {}, {}, false, true},
    {1, 12, 3.14f, 40, 1500, {}, true, true, {9}, {}, true, true},
    {2, {}, {}, 150, {}, 0.2f, false, false, {}, {}, false, true},
    {3, 15, 4.16f, 90, 2500, 0, false, false, {6}, {13, 14}, false, true},  // opening mutes
    {4, 12.17f, 3.18f, 130, {}, 0.2f, false, false, {}, {}, false, false},
    {5, {}, {}, 140, {}, 0.2f, false, false, {7}, {}, false, false},  // opening hides child 2
    {6, {}, {}, {}, {}, {}, true, true, {}, {}, false, true},
    {7, {}, {}, {}, {}, {}, false, false, {}, {}, false, true},
};

TEST_F(GamePlayTest, EachLevelSetsUpItsLevelVehicleAndKit) {
  for (const SetUpCase& c : kSetUps) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    play(c.level);
    GamePlay& g = gp();

    for (int l = 0; l < kLevels; ++l) EXPECT_EQ(on(g.Levels_Game, l), l == c.level) << l;
    td::GameObject& start = *g.Pos_Start.at(c.level);
    EXPECT_TRUE(vehicle().active_self());
    EXPECT_FALSE(on(g.vehicles, 1));
    EXPECT_NEAR(vehicle().position().x, start.position().x, kEps);
    EXPECT_NEAR(td::angle_degrees(vehicle().rotation(), start.rotation()), 0, 0.01);
    EXPECT_EQ(on(g.Level_1ANIM_Cars, 0), c.level == 0);

    EXPECT_NEAR(g.Chase_Camera->settings.distance, c.distance.value_or(kSceneChaseDistance), kEps);
    EXPECT_NEAR(g.Chase_Camera->settings.height, c.height.value_or(kSceneChaseHeight), kEps);
    EXPECT_NEAR(car().settings.maxspeed, c.top_speed.value_or(kSceneTopSpeed), kEps);
    EXPECT_NEAR(car().settings.maxEngineTorque, c.torque.value_or(kSceneTorque), kEps);
    EXPECT_EQ(car().settings.useDamage, c.damage);
    EXPECT_NEAR(g.BG_Music->volume(), c.music.value_or(kSceneMusicVolume), kEps);
    EXPECT_EQ(camera_on(), c.camera);
    EXPECT_EQ(ui_on(), c.ui);
    for (int i : c.dat_on) EXPECT_TRUE(on(g.other_Dat, i)) << "other_Dat " << i;
    for (int i : c.dat_off) EXPECT_FALSE(on(g.other_Dat, i)) << "other_Dat " << i;
    EXPECT_EQ(vehicle().child(2)->active_self(), c.child2);

    // Last step of every set-up: the menu's banner goes.
    auto hides = trace.ads("HideAdmobBottomLeftBanner");
    ASSERT_FALSE(hides.empty());
    EXPECT_NEAR(hides.back()["t"].get<double>(), level_start, 1e-9);
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

TEST_F(GamePlayTest, SecondVehicleIsTheOneSetUp) {
  play(0, 1);
  GamePlay& g = gp();
  EXPECT_TRUE(on(g.vehicles, 1));
  EXPECT_FALSE(on(g.vehicles, 0));
  EXPECT_TRUE(on(g.Level_1ANIM_Cars, 1));
  EXPECT_FALSE(on(g.Level_1ANIM_Cars, 0));
  EXPECT_NEAR(vehicle().position().x, g.Pos_Start.at(0)->position().x, kEps);

  play(1, 1);
  EXPECT_TRUE(gp().vehicles.at(1)->get_component<td::CarController>()->settings.useDamage);
  EXPECT_FALSE(gp().vehicles.at(0)->get_component<td::CarController>()->settings.useDamage);
}

TEST_F(GamePlayTest, ChanceLabelShowsASpaceAndTheChancesLeft) {
  play(1);
  EXPECT_EQ(gp().chanceText->text, " 20");
  gp().totalChances = 7;
  gp().UpdateChanceUI2();
  EXPECT_EQ(gp().chanceText->text, " 7");

  play(3);
  EXPECT_EQ(gp().chanceText->text, " 20");  // a fresh count with every load
  play(0);
  EXPECT_EQ(gp().chanceText->text, "");  // levels without chances leave the label alone
}

TEST_F(GamePlayTest, InstanceFollowsTheLiveController) {
  play(1);
  td::Ref<GamePlay> first = GamePlay::Instance(engine);
  ASSERT_TRUE(first);
  EXPECT_EQ(&first->game_object(), engine.find("GamePlay"));

  play(1);  // a replay's reload
  ASSERT_TRUE(GamePlay::Instance(engine));
  EXPECT_FALSE(first);  // the old one is gone, and Instance did not stay with it
  EXPECT_EQ(&gp().game_object(), engine.find("GamePlay"));

  engine.load_scene_now("Main");
  EXPECT_FALSE(GamePlay::Instance(engine));
}

// A second controller in the same scene leaves Instance with the first.
TEST_F(GamePlayTest, SecondControllerInTheSceneDoesNotTakeInstance) {
  play(6);
  GamePlay* first = GamePlay::Instance(engine).get();
  td::GameObject* copy = engine.instantiate(first->game_object());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GamePlay::Instance(engine).get(), first);
  EXPECT_NE(copy->get_component<GamePlay>(), first);
}

}  // namespace
}  // namespace gameplay_test
