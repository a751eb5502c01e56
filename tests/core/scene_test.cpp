/*
 * Loads scenes from JSON text and checks three things: what a good scene builds, how references
 * follow copies, and that a bad scene leaves the running one alone. The fixture registers a Probe
 * factory and two scenes, so loaded components write into the test's journal and scene events into
 * its trace. load_scene_now acts at once and throws SceneError, while load_scene waits for the end
 * of the frame and logs a failure. Failure tests therefore load Start first, then compare scene
 * name, roots and journal with what they were before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include "core/probe.h"

#include "platform/core/field_json.h"
#include "platform/core/scene_builder.h"
#include "support/log_capture.h"

namespace td::test {
namespace {

// Three small scenes: a start scene with a survivor, and two levels with references.
constexpr const char* kStart = R"({"objects": [
  {"id": "keeper", "name": "Keeper", "keep": true,
   "components": [{"type": "Probe", "fields": {"label": "keeper"}}]},
  {"id": "plain", "name": "Plain", "components": [{"type": "Probe", "fields": {"label": "plain"}}]}
]})";

// Root's fields cover the kinds of reference: an object by id, a list with a null in it, the
// object itself, and a behaviour found through its object's id. Panel is referred to before it is
// defined and is inactive. Both Trees come from one prefab whose "leaf" id repeats in each copy,
// so ids inside a prefab must be resolved within that copy.
constexpr const char* kLevel = R"({"objects": [
  {"id": "root", "name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Probe", "fields": {
      "label": "root", "number": 7, "speed": 2, "text": "hi", "other": "panel",
      "list": ["panel", null, "root"], "peer": "panel"}}],
   "children": [
     {"id": "panel", "name": "Panel", "active": false,
      "components": [{"type": "Probe", "fields": {"label": "panel"}}]}
   ]},
  {"prefab": "Tree", "id": "t1", "position": [5, 0, 0]},
  {"prefab": "Tree", "id": "t2", "name": "Oak"}
],
"prefabs": {"Tree": {"name": "Tree", "tag": "Tree",
  "components": [{"type": "Probe", "fields": {"label": "tree", "other": "leaf"}}],
  "children": [{"id": "leaf", "name": "Leaf"}]}}
})";

struct SceneTest : ::testing::Test {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  TraceCollector trace;

  void SetUp() override {
    // The loader makes components by type name, so Probe needs a factory here. The default
    // constructor leaves journal null, and without setting it before the probe is handed over, its
    // awake would go unrecorded.
    engine.registry().add("Probe", [this] {
      auto p = std::make_unique<Probe>();
      p->journal = &journal;
      return p;
    });
    // The order gives the build indices that tests rely on: Start is 0 and Level is 1.
    engine.scenes().add_text("Start", kStart);
    engine.scenes().add_text("Level", kLevel);
    engine.set_trace(&trace);
  }
};

TEST_F(SceneTest, LoadsObjectsFieldsAndReferences) {
  engine.load_scene_now("Level");
  GameObject* root = engine.find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_NEAR(root->position().z, 3, 1e-6);
  EXPECT_NEAR(root->euler_angles().y, 90, 1e-3);
  auto* p = root->get_component<Probe>();
  EXPECT_EQ(p->number, 7);
  EXPECT_FLOAT_EQ(p->speed, 2);
  EXPECT_EQ(p->text, "hi");
  // Panel is inactive, yet a lookup by path still reaches it.
  GameObject* panel = engine.find("Root/Panel");
  EXPECT_EQ(p->other.get(), panel);
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), panel);
  // The null keeps its slot as an empty handle, so "root" stays at index 2 instead of moving up.
  EXPECT_FALSE(p->list[1]);
  EXPECT_EQ(p->list[2].get(), root);
  // The file names the object "panel", but the field holds a Probe, so the reference resolves to
  // that object's component.
  EXPECT_EQ(p->peer.get(), panel->get_component<Probe>());
  // The inactive panel has not woken; the root has.
  EXPECT_EQ(journal.count("panel.awake"), 0u);
  EXPECT_EQ(journal.count("root.awake"), 1u);
  EXPECT_EQ(engine.active_scene_name(), "Level");
  EXPECT_EQ(engine.active_scene_index(), 1);
}

TEST_F(SceneTest, PrefabCopiesKeepTheirOwnReferences) {
  engine.load_scene_now("Level");
  // The second copy renames itself Oak, so only the first still carries the prefab's name.
  GameObject* t1 = engine.find("Tree");
  GameObject* oak = engine.find("Oak");
  ASSERT_TRUE(t1 && oak);
  EXPECT_NEAR(t1->position().x, 5, 1e-6);
  EXPECT_EQ(t1->tag(), "Tree");
  // Each copy's "leaf" is its own child.
  EXPECT_EQ(t1->get_component<Probe>()->other.get(), t1->child(0));
  EXPECT_EQ(oak->get_component<Probe>()->other.get(), oak->child(0));
  // Made outside of loading, from the prefabs of the current scene, and its "leaf" must again be
  // its own child.
  GameObject* made = engine.instantiate_prefab("Tree");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_component<Probe>()->other.get(), made->child(0));
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
  engine.load_scene_now("Level");
  GameObject* root = engine.find("Root");
  // References to objects inside the copied tree move to their counterparts in the copy. The
  // list's last entry named Root itself, so it must now name the copy's root, and peer must name
  // the copied Panel's Probe.
  GameObject* copy = engine.instantiate(*root);
  ASSERT_NE(copy, nullptr);
  auto* p = copy->get_component<Probe>();
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(p->number, 7);
  EXPECT_EQ(p->other.get(), copy->child(0)) << "points into the copy, not the original";
  EXPECT_EQ(p->list[2].get(), copy);
  EXPECT_EQ(p->peer.get(), copy->child(0)->get_component<Probe>());
  // Panel's own inactive flag is copied along with its fields.
  EXPECT_FALSE(copy->child(0)->active_self());
}

TEST_F(SceneTest, SceneChangeAtEndOfFrameKeepsSurvivors) {
  engine.load_scene_now("Start");
  // Handles rather than raw pointers, because Plain is destroyed by the scene change and is asked
  // about afterwards.
  Ref<GameObject> keeper = engine.find("Keeper");
  Ref<GameObject> plain = engine.find("Plain");
  engine.load_scene("Level");
  EXPECT_EQ(engine.active_scene_name(), "Start") << "the load waits for the end of the frame";
  engine.frame(kFrame);
  EXPECT_EQ(engine.active_scene_name(), "Level");
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(plain);
  EXPECT_EQ(journal.count("plain.on_destroy"), 1u);
  EXPECT_EQ(journal.count("keeper.on_destroy"), 0u);
  // Start is loaded a second time while the first Keeper is still alive. A survivor does not stop
  // the scene from making its own Keeper again.
  engine.load_scene(0);  // by build index
  engine.frame(kFrame);
  EXPECT_EQ(engine.active_scene_name(), "Start");
  // Objects without a tag in the file count as "Untagged". Panel and Leaf had none either, but
  // they left together with Level.
  EXPECT_EQ(engine.find_with_tag("Untagged").size(), 3u) << "old keeper, new keeper, plain";
  auto scenes = trace.of("scene");
  // One event for each load: Start, Level, then Start again, so entry 1 is Level.
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[1]["name"], "Level");
  EXPECT_EQ(scenes[1]["index"], 1);
}

TEST_F(SceneTest, ActiveChangesAreTracedOnceTheSceneHasLoaded) {
  engine.load_scene_now("Level");
  // Panel is built inactive, and that must not be reported as a change.
  EXPECT_TRUE(trace.of("active").empty()) << "building a scene is not a change";
  engine.find("Root/Panel")->set_active(true);
  engine.find("Root/Panel")->set_active(true);  // no change, no event
  auto ev = trace.of("active");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0]["path"], "Root/Panel");
  EXPECT_EQ(ev[0]["value"], true);
}

// Each bad file must fail with its file and JSON path, and leave the running scene untouched.
TEST_F(SceneTest, BadSceneFilesAreOneClearErrorAndNothingHalfLoads) {
  struct Case {
    const char* what;
    const char* json;
    // A path of "/" stands for the whole document: an empty path from the error is turned into "/"
    // before the comparison.
    const char* path;     // expected JSON path in the message
    const char* message;  // expected fragment
  };
  // The number cases sit outside what the field can hold: 4294967296 is 2^32, which cut to 32 bits
  // would pass as 0, and 1e39 is beyond the largest float, about 3.4e38. Prefab errors give the
  // path in the expanded scene, not in the prefab's definition. Box is written under "prefabs",
  // but its second child is reported at /objects/0/children/1/prefab because object 0 was being
  // built from it.
  const Case cases[] = {
      {"malformed", R"({"objects": [ {"name": "A"} )", "/", "malformed JSON"},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type", "unknown component 'Nope'"},
      {"unknown field",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbr": 1}}]}]})",
       "/objects/0/components/0/fields/numbr", "unknown field 'numbr'"},
      {"wrong type",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"number": "x"}}]}]})",
       "/objects/0/components/0/fields/number", "expected an integer"},
      {"dangling reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"list": ["a", "ghost"]}}]}, {"id": "a"}]})",
       "/objects/0/components/0/fields/list/1", "no object with id 'ghost'"},
      {"reference to a missing behaviour",
       R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"peer": "b"}}]}, {"id": "b"}]})",
       "/objects/0/components/0/fields/peer", "object 'b' has no Probe"},
      {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
       "duplicate id 'a'"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", "/objects/0/colour",
       "unknown key 'colour'"},
      {"unknown prefab", R"({"objects": [{"prefab": "Nope"}]})", "/objects/0/prefab",
       "unknown prefab 'Nope'"},
      {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position",
       "expected [x, y, z]"},
      // Numbers that do not fit their field.
      {"int past 32 bits",
       R"({"objects": [{"components": [{"type": "Probe", "fields": {"number": 4294967296}}]}]})",
       "/objects/0/components/0/fields/number", "integer out of range"},
      {"int below 32 bits",
       R"({"objects": [{"components": [{"type": "Probe", "fields": {"number": -3000000000}}]}]})",
       "/objects/0/components/0/fields/number", "integer out of range"},
      {"whole float past 32 bits",
       R"({"objects": [{"components": [{"type": "Probe", "fields": {"number": 1e12}}]}]})",
       "/objects/0/components/0/fields/number", "integer out of range"},
      {"float becoming infinite",
       R"({"objects": [{"components": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
       "/objects/0/components/0/fields/speed", "out of range for a float"},
      {"position becoming infinite", R"({"objects": [{"position": [0, -1e39, 0]}]})",
       "/objects/0/position", "out of range for a float (element 1)"},
      {"rotation becoming infinite", R"({"objects": [{"rotation": [0, 0, 0, 1e300]}]})",
       "/objects/0/rotation", "out of range for a float (element 3)"},
      {"layer past 32 bits", R"({"objects": [{"layer": 4294967296}]})", "/objects/0/layer",
       "expected a layer number 0..31"},
      {"component number too large for an int",
       R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"peer": "a:99999999999"}}]}]})",
       "/objects/0/components/0/fields/peer", "component number out of range in 'a:99999999999'"},
      {"non-text prefab instance id",
       R"({"objects": [{"prefab": "P", "id": 3}], "prefabs": {"P": {}}})", "/objects/0/id",
       "expected a string"},
      // Prefabs that contain themselves.
      {"prefab built on itself",
       R"({"objects": [{"prefab": "Loop"}], "prefabs": {"Loop": {"prefab": "Loop"}}})",
       "/objects/0/prefab", "prefab 'Loop' contains itself (Loop > Loop)"},
      {"prefab among its own children",
       R"({"objects": [{"prefab": "Box"}], "prefabs": {"Box": {"children": [{"name": "Lid"}, {"prefab": "Box"}]}}})",
       "/objects/0/children/1/prefab", "prefab 'Box' contains itself (Box > Box)"},
      {"prefab containing itself through another",
       R"({"objects": [{"prefab": "A"}], "prefabs": {"A": {"children": [{"prefab": "B"}]},
                                                     "B": {"children": [{"prefab": "A"}]}}})",
       "/objects/0/children/0/children/0/prefab", "prefab 'A' contains itself (A > B > A)"},
      {"whole float past 32 bits",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"number": 1e20}}]}]})",
       "/objects/0/components/0/fields/number", "integer out of range"},
  };
  // Start has to be running first, or there would be nothing for a failed load to disturb.
  engine.load_scene_now("Start");
  const size_t roots_before = engine.roots().size();
  // Counts all journal lines so far, not only awakes, so a stray on_enable or on_destroy during a
  // failed load shows up too.
  const size_t awakes_before = journal.lines.size();
  for (const Case& c : cases) {
    std::string name = std::string("Bad ") + c.what;
    engine.scenes().add_text(name, c.json);
    try {
      engine.load_scene_now(name);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const SceneError& e) {
      std::string msg = e.what();
      // A scene given as text has no file name, so the message calls it by its scene name, as in
      // "(scene Bad malformed)".
      EXPECT_NE(msg.find("(scene " + name + ")"), std::string::npos) << msg;
      EXPECT_EQ(e.json_path().empty() ? "/" : e.json_path(), c.path) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
    // Checked after each case against the same starting values, so damage from one bad scene would
    // show at once. A loader that tore down the old scene before it had accepted the new one would
    // fail here.
    EXPECT_EQ(engine.active_scene_name(), "Start") << c.what;
    EXPECT_EQ(engine.roots().size(), roots_before) << c.what;
    EXPECT_EQ(journal.lines.size(), awakes_before) << c.what << ": something woke up";
  }
}

// Documents too deep or too large to write by hand: each is refused with the file named, and
// leaves the current scene alone.
TEST_F(SceneTest, NestingAndExpansionHaveLimits) {
  std::string deep = R"({"name": "leaf"})";
  // Builds from the inside out: each pass wraps the text so far as the only child of a new object,
  // which puts the leaf 1000 levels down.
  for (int i = 0; i < 1000; ++i) deep = R"({"children": [)" + deep + "]}";
  // Ten copies of the one below, six levels down: a million objects from a few lines.
  std::string prefabs = R"("L0": {"name": "x"})";
  // L1 holds ten L0, L2 ten L1, and so on, so L6 expands to 10^6 leaves. With the objects in
  // between that is 1,111,111, far over the limit of 100000, from seven short definitions.
  for (int level = 1; level <= 6; ++level) {
    std::string kids;
    for (int i = 0; i < 10; ++i)
      kids += std::string(i ? ", " : "") + R"({"prefab": "L)" + std::to_string(level - 1) + R"("})";
    prefabs += ", \"L" + std::to_string(level) + R"(": {"children": [)" + kids + "]}";
  }
  struct Case {
    const char* what;
    std::string json;
    // Only the start of the path is compared. Where the object limit strikes depends on the order
    // of expansion, so that case fixes no more than the branch it lies in.
    std::string path_start;
    const char* message;
  };
  const Case cases[] = {
      {"1,000 levels of children", R"({"objects": [)" + deep + "]}",
       "/objects/0" +
           [] {
             std::string p;
             // 64 levels of children are allowed, so the first object refused lies 65 levels below
             // /objects/0.
             for (int i = 0; i < 65; ++i) p += "/children/0";
             return p;
           }(),
       "children nest deeper than 64 levels"},
      {"a million objects from prefabs",
       R"({"prefabs": {)" + prefabs + R"(}, "objects": [{"prefab": "L6"}]})",
       "/objects/0/children/", "the scene makes more than 100000 objects"},
  };
  engine.load_scene_now("Start");
  const size_t roots_before = engine.roots().size();
  for (const Case& c : cases) {
    engine.scenes().add_text(c.what, c.json);
    try {
      engine.load_scene_now(c.what);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.file(), std::string("(scene ") + c.what + ")");
      // rfind with position 0 can only match at the very start, which makes this a test for a
      // prefix.
      EXPECT_EQ(e.json_path().rfind(c.path_start, 0), 0u) << c.what << ": " << e.json_path();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.active_scene_name(), "Start") << c.what;
    EXPECT_EQ(engine.roots().size(), roots_before) << c.what;
  }
  // Right at the limit still loads.
  std::string ok = R"({"name": "leaf"})";
  // Wraps the leaf kMaxNesting times, so this case follows the constant if it changes. The 65 and
  // the message text in the case above are written out and would have to be changed with it.
  for (int i = 0; i < SceneBuilder::kMaxNesting; ++i) ok = R"({"children": [)" + ok + "]}";
  engine.scenes().add_text("Deep but fine", R"({"objects": [)" + ok + "]}");
  EXPECT_NO_THROW(engine.load_scene_now("Deep but fine"));
}

TEST_F(SceneTest, AFolderGivenAsASceneFileIsNamed) {
  const auto folder = std::filesystem::temp_directory_path();
  // Adding the folder is outside the try, so it must be accepted here; the error belongs to the
  // load.
  engine.scenes().add_file("Folder", folder);
  try {
    engine.load_scene_now("Folder");
    ADD_FAILURE() << "loaded a folder";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), folder.string());
    EXPECT_EQ(e.message(), "is a folder, not a scene file");
  }
}

TEST_F(SceneTest, ALoadRequestedDuringPlayThatFailsIsLoggedAndPlayGoesOn) {
  engine.load_scene_now("Start");
  engine.scenes().add_text("Broken", "{");
  // Installed before the frame that runs the load, so the error it logs is captured.
  LogCapture logs;
  // Only asks for the load. It runs inside frame(), where no caller waits for an exception, so the
  // failure must come out as a log entry and frame() must return normally.
  engine.load_scene("Broken");
  engine.frame(kFrame);
  std::vector<std::string> errors = logs.of(LogLevel::error);
  EXPECT_EQ(engine.active_scene_name(), "Start");
  // Plain is not marked to be kept, so a scene change would have destroyed it. Finding it shows
  // that the old scene was left whole.
  EXPECT_TRUE(engine.find("Plain"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scene 'Broken' not loaded"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("malformed JSON"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace td::test
