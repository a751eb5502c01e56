// The trace file (one flushed JSON line per event) and the log lines it receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/trace_file.h"
#include "app_test_support.h"

namespace app {
namespace {

using ::testing::HasSubstr;

TEST(TraceFile, EachEventIsOneLineOnDiskAtOnce) {
  test::TempDir dir;
  std::string error;
  auto trace = TraceFile::open(dir / "t.jsonl", error);
  ASSERT_TRUE(trace) << error;
  trace->write({{"ev", "scene"}, {"name", "Start"}});
  trace->write({{"ev", "log"}, {"msg", "two\nlines"}});
  // Read while the file is still open: nothing may wait in a buffer.
  auto lines = test::read_trace(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "Start");
  EXPECT_EQ(lines[1]["msg"], "two\nlines");
  EXPECT_TRUE(trace->ok());
}

TEST(TraceFile, BrokenUtf8IsReplacedNotFatal) {
  test::TempDir dir;
  std::string error;
  auto trace = TraceFile::open(dir / "t.jsonl", error);
  ASSERT_TRUE(trace);
  trace->write({{"ev", "log"}, {"msg", std::string("bad \xff byte")}});
  auto lines = test::read_trace(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0]["msg"].get<std::string>(), HasSubstr("byte"));
}

TEST(TraceFile, AnUnwritablePlaceIsAnError) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(TraceFile::open(dir / "no" / "such" / "t.jsonl", error));
  EXPECT_THAT(error, HasSubstr("t.jsonl"));
}

TEST(LogToTrace, GameLogLinesBecomeLogEventsWhileInstalled) {
  td::set_log_echo(false);
  test::TraceCapture trace;
  td::Engine engine;
  engine.set_trace(&trace);
  {
    LogToTrace logs(engine);
    td::log_info("hello");
    td::log_warning("careful");
    td::log_error("Can't \"quote\"");
  }
  td::log_error("after");
  td::set_log_echo(true);
  auto logs = trace.of("log");
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0]["level"], "info");
  EXPECT_EQ(logs[0]["msg"], "hello");
  EXPECT_EQ(logs[1]["level"], "warning");
  EXPECT_EQ(logs[2]["level"], "error");
  EXPECT_EQ(logs[2]["msg"], "Can't \"quote\"");
  for (auto& l : logs) EXPECT_TRUE(l.contains("rt") && l.contains("t") && l.contains("f"));
}

}  // namespace
}  // namespace app
