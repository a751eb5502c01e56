// A position past a list, an unset entry or a stored control scheme outside 0-2 stops the
// running step with an error naming the field and the position; the game goes on.
#include <optional>

#include "game/menus/prefs_keys.h"
#include "game_play_fixture.h"

namespace gameplay_test {
namespace {

// A controller with lists only as long as a level or two needs, and a car with two children.
constexpr const char* kShortLists = R"({"objects": [
  {"id": "level0", "name": "Level_1", "active": false},
  {"id": "level1", "name": "Level_2", "active": false},
  {"id": "start0", "name": "Start_1"},
  {"id": "start1", "name": "Start_2"},
  {"id": "car", "name": "Car", "active": false,
   "components": [{"type": "Rigidbody"}, {"type": "CarController"}],
   "children": [{"name": "Body"}, {"name": "Driver"}]},
  {"id": "thing", "name": "Thing", "active": false},
  {"id": "ui", "name": "UI", "active": false},
  {"id": "cam", "name": "Camera", "components": [{"type": "Camera", "enabled": false}]},
  {"id": "chase", "name": "Chase", "components": [{"type": "ChaseCamera"}]},
  {"id": "music", "name": "Music", "components": [{"type": "AudioSource"}]},
  {"id": "pic0", "name": "Pic_1", "active": false},
  {"id": "pic1", "name": "Pic_2", "active": false},
  {"id": "pic2", "name": "Pic_3", "active": false},
  {"id": "gameplay", "name": "GamePlay", "components": [{"type": "GamePlay", "fields": {
    "Player": ["car"], "Pos_Start": ["start0", "start1"], "Levels_Game": ["level0", "level1"],
    "Level_1ANIM_Cars": ["thing"], "other_Dat": ["thing", "thing", "thing"], "Panels": ["thing"],
    "Control_images": ["pic0", "pic1", "pic2"], "Control_images2": ["pic0", "pic1", "pic2"],
    "UI_": "ui", "Gameplay_Camera": "cam", "Chase_Camera": "chase", "BG_Music": "music"}}]}
]})";

class GamePlayErrorTest : public GamePlayTest {
 protected:
  void SetUp() override {
    GamePlayTest::SetUp();
    engine.scenes().add_text("ShortLists", kShortLists);
  }
  void play_scene(const char* scene, int level, int vehicle) {
    game::LevelSelection::LevelNo(engine) = level;
    game::Garage::_index(engine) = vehicle;
    engine.load_scene_now(scene);
    level_start = engine.time().time;
  }
  // Calls a handler the way a button does.
  void call(const char* handler) {
    auto h = gp().find_handler(handler);
    ASSERT_TRUE(h) << handler;
    engine.guarded(&gp(), handler, [&] { h.fn({}); });
  }
};

TEST_F(GamePlayErrorTest, OutOfRangeStopsTheStepWithANamedError) {
  struct Case {
    const char* scene;
    int level, vehicle;
    std::optional<int32_t> control_img;
    const char* handler;   // called after the set-up, or null
    double run;            // seconds to run after that
    const char* error;     // what the one error names
    bool set_up_finished;  // the set-up's last step (the banner request) ran
  };
  const Case cases[] = {
      // a level past the list, and below it
      {"GM_PLay", 8, 0, {}, nullptr, 1, "Levels_Game[8]: no such entry (8 entries)", false},
      {"GM_PLay", -1, 0, {}, nullptr, 1, "Levels_Game[-1]: no such entry", false},
      // a vehicle past the list
      {"GM_PLay", 1, 4, {}, nullptr, 1, "Player[4]: no such entry (4 entries)", false},
      // a stored scheme the pictures do not have
      {"GM_PLay", 6, 0, 5, nullptr, 1, "Control_images[5]: no such entry (3 entries)", false},
      {"GM_PLay", 6, 0, -1, nullptr, 1, "Control_images[-1]: no such entry", false},
      // lists too short for the level's own steps
      {"ShortLists", 1, 0, {}, nullptr, 1, "other_Dat[9]: no such entry (3 entries)", false},
      {"ShortLists",
       0,
       0,
       {},
       nullptr,
       5,
       "sequence ended early: BTN_SKIP[0]: no such entry",
       true},
      {"ShortLists", 1, 1, {}, nullptr, 1, "Player[1]: no such entry (1 entries)", false},
      // a handler meeting a too-short list
      {"ShortLists", 0, 0, {}, "Game_Fail", 1, "Game_Fail: other_Dat[5]: no such entry", true},
      {"ShortLists", 0, 0, {}, "SKip_0", 1, "SKip_0: Panels[2]: no such entry (1 entries)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level) + " vehicle " +
                 std::to_string(c.vehicle));
    trace.events.clear();
    store().set_int(game::prefs::kControlImg, c.control_img.value_or(0));
    play_scene(c.scene, c.level, c.vehicle);
    ASSERT_TRUE(GamePlay::Instance(engine));
    if (c.handler) call(c.handler);
    run_to(c.run);

    auto errors = trace.errors();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_EQ(!trace.ads("HideAdmobBottomLeftBanner").empty(), c.set_up_finished);
  }
}

// An unset reference is named too.
TEST_F(GamePlayErrorTest, UnsetReferenceIsNamed) {
  play_scene("ShortLists", 0, 0);
  trace.events.clear();
  call("UpdateChanceUI2");
  auto errors = trace.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("chanceText is not set"), std::string::npos) << errors[0];
}

// Without the start scene's ad manager the set-up stops at its banner request, and says so.
TEST_F(GamePlayErrorTest, MissingAdManagerIsNamed) {
  engine.destroy(&game::AdmobAdManager::instance(engine)->game_object());
  engine.frame(1.0 / 60);
  ASSERT_FALSE(game::AdmobAdManager::instance(engine));
  play(6);
  auto errors = trace.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("AdmobAdManager::instance is not set"), std::string::npos) << errors[0];
  EXPECT_TRUE(camera_on());  // the level's own steps before it ran
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// Too short a switch list names the list and the index, like the controller's own lists.
TEST_F(GamePlayErrorTest, MissingRemoteSwitchIsNamed) {
  play(6);
  game::AdmobAdManager::instance(engine)->_BoleanValues.resize(18);
  trace.events.clear();
  call("Game_Fail");
  run_to(2);
  auto errors = trace.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("_BoleanValues[21]: no such entry (18 entries)"), std::string::npos)
      << errors[0];
}

}  // namespace
}  // namespace gameplay_test
