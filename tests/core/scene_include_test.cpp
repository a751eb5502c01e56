// Scene files that include other files and ask generators for objects: what they name ends up
// in the scene as if written there, and every bad entry is an error naming the file and path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/field_json.h"
#include "platform/core/scene_file.h"

namespace td::test {
namespace {

namespace fs = std::filesystem;

// Each test works in an assets folder of its own, with scenes and levels below it. Includes are
// named from the assets folder, so "levels/one.json" inside scenes/Main.json means
// assets/levels/one.json and not a path below scenes.
struct SceneIncludeTest : ::testing::Test {
  fs::path assets;
  Engine engine;

  void SetUp() override {
    // The test's name is part of the folder, so tests running at the same time do not overwrite
    // each other's files.
    assets = fs::temp_directory_path() /
             ("td_include_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left behind.
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "levels");
    write("levels/one.json", R"({"objects": [{"id": "l1", "name": "LevelOne",
        "children": [{"prefab": "Cone"}]}],
      "prefabs": {"Cone": {"name": "Cone", "tag": "Hurdel"}}})");
    // Includes an including file, so a scene naming this one reaches one.json at the second level.
    write("levels/nested.json",
          R"({"objects": [{"include": "levels/one.json"}, {"name": "After"}]})");
    // Makes `count` objects named after the entry's "name".
    engine.registry().add_generator(
        "row", [](const nlohmann::json& entry, const fs::path&, const std::string&) {
          nlohmann::json out = nlohmann::json::array();
          // With count 2 and name "R" this yields R0 and R1; with neither given, a single Row0.
          for (int i = 0; i < entry.value("count", 1); ++i)
            out.push_back({{"name", entry.value("name", "Row") + std::to_string(i)}});
          return out;
        });
  }
  void TearDown() override { fs::remove_all(assets); }

  void write(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load opens it. The folder must already exist, since ofstream does not create one.
    std::ofstream(assets / rel) << text;
  }
  // Loads a scene file made of `objects`, written into the assets' scene folder.
  void load(const std::string& objects) {
    // The text is spliced in as it stands, so it must be a complete JSON array.
    write("scenes/Main.json", "{\"objects\": " + objects + "}");
    engine.scenes().add_file("Main", assets / "scenes/Main.json");
    engine.load_scene_now("Main");
  }
};

TEST_F(SceneIncludeTest, IncludesAndGeneratorsPutTheirObjectsInPlace) {
  load(R"([{"name": "First"}, {"include": "levels/nested.json"},
            {"name": "Parent", "children": [{"generate": "row", "name": "R", "count": 2}]}])");
  std::vector<std::string> names;
  for (GameObject* r : engine.roots()) names.push_back(r->name());
  // nested.json stands second and expands to LevelOne, itself from one.json, and After. Both land
  // between First and Parent, in the order written.
  EXPECT_EQ(names, (std::vector<std::string>{"First", "LevelOne", "After", "Parent"}));
  GameObject* cone = engine.find("LevelOne/Cone");
  ASSERT_NE(cone, nullptr) << "the included file's prefab is usable inside it";
  EXPECT_EQ(cone->tag(), "Hurdel");
  EXPECT_NE(engine.find("Parent/R0"), nullptr);
  EXPECT_NE(engine.find("Parent/R1"), nullptr);
}

TEST_F(SceneIncludeTest, BadEntriesAreNamedErrors) {
  // Includes itself, so only the limit on nesting ends the chain.
  write("levels/loop.json", R"({"objects": [{"include": "levels/loop.json"}]})");
  // Cone is also defined in levels/one.json, so a scene that includes both has two prefabs of that
  // name.
  write("levels/clash.json", R"({"objects": [], "prefabs": {"Cone": {"name": "Other"}}})");
  write("levels/no_list.json", R"({"things": []})");
  struct Case {
    const char* objects;
    const char* path;  // JSON path the error names
    const char* message;
  };
  // An empty path goes with a file that cannot be read at all. Other paths count from the top of
  // the file they lie in: "/prefabs/Cone" is not a place in Main.json, which has no prefabs.
  const Case cases[] = {
      {R"([{"include": "levels/missing.json"}])", "", "cannot open the scene file"},
      {R"([{"include": "../outside.json"}])", "/objects/0/include",
       "may not leave the assets folder"},
      {R"([{"include": "/etc/passwd"}])", "/objects/0/include", "inside the assets folder"},
      {R"([{"include": 7}])", "/objects/0/include", "expected a file name"},
      {R"([{"include": "levels"}])", "", "is a folder"},
      {R"([{"include": "levels/loop.json"}])", "/objects/0/include",
       "includes nested deeper than 4"},
      {R"([{"include": "levels/one.json"}, {"include": "levels/clash.json"}])", "/prefabs/Cone",
       "defined twice"},
      {R"([{"include": "levels/no_list.json"}])", "/objects", "expected a list of objects"},
      {R"([{"generate": "nothing"}])", "/objects/0/generate", "no generator 'nothing'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    try {
      load(c.objects);
      // Reached only when the load returns without throwing.
      ADD_FAILURE() << "no error";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.json_path(), c.path) << e.what();
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneIncludeTest, ASceneGivenAsTextCannotNameFiles) {
  // The same include works from a scene file, and one.json exists on disk, so the refusal comes
  // from the scene being text.
  engine.scenes().add_text("Text", R"({"objects": [{"include": "levels/one.json"}]})");
  EXPECT_THROW(engine.load_scene_now("Text"), SceneError);
}

}  // namespace
}  // namespace td::test
