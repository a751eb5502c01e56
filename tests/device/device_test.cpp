/*
 * Checks which web addresses may be opened and what happens to them afterwards. The first tests
 * call the URL functions directly; the DeviceTest ones send the same table through a Device whose
 * launcher only records, then compare its trace, warnings and launches. The last test starts a
 * real process to see what a launched program receives as its argument.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/log_capture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/spawn.h"
#include "platform/device/url_check.h"
#include "support/trace_collector.h"

namespace td::test {
namespace {

// Picks the addresses out of the recorded events in order. Reading with a default value lets
// events that lack these keys pass by instead of throwing.
struct UrlTrace : TraceCollector {
  std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.value("ev", "") == "url") out.push_back(e.value("url", ""));
    return out;
  }
};

struct UrlCase {
  const char* url;
  bool accepted;
};

// Two tests share this table. The accepted rows, in this order, are also the expected trace, and
// each refused row must add exactly one warning, so a new row affects both tests.
const UrlCase kUrls[] = {
    {"http://example.com", true},
    {"https://example.com/policy?lang=en#top", true},
    {"HTTPS://PLAY.GOOGLE.COM/store/apps/details?id=com.towndrive.game", true},
    {"HtTp://x", true},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"ftp://example.com/file", false},
    {"http://x y", false},
    {"http://x\ty", false},
    {"https://example.com/\nsecond line", false},
    {"http://x\x7f", false},
    {"", false},
    {"http://", false},
    {"https:///no-host", false},
    {"http:example.com", false},
    {" https://example.com", false},
    {"mailto:someone@example.com", false},
    {"-https://example.com", false},
    // Beyond ASCII only percent-encoded: a raw right-to-left mark or a Cyrillic "а" can make a
    // host read as another.
    {"https://example.com\u202e/moc.elgoog", false},
    {"https://example.com/%E2%80%AE", true},
    {"https://\u0430pple.com", false},
    {"https://xn--pple-43d.com", true},
    {"https://caf\xe9.fr", false},
    {"https://example.com/\xff", false},
    {"https://example.com/%zz", true},  // malformed, but harmless to a launcher
};

TEST(UrlCheck, OnlyHttpAndHttpsWithoutSpacesOrControlCharacters) {
  for (const UrlCase& c : kUrls) EXPECT_EQ(is_openable_url(c.url), c.accepted) << printable(c.url);
  EXPECT_TRUE(is_openable_url("https://e.com/" + std::string(kMaxUrlLength - 14, 'a')));
  EXPECT_FALSE(is_openable_url("https://e.com/" + std::string(kMaxUrlLength, 'a')));
}

TEST(UrlCheck, RefusalSaysWhy) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"", "empty"},
      {"ftp://x", "only http and https addresses"},
      {"http://", "no host"},
      {"http://x y", "a space or control character"},
      {std::string("http://x\0y", 10), "a space or control character"},
      {"https://\u0430pple.com", "a byte outside printable ASCII that is not percent-encoded"},
      {"https://e.com/" + std::string(kMaxUrlLength, 'a'), "too long"},
      {"https://example.com", ""},
  };
  for (const auto& [url, why] : cases) EXPECT_EQ(url_refusal(url), why) << printable_cut(url, 40);
}

TEST(UrlCheck, PrintableEscapesWhatCouldForgeALogLine) {
  // The literal is split because a \x escape takes every hex digit that follows, and the d would
  // otherwise become part of it.
  EXPECT_EQ(printable("a\nb\tc\x7f"
                      "d"),
            "a\\x0Ab\\x09c\\x7Fd");
  EXPECT_EQ(printable("plain https://x/?q=1"), "plain https://x/?q=1");
}

// The launcher records instead of starting anything, and reports success. The trace is declared
// before the engine, so it is destroyed after it and the pointer given to set_trace stays valid
// for the engine's whole life.
struct DeviceTest : ::testing::Test {
  UrlTrace trace;
  Engine engine;
  std::vector<std::string> launched;
  DeviceTest() {
    engine.set_trace(&trace);
    device(engine).set_launcher([this](const std::string& url, std::string&) {
      launched.push_back(url);
      return true;
    });
  }
};

TEST_F(DeviceTest, AcceptedUrlsAreTracedAndOnlyLaunchedWhenAllowed) {
  LogCapture log;
  // Reads the capture anew at each call, so later checks see the warnings logged up to that
  // moment.
  const auto warnings = [&log] { return log.of(LogLevel::warning); };
  Device& d = device(engine);
  EXPECT_EQ(&d, &device(engine)) << "one device per engine";
  EXPECT_FALSE(d.launch_browser()) << "headless by default: nothing is started";
  std::vector<std::string> accepted;
  for (const UrlCase& c : kUrls) {
    EXPECT_EQ(d.open_url(c.url), c.accepted) << printable(c.url);
    if (c.accepted) accepted.push_back(c.url);
  }
  EXPECT_EQ(trace.urls(), accepted);
  EXPECT_TRUE(launched.empty());
  // 25 rows less 7 accepted leaves 18 warnings, so accepting an address while launching is off
  // logs no warning.
  EXPECT_EQ(warnings().size(), std::size(kUrls) - accepted.size());

  d.set_launch_browser(true);
  d.open_url("https://example.com/a");
  d.open_url("file:///etc/passwd");
  EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/a"});
}

TEST_F(DeviceTest, RefusalsNameTheUrlSafely) {
  LogCapture log;
  const auto warnings = [&log] { return log.of(LogLevel::warning); };
  device(engine).open_url("javascript:alert(1)");
  // The address carries a newline followed by text shaped like a log entry. Written raw, it would
  // appear as a line of its own, so the warning must show it as \x0A.
  device(engine).open_url("http://x\n[info] forged");
  ASSERT_EQ(warnings().size(), 2u);
  EXPECT_NE(warnings()[0].find("'javascript:alert(1)'"), std::string::npos) << warnings()[0];
  EXPECT_EQ(warnings()[1].find('\n'), std::string::npos) << "no raw newline in the log";
  EXPECT_NE(warnings()[1].find("http://x\\x0A[info] forged"), std::string::npos);
  EXPECT_TRUE(trace.urls().empty());
}

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(DeviceTest, ARefusedUrlIsLoggedCutShort) {
  struct Case {
    const char* name;
    std::string url;
    std::string logged;  // what the warning quotes
  };
  const std::string junk = "javascript:" + std::string(100000, 'j');
  const std::string escapes = "ftp://" + std::string(300, '\n');
  const std::vector<Case> cases = {
      {"short: whole", "ftp://x", "'ftp://x'"},
      {"long: cut, with its size", junk, "'" + junk.substr(0, 200) + "... (100011 bytes)'"},
      {"control bytes: cut before escaping, so no escape is split", escapes,
       "'ftp://" + repeated("\\x0A", 194) + "... (306 bytes)'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count of one warning is not upset by the case before.
    LogCapture log;
    const auto warnings = [&log] { return log.of(LogLevel::warning); };
    EXPECT_FALSE(device(engine).open_url(c.url));
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find(c.logged), std::string::npos) << warnings()[0];
    EXPECT_LT(warnings()[0].size(), 1000u);
  }
}

TEST_F(DeviceTest, AFailedLaunchIsAWarningButTheUrlWasAccepted) {
  LogCapture log;
  const auto warnings = [&log] { return log.of(LogLevel::warning); };
  Device& d = device(engine);
  d.set_launch_browser(true);
  // Replaces the fixture's launcher. The text put in error has to reach the warning, while
  // open_url still returns true, because its result tells whether the address was acceptable and
  // not whether a browser started.
  d.set_launcher([](const std::string&, std::string& error) {
    error = "cannot start xdg-open: No such file or directory";
    return false;
  });
  EXPECT_TRUE(d.open_url("https://example.com"));
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_NE(warnings()[0].find("cannot start xdg-open"), std::string::npos);
}

TEST_F(DeviceTest, IdentityReachabilityFrameRateAndQuit) {
  Device& d = device(engine);
  EXPECT_EQ(d.app_id(), "com.towndrive.game");
  EXPECT_EQ(d.version(), "1.0.0");
  d.set_version("1.0.6");
  EXPECT_EQ(d.version(), "1.0.6");
  EXPECT_TRUE(d.internet_reachable());
  d.set_offline(true);
  EXPECT_EQ(d.reachability(), Reachability::not_reachable);
  EXPECT_FALSE(d.internet_reachable());
  // Setting a reachability directly ends the offline state; set_offline(false) is not needed
  // first.
  d.set_reachability(Reachability::via_carrier);
  EXPECT_TRUE(d.internet_reachable());
  d.set_target_frame_rate(60);
  EXPECT_EQ(engine.target_frame_rate(), 60);
  EXPECT_FALSE(engine.quit_requested());
  d.quit();
  EXPECT_TRUE(engine.quit_requested());
}

// The real launch path, with a stand-in for the browser that writes down its arguments.
TEST(Spawn, TheUrlReachesTheProgramAsOneUntouchedArgument) {
  // mkdtemp writes the generated name over the X characters, so this has to be a writable array
  // and not a pointer to a literal.
  char dir_template[] = "/tmp/td_spawn_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  std::filesystem::path dir = dir_template;
  std::filesystem::path out = dir / "argv.txt";
  std::filesystem::path tool = dir / "fake-browser";
  {
    // The inner block closes the stream before the script is run. Until then its text may still be
    // in the buffer, and Linux refuses to execute a file that is open for writing. The script
    // writes its argument count, then its first argument.
    std::ofstream s(tool);
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);

  // Full of characters that a shell would act on. If one ever interpreted the address, the touch
  // command would leave a file named pwned, which is looked for below in both the working folder
  // and the scratch one.
  const std::string url = "https://x.test/?a=1&b=$(touch pwned);`id`|cat 'q' \"r\"";
  std::string error;
  pid_t pid = spawn_with_argument(tool.string(), url, error);
  ASSERT_GT(pid, 0) << error;
  int status = 0;
  // The output file is complete only once the child has ended, so the wait must come before the
  // read. It also reaps the child.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

  // A program that does not exist is reported by the call itself, as -1 with a message, so there
  // is no child to wait for.
  EXPECT_EQ(spawn_with_argument((dir / "missing").string(), url, error), -1);
  EXPECT_NE(error.find("cannot start"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace td::test
