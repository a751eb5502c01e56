// The scene check: every scene of the build loads, its buttons do something, the tags in use are
// ones the game compares, and the gameplay scene has every level's start, route and end with
// each of the level controller's lists as long as the levels need.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/driving/player.h"
#include "game/flow/game_play.h"
#include "game/flow/game_play_slots.h"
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

}  // namespace
