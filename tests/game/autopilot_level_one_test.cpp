// Level 1 of GM_PLay played by the built game headless with only `autopilot on`: round the
// hurdles, a stop at the red light of B2, down column B, along row 1 and up column D to the
// finish and the complete panel, with every chance of the level and of the signal left.
#include <gtest/gtest.h>

#include <optional>

#include "app/app_test_support.h"

namespace {

using nlohmann::json;

TEST(AutopilotLevelOne, CompletesTheLevelWithoutLosingAChance) {
  app::test::TempDir dir;
  const auto trace_file = dir / "trace.jsonl";
  const auto script = dir.write("play.txt",
                                "at 0.5 autopilot on\n"
                                "at 110 dump GamePlay\n"
                                "at 110 dump TrafficSignalController\n"
                                "at 110 quit\n");
  // No ad network: an advert shown after the finish would push the panel back.
  const auto r = app::test::run_towndrive(
      {"--headless", "--assets", TD_ASSETS_DIR, "--ads", "in_service=false", "--scene", "GM_PLay",
       "--level", "1", "--script", script.string(), "--trace", trace_file.string(), "--data-dir",
       (dir / "data").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<json> trace = app::test::read_trace(trace_file);

  std::optional<double> complete, red, followed, finish, ui_off, unlocked;
  json level, signals;
  for (const json& e : trace) {
    const double rt = e["rt"].get<double>();
    if (e["ev"] == "log") {
      EXPECT_NE(e["level"], "error") << e["msg"];
    }
    if (e["ev"] == "active" && e["value"] == true) {
      if (e["path"] == "Canvas/Complete_Panel" && !complete) complete = rt;
      if (e["path"] == "Town/Signals/Signal_B2_A2-B2/SignalHead/Red" && !red) red = rt;
      if (e["path"] == "Levels/Level_2/L1_DrivingRules/Finish/Finish_Celebration") finish = rt;
      if (e["path"] == "Canvas/Driving_UI/Rules_UI/Rule_Followed" && !followed) followed = rt;
      EXPECT_NE(e["path"], "Canvas/Failed_Panel");
      EXPECT_NE(e["path"], "Canvas/Driving_UI/Rules_UI/Violation") << "at " << rt;
      EXPECT_NE(e["path"], "Canvas/Emo_Hurdel") << "at " << rt;
    }
    if (e["ev"] == "active" && e["value"] == false && e["path"] == "Canvas/Driving_UI" && !ui_off)
      ui_off = rt;
    if (e["ev"] == "store" && e["key"] == "UnlockLevel_1" && e["value"] == 1) unlocked = rt;
    if (e["ev"] == "dump" && e["class"] == "GamePlay") level = e["fields"];
    if (e["ev"] == "dump" && e["class"] == "TrafficSignalController") signals = e["fields"];
  }
  ASSERT_TRUE(complete) << "no complete panel within 110 s";
  ASSERT_TRUE(red) << "the car never set off the signal";
  ASSERT_TRUE(followed) << "no verdict at the crossing";
  EXPECT_GT(*followed, *red + 10);  // it waited for the green
  // The finish closes the level 4 s after the car drives in, and the panel follows 3.5 s later.
  ASSERT_TRUE(finish) << "the car never reached the finish";
  EXPECT_GT(*finish, 60) << "a drive of a minute or more";
  ASSERT_TRUE(ui_off);
  EXPECT_NEAR(*ui_off, *finish, 1e-6);
  ASSERT_TRUE(unlocked);
  EXPECT_NEAR(*unlocked - *finish, 4, 0.05);
  EXPECT_NEAR(*complete - *unlocked, 3.5, 0.05);
  EXPECT_EQ(level["totalChances"], 20);
  EXPECT_EQ(signals["totalChances"], 3);
  EXPECT_EQ(signals["isLaneViolationActive"], false);
}

}  // namespace
