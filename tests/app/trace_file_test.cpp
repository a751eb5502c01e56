// The trace file (one flushed JSON line per event) and the log lines it receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_log.h"
#include "app/trace_file.h"
#include "app_test_support.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(TraceFile, EachEventIsOneLineOnDiskAtOnce) {
  test::TempDir dir;
  std::string error;
  auto trace = TraceFile::open(dir / "t.jsonl", error);
  ASSERT_TRUE(trace) << error;
  trace->write({{"ev", "scene"}, {"name", "Start"}});
  // The raw newline has to be escaped inside the JSON string. Written as it stands, it would break
  // this event over two lines of the file, and the count of two below would not hold.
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
  // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on such input by default. The
  // test asks only that one parsable line comes out and that the text after the bad byte survives.
  trace->write({{"ev", "log"}, {"msg", std::string("bad \xff byte")}});
  auto lines = test::read_trace(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0]["msg"].get<std::string>(), HasSubstr("byte"));
}

TEST(TraceFile, AnUnwritablePlaceIsAnError) {
  test::TempDir dir;
  std::string error;
  // The folders "no/such" are never created, so the open has to fail, and the error must name the
  // file.
  EXPECT_FALSE(TraceFile::open(dir / "no" / "such" / "t.jsonl", error));
  EXPECT_THAT(error, HasSubstr("t.jsonl"));
}

TEST(GameLog, LinesGoToTheTraceAndTheLogFileWhileInstalled) {
  test::TempDir dir;
  // The echo setting belongs to the process, not to this engine, so it is put back once the last
  // line has been logged.
  td::set_log_echo(false);
  test::TraceCapture trace;
  td::Engine engine;
  engine.set_trace(&trace);
  {
    GameLog logs(engine, log_file(dir / "data"));
    td::log_info("hello");
    td::log_warning("careful");
    td::log_error("Can't \"quote\"");
    // Flushed line by line: readable while the run goes on.
    EXPECT_EQ(test::read_file(log_file(dir / "data")),
              "0.000 info: hello\n0.000 warning: careful\n0.000 error: Can't \"quote\"\n");
  }
  // The GameLog went out of scope with the block above, so this line must reach neither the trace,
  // which stays at three events, nor the file.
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
  EXPECT_THAT(test::read_file(log_file(dir / "data")), Not(HasSubstr("after")));
}

TEST(GameLog, WithoutAFileLinesStillReachTheTrace) {
  td::set_log_echo(false);
  test::TraceCapture trace;
  td::Engine engine;
  engine.set_trace(&trace);
  {
    // An empty path stands for no log file, which leaves the trace as the only place to look for
    // the line.
    GameLog logs(engine, {});
    td::log_info("hello");
  }
  td::set_log_echo(true);
  EXPECT_EQ(trace.of("log").size(), 1u);
}

}  // namespace
}  // namespace app
