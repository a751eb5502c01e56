/*
 * Checks that an accepted event reaches both the chosen file and the engine's trace, and that an
 * event with a bad name or too many parameters is refused and logged.
 */
#include <gtest/gtest.h>

#include "support/log_capture.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/trace_collector.h"

namespace td::analytics {
namespace {

TEST(Analytics, EventsGoToTheFileAsJsonLinesAndToTheTrace) {
  auto file = std::filesystem::temp_directory_path() /
              ("td_analytics_" + std::to_string(::getpid()) + ".jsonl");
  // Clears a leftover of the same name, which could upset the count of two lines below.
  std::filesystem::remove(file);
  Engine engine;
  test::TraceCollector trace;
  engine.set_trace(&trace);
  Service& s = service(engine);
  s.set_file(file);
  EXPECT_TRUE(s.log_event("ad_revenue", {{"value", 1.0}, {"currency", "USD"}}));
  EXPECT_TRUE(s.log_event("level_start"));

  // Read while the service still exists and without running a frame, so log_event() has to have
  // flushed its line by the time it returns.
  std::ifstream in(file);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // Parameters keep their order in the file.
  EXPECT_NE(lines[0].find(R"("params":{"value":1.0,"currency":"USD"})"), std::string::npos)
      << lines[0];
  EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "level_start");
  auto traced = trace.of("analytics");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0]["params"]["currency"], "USD");
  std::filesystem::remove(file);
}

TEST(Analytics, BadNamesAreRefusedWithAnError) {
  Engine engine;
  td::test::LogCapture log;
  Params many;
  // The <= makes one parameter more than the limit, the smallest count that must be refused; the
  // long name below is likewise one character over.
  for (size_t i = 0; i <= kMaxParams; ++i) many.emplace_back("p" + std::to_string(i), 1);
  EXPECT_FALSE(service(engine).log_event(""));
  EXPECT_FALSE(service(engine).log_event(std::string(kMaxNameLength + 1, 'x')));
  EXPECT_FALSE(service(engine).log_event("fine", many));
  EXPECT_EQ(log.of(LogLevel::error).size(), 3u);
}

}  // namespace
}  // namespace td::analytics
