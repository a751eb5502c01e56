// The first scene: build index 0, or the start scene's survivors and then a named scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>

#include "app/scene_start.h"
#include "app_test_support.h"
#include "platform/core/field_json.h"

namespace app {
namespace {

using nlohmann::json;

// Loads scenes through load_first_scene() in an engine inside the test and checks which root
// objects stand afterwards. An empty name gives the scene with index 0; another scene's name keeps
// the start scene's marked roots and adds that scene's objects. A start scene that cannot be used
// throws td::SceneError and leaves no roots. The last test repeats the damaged cases on the built
// game, from its exit code and error text.
class FirstScene : public ::testing::Test {
 protected:
  FirstScene() {
    engine.set_trace(&trace);
    // Scenes name components by type, so Gauge has to be registered before a scene that uses it is
    // loaded.
    engine.registry().add<test::Gauge>();
    engine.scenes().add_text("Start", R"({"objects": [
      {"id": "m", "name": "Manager", "keep": true,
       "components": [{"type": "Gauge", "fields": {"label": "manager"}}]},
      {"id": "s", "name": "Splash",
       "components": [{"type": "Gauge", "fields": {"label": "splash"}}]}]})");
    engine.scenes().add_text("Road", R"({"objects": [{"name": "Sign"}]})");
  }
  std::vector<std::string> roots() const {
    std::vector<std::string> out;
    for (auto* r : engine.roots()) out.push_back(r->name());
    return out;
  }
  test::LogCapture logs;
  // Declared before the engine, which holds a pointer to it, so that it is destroyed after the
  // engine.
  test::TraceCapture trace;
  td::Engine engine;
};

TEST_F(FirstScene, WithoutANameIsBuildIndexZero) {
  load_first_scene(engine, "");
  EXPECT_EQ(roots(), (std::vector<std::string>{"Manager", "Splash"}));
  ASSERT_EQ(trace.of("scene").size(), 1u);
  EXPECT_EQ(trace.of("scene")[0]["name"], "Start");
  EXPECT_EQ(trace.of("scene")[0]["index"], 0);
}

TEST_F(FirstScene, NamingTheStartSceneLoadsItWhole) {
  load_first_scene(engine, "Start");
  EXPECT_EQ(roots(), (std::vector<std::string>{"Manager", "Splash"}));
}

TEST_F(FirstScene, NamedSceneFollowsOnlyTheStartScenesSurvivors) {
  load_first_scene(engine, "Road");
  EXPECT_EQ(roots(), (std::vector<std::string>{"Manager", "Sign"}));
  EXPECT_EQ(engine.active_scene_name(), "Road");
  // Start is read for its survivors but not reported as a loaded scene, so Road's event is the
  // only one.
  ASSERT_EQ(trace.of("scene").size(), 1u);
  EXPECT_EQ(trace.of("scene")[0]["name"], "Road");
  EXPECT_EQ(trace.of("scene")[0]["index"], 1);
  auto* kept = dynamic_cast<test::Gauge*>(engine.find_behaviour("Gauge"));
  ASSERT_TRUE(kept);
  // The label shows that the component came across with its field values, and that it is Manager's
  // and not the dropped Splash's.
  EXPECT_EQ(kept->label, "manager");
  // The survivor starts with the first frame, like any object of a loaded scene.
  engine.frame(1.0 / 60);
  EXPECT_EQ(logs.all(), "");
}

TEST_F(FirstScene, SurvivorsAreRootsMarkedKeepOnThemselvesOrThroughTheirPrefab) {
  td::Engine other;
  // An object's own keep beats its prefab's: Overridden goes and MadeToKeep stays. Without one it
  // is inherited through the chain, so Special gets it from Manager by way of its own prefab. A
  // marked child does not save its unmarked root.
  other.scenes().add_text("Start", R"({
    "prefabs": {
      "Manager": {"name": "Manager", "keep": true},
      "Special": {"prefab": "Manager", "name": "Special"},
      "Plain": {"name": "Plain"}
    },
    "objects": [
      {"name": "Kept", "keep": true, "children": [{"name": "Child"}]},
      {"name": "Dropped", "keep": false},
      {"name": "Unmarked", "children": [{"name": "KeptChildDoesNotCount", "keep": true}]},
      {"prefab": "Manager"},
      {"prefab": "Special"},
      {"prefab": "Manager", "name": "Overridden", "keep": false},
      {"prefab": "Plain"},
      {"prefab": "Plain", "name": "MadeToKeep", "keep": true}
    ]})");
  other.scenes().add_text("Road", R"({"objects": []})");
  load_first_scene(other, "Road");
  std::vector<std::string> names;
  for (auto* r : other.roots()) names.push_back(r->name());
  // Survivors stand in the order of the file.
  EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Manager", "Special", "MadeToKeep"}));
  // Child has no mark of its own; a kept root brings its children along.
  EXPECT_TRUE(other.find("Kept/Child"));
}

TEST_F(FirstScene, ABadSurvivorIsABadStartScene) {
  struct Case {
    const char* objects;
    const char* where;
  };
  // In the third row the survivor m refers to s, which is not marked and so is dropped, leaving
  // the reference without a target. The path names the field that holds the reference.
  for (const Case& c : {
           Case{R"([{"name": "BadKeep", "keep": "yes"}])", "/objects/0/keep"},
           Case{R"([{"prefab": "Missing"}])", "/objects/0/prefab"},
           Case{R"([{"id": "m", "keep": true, "components": [{"type": "Gauge",
                   "fields": {"target": "s"}}]}, {"id": "s", "name": "Splash"}])",
                "/objects/0/components/0/fields/target"},
       }) {
    td::Engine other;
    other.registry().add<test::Gauge>();
    // This stands outside the try because the damage is expected to surface on loading, not when
    // the text is added.
    other.scenes().add_text("Start", std::string(R"({"objects": )") + c.objects + "}");
    other.scenes().add_text("Road", R"({"objects": []})");
    try {
      load_first_scene(other, "Road");
      // Without this line a load that throws nothing would pass unnoticed.
      ADD_FAILURE() << c.objects;
    } catch (const td::SceneError& e) {
      EXPECT_EQ(e.json_path(), c.where) << e.what();
    }
    // A refused start must not leave some of its objects behind.
    EXPECT_TRUE(other.roots().empty()) << c.objects;
  }
}

TEST_F(FirstScene, ASurvivorPointingAtADroppedObjectIsABadStartScene) {
  td::Engine other;
  other.registry().add<test::Gauge>();
  other.scenes().add_text("Start", R"({"objects": [
    {"id": "m", "name": "Manager", "keep": true,
     "components": [{"type": "Gauge", "fields": {"target": "s"}}]},
    {"id": "s", "name": "Splash"}]})");
  other.scenes().add_text("Road", R"({"objects": []})");
  EXPECT_THROW(load_first_scene(other, "Road"), td::SceneError);
  EXPECT_TRUE(other.roots().empty());
}

// From outside: a copy of the game's assets with one scene file damaged. A bad start scene ends
// the run at once, naming the file and where in it; a bad later scene is logged when play
// reaches it and play goes on.
TEST(DamagedAssets, ABadStartSceneEndsTheRunAndALaterOneIsLogged) {
  test::TempDir dir;
  // The whole asset tree is copied, so that damaging a scene leaves the game's own files alone.
  std::filesystem::copy(TD_ASSETS_DIR, dir / "assets", std::filesystem::copy_options::recursive);
  // Box holds a Box, so expanding it would never end. The loop is reported at the nested child,
  // /objects/0/children/0, not at the outer object.
  const std::string selfish = R"({"prefabs": {"Box": {"children": [{"prefab": "Box"}]}},
                                  "objects": [{"prefab": "Box"}]})";
  const std::string start = (dir / "assets/scenes/Start.json").string();
  dir.write("assets/scenes/Start.json", selfish);
  auto bad_start = test::run_towndrive({"--headless", "--assets", (dir / "assets").string(),
                                        "--data-dir", (dir / "data").string(), "--until", "1"});
  EXPECT_EQ(bad_start.exit_code, 1);
  EXPECT_THAT(bad_start.err,
              ::testing::HasSubstr(
                  start + ": at /objects/0/children/0/prefab: prefab 'Box' contains itself"));

  // Start must be whole again before the second run; without overwrite_existing the copy fails
  // because the damaged file is still there.
  std::filesystem::copy_file(TD_ASSETS_DIR "/scenes/Start.json", start,
                             std::filesystem::copy_options::overwrite_existing);
  dir.write("assets/scenes/Splash_1.json", selfish);
  // The eight seconds must be enough for play to reach Splash_1, as its scene file is what the
  // expected message is about.
  auto bad_later = test::run_towndrive({"--headless", "--assets", (dir / "assets").string(),
                                        "--data-dir", (dir / "data").string(), "--until", "8"});
  EXPECT_EQ(bad_later.exit_code, 0) << bad_later.err;
  EXPECT_THAT(bad_later.err, ::testing::HasSubstr("scene 'Splash_1' not loaded"));
  EXPECT_THAT(bad_later.err, ::testing::HasSubstr("prefab 'Box' contains itself"));
}

}  // namespace
}  // namespace app
