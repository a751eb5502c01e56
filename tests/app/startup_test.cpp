// Start-up: the scene list, the saved progress with its traced writes, seeding, settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/startup.h"
#include "app_test_support.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "platform/ads/ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/device/device.h"
#include "platform/remote/remote_config.h"
#include "platform/store/store_service.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// Start-up is tested by filling in Options, calling prepare_engine on a fresh engine, and reading
// the result back from the engine's services, the captured log and trace, or the StartupError
// thrown. The constructor attaches the trace and creates an empty assets folder first, since
// prepare_engine refuses a folder that is not there. Tests that need a scene list or a bad folder
// change this before their call.
class Startup : public ::testing::Test {
 protected:
  Startup() {
    engine.set_trace(&trace);
    options.assets = (dir / "assets").string();
    std::filesystem::create_directories(options.assets);
  }
  test::TempDir dir;
  test::LogCapture logs;
  test::TraceCapture trace;
  // Declared after dir, logs and trace, so it is destroyed before them and never outlives the
  // trace it was given or the folder its files are in.
  td::Engine engine;
  Options options;
};

TEST_F(Startup, WithoutASceneListTheBuiltInStartSceneIsIndexZero) {
  prepare_engine(engine, options, dir / "data");
  ASSERT_EQ(engine.scenes().size(), 1u);
  EXPECT_EQ(engine.scenes().at(0)->name, "Start");
}

TEST_F(Startup, AnAssetsFolderThatIsNotThereIsABadArgument) {
  // Two ways of not being a folder: a path where nothing exists, and a path that leads to an
  // ordinary file.
  for (std::string assets : {(dir / "missing").string(), dir.write("file", "").string()}) {
    options.assets = assets;
    try {
      prepare_engine(engine, options, dir / "data");
      ADD_FAILURE() << "accepted " << assets;
    } catch (const StartupError& e) {
      // Code 2 stands for a bad argument; a bad scene list file, tested below, ends with 1.
      EXPECT_EQ(e.exit_code(), 2);
      EXPECT_THAT(e.what(), HasSubstr("--assets: no folder '" + assets + "'"));
    }
  }
}

TEST_F(Startup, ReadsTheBuildsSceneList) {
  dir.write("assets/scenes/build.json", R"({"scenes": ["Boot", "Menu"]})");
  prepare_engine(engine, options, dir / "data");
  ASSERT_EQ(engine.scenes().size(), 2u);
  // Indices follow the order of the JSON array: Boot is 0, Menu is 1.
  EXPECT_EQ(engine.scenes().index_of("Menu"), 1);
}

TEST_F(Startup, ABadSceneListEndsTheStartWithCodeOne) {
  // This is well-formed JSON with a string where the list belongs, so the shape has to be checked
  // and not just the syntax.
  dir.write("assets/scenes/build.json", R"({"scenes": "Boot"})");
  try {
    prepare_engine(engine, options, dir / "data");
    FAIL() << "accepted a bad scene list";
  } catch (const StartupError& e) {
    EXPECT_EQ(e.exit_code(), 1);
    EXPECT_THAT(e.what(), HasSubstr("build.json"));
  }
}

TEST_F(Startup, AnUnknownSceneNameIsABadArgument) {
  options.scene = "Nowhere";
  try {
    prepare_engine(engine, options, dir / "data");
    FAIL() << "accepted an unknown scene";
  } catch (const StartupError& e) {
    EXPECT_EQ(e.exit_code(), 2);
    EXPECT_THAT(e.what(), HasSubstr("'Nowhere'"));
    // Besides the wrong name, the message must mention the scene that does exist, here the
    // built-in one.
    EXPECT_THAT(e.what(), HasSubstr("Start"));
  }
}

TEST_F(Startup, SavedProgressLivesInTheDataFolderAndEachChangeIsTraced) {
  prepare_engine(engine, options, dir / "data");
  td::Store& s = td::store(engine);
  EXPECT_EQ(s.path(), progress_file(dir / "data"));
  s.set_int("Cash", 1000);
  s.set_int("Cash", 1000);  // unchanged: no event
  s.set_string("Name", "Ada");
  auto writes = trace.of("store");
  // Three calls, two events: the repeated Cash value adds none. The assertion also guards the
  // indexing below.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0]["key"], "Cash");
  EXPECT_EQ(writes[0]["value"], 1000);
  EXPECT_EQ(writes[1]["value"], "Ada");
  // The store is still open here, so the file has to exist before the engine closes it.
  EXPECT_TRUE(std::filesystem::exists(progress_file(dir / "data")));
}

TEST_F(Startup, WithoutADataFolderProgressIsKeptInMemoryWithAWarning) {
  prepare_engine(engine, options, {});
  EXPECT_TRUE(td::store(engine).path().empty());
  EXPECT_THAT(logs.all(), HasSubstr("warning: no data folder"));
}

TEST(DataDir, TheFlagWinsOverTheDefault) {
  Options o;
  o.data_dir = "/x/y";
  EXPECT_EQ(data_dir_of(o), "/x/y");
  o.data_dir.clear();
  EXPECT_EQ(data_dir_of(o), default_data_dir());
}

TEST_F(Startup, TheSeedMakesTheRandomSourceRepeat) {
  options.seed = 42;
  prepare_engine(engine, options, dir / "data");
  td::Engine again;
  prepare_engine(again, options, dir / "data");
  // Each pass draws once from either engine, which keeps the two sequences in step; an extra draw
  // on one side would shift all later comparisons.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(engine.random().range(0, 1000), again.random().range(0, 1000));
}

TEST_F(Startup, TheDeviceReportsTheBuildsVersionAndTheNetwork) {
  prepare_engine(engine, options, dir / "data");
  EXPECT_EQ(td::device(engine).version(), TD_VERSION);
  EXPECT_TRUE(td::device(engine).internet_reachable());
  EXPECT_FALSE(td::device(engine).launch_browser());
}

TEST_F(Startup, TheDeviceReportsTheVersionAndNetworkAskedFor) {
  options.app_version = "1.0.6";
  options.offline = true;
  prepare_engine(engine, options, dir / "data");
  EXPECT_EQ(td::device(engine).version(), "1.0.6");
  EXPECT_FALSE(td::device(engine).internet_reachable());
}

TEST_F(Startup, ServiceSettingsReachTheirModules) {
  options.ads = {{"fill_rate", "0.5"}, {"show_seconds", "4"}};
  options.remote_config = "remote.json";
  options.offline = true;
  prepare_engine(engine, options, dir / "data");
  // Settings arrive as text and must come out as numbers. 0.5 and 4 are exact in binary, so plain
  // equality is enough.
  EXPECT_EQ(td::ads::network(engine).settings().fill_rate, 0.5);
  EXPECT_EQ(td::ads::network(engine).settings().show_seconds, 4);
  const td::remote::Settings& remote = td::remote::service(engine).settings();
  EXPECT_EQ(remote.source, "remote.json");
  // The one offline option has to reach the remote config as well as the device, which an earlier
  // test checks.
  EXPECT_TRUE(remote.offline);
  EXPECT_EQ(remote.keep_file, dir / "data" / "remote_config.json");
  EXPECT_EQ(td::analytics::service(engine).file(), dir / "data" / "analytics.jsonl");
}

TEST_F(Startup, BadAdsSettingIsAnErrorNamingIt) {
  options.ads = {{"fill", "0"}};
  prepare_engine(engine, options, dir / "data");
  // The name must match in full: 'fill' is not taken for fill_rate. Unlike a bad assets folder,
  // this is only logged, and prepare_engine returns normally; an exception would fail the test.
  EXPECT_THAT(logs.all(), HasSubstr("error: --ads: unknown ad network setting 'fill'"));
}

TEST_F(Startup, LevelAndVehicleBecomeTheProcessWideSelection) {
  // Level and vehicle get different numbers so that swapping them would show.
  options.level = 4;
  options.vehicle = 2;
  prepare_engine(engine, options, dir / "data");
  EXPECT_EQ(game::LevelSelection::LevelNo(engine), 4);
  EXPECT_EQ(game::Garage::_index(engine), 2);
}

}  // namespace
}  // namespace app
