// The scene check: every scene of the build loads, its buttons do something, the tags in use are
// ones the game compares, and the gameplay scene has every level's start, route and end with
// each of the level controller's lists as long as the levels need.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
#include "game/traffic/race_manager.h"
#include "game_test_support.h"
#include "platform/store/store_service.h"
#include "platform/ui/button.h"

namespace {

// Every tag the game compares, and the engine's default.
const std::set<std::string> kKnownTags = {
    "Untagged",   "Player", "Car",  "Tree",   "Poll",    "Hurdel",  "Chek",    "Finish",
    "Fail",       "OBJ",    "Frez", "rewind", "L4_Pick", "L7_pick", "L8_Pick", "LeftTurnTrigger",
    "LaneTrigger"};

struct SceneCheck : ::testing::Test {
  td::Engine engine;
  void SetUp() override {
    game::test::register_everything(engine.registry());
    td::install_store(engine, td::Store::in_memory());
    engine.scenes().load_build_list(TD_ASSETS_DIR "/scenes/build.json");
    td::set_log_echo(false);
  }
  void TearDown() override { td::set_log_echo(true); }

  void each_object(const std::function<void(td::GameObject&)>& f) {
    std::function<void(td::GameObject&)> walk = [&](td::GameObject& o) {
      f(o);
      for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    for (td::GameObject* r : engine.roots()) walk(*r);
  }
};

TEST_F(SceneCheck, EverySceneLoadsWithKnownTagsAndBoundButtons) {
  ASSERT_GT(engine.scenes().size(), 0u);
  for (int i = 0; i < static_cast<int>(engine.scenes().size()); ++i) {
    const std::string scene = engine.scenes().at(i)->name;
    SCOPED_TRACE(scene);
    ASSERT_NO_THROW(engine.load_scene_now(scene));
    each_object([&](td::GameObject& o) {
      EXPECT_TRUE(kKnownTags.count(o.tag())) << o.path() << " has the tag '" << o.tag() << "'";
      for (td::Button* b : o.get_components<td::Button>())
        EXPECT_FALSE(b->on_click.empty()) << o.path() << ": a button bound to nothing";
    });
  }
}

TEST_F(SceneCheck, GameplayListsAreLongEnoughAndEveryLevelHasAStartRouteAndEnd) {
  engine.load_scene_now("Start");
  engine.load_scene_now("GM_PLay");
  game::GamePlay* gp = engine.find_object_of_type<game::GamePlay>();
  ASSERT_NE(gp, nullptr);
  struct Minimum {
    const char* list;
    size_t size, at_least;
  };
  const Minimum lists[] = {
      {"Levels_Game", gp->Levels_Game.size(), 8},
      {"Pos_Start", gp->Pos_Start.size(), 8},
      {"other_Dat", gp->other_Dat.size(), game::slot::dat::kMinimumCount},
      {"L7", gp->L7.size(), 5},
      {"Pos_others", gp->Pos_others.size(), 2},
      {"CutScene", gp->CutScene.size(), 8},
      {"Panels", gp->Panels.size(), 5},
      {"BTN_SKIP", gp->BTN_SKIP.size(), 5},
      {"Control_images", gp->Control_images.size(), 3},
      {"Control_images2", gp->Control_images2.size(), 3},
  };
  for (const Minimum& m : lists) EXPECT_GE(m.size, m.at_least) << m.list;
  // One of each per garage vehicle, in the same order.
  EXPECT_EQ(gp->playerscript.size(), gp->vehicles.size());
  EXPECT_EQ(gp->Level_1ANIM_Cars.size(), gp->vehicles.size());

  for (size_t level = 0; level < gp->Levels_Game.size(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    td::GameObject* root = gp->Levels_Game[level].get();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(level < gp->Pos_Start.size() && gp->Pos_Start[level]) << "no start point";
    // A route to drive: the level's own demo route, or the race with its route.
    bool route = false, end = false;
    std::function<void(td::GameObject&)> walk = [&](td::GameObject& o) {
      route |= (o.name() == "DemoRoute" && o.child_count() >= 2) ||
               o.get_component<game::RaceManager>() != nullptr;
      end |= o.compare_tag("Finish");
      for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    walk(*root);
    EXPECT_TRUE(route) << root->path() << " has no DemoRoute";
    EXPECT_TRUE(end || level == 5) << root->path() << " has no Finish";  // 5 ends by surviving
  }
}

}  // namespace
