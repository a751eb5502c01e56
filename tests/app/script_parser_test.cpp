// The script parser: every command's good forms, and bad lines naming their line and fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/script_parser.h"
#include "app/script_tokens.h"
#include "app/virtual_clock.h"
#include "app_test_support.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// One-line scripts go through parse_script, and the command or the ScriptError that comes back is
// compared with a table row. A GoodLine row holds a text with the time and action it must give, a
// BadLine row a text with a fragment of its complaint, and the TEST_P body turns each row into a
// test of its own. The plain tests after the tables cover what one line cannot show: order and
// line numbers across lines, the clock's last time, faults of the file itself, and split_line on
// its own.
struct GoodLine {
  const char* text;
  double at;
  Action action;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. With it a failing row is shown as its script text instead of a dump of the struct's
// bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
  *os << c.text;
}

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToTheirCommand) {
  const GoodLine& c = GetParam();
  Script s = parse_script(c.text, "t.txt");
  // An assertion rather than an expectation, because the lines below read s[0] and must not run on
  // an empty script.
  ASSERT_EQ(s.size(), 1u) << c.text;
  EXPECT_DOUBLE_EQ(s[0].at, c.at);
  EXPECT_EQ(s[0].line, 1);
  EXPECT_EQ(s[0].action, c.action) << c.text << " parsed as " << command_name(s[0].action);
}

INSTANTIATE_TEST_SUITE_P(
    Script, GoodLines,
    ::testing::Values(
        GoodLine{"at 10.0 click PP_Panel/Accept", 10, Click{"PP_Panel/Accept"}},
        GoodLine{"at 1 click \"Canvas/Play Button\"", 1, Click{"Canvas/Play Button"}},
        GoodLine{"at 10.0 call PP_Scrtip.Accepted", 10, Call{"PP_Scrtip", "Accepted", {}}},
        GoodLine{"at 3 call Garage.Select 2", 3, Call{"Garage", "Select", "2"}},
        GoodLine{"at 3 call Profile.Set \"Ada Lovelace\"", 3,
                 Call{"Profile", "Set", "Ada Lovelace"}},
        GoodLine{"at 3 call Profile.Set \"\"", 3, Call{"Profile", "Set", ""}},
        GoodLine{"at 40 drive throttle=1 steer=-0.2 brake=0", 40, Drive{1.0f, -0.2f, 0.0f, {}}},
        GoodLine{"at 40 drive handbrake=1", 40, Drive{{}, {}, {}, 1.0f}},
        GoodLine{"at 41 indicator left", 41, SetIndicator{Indicator::left}},
        GoodLine{"at 41 indicator off", 41, SetIndicator{Indicator::off}},
        GoodLine{"at 41 indicator right", 41, SetIndicator{Indicator::right}},
        GoodLine{"at 41 indicator all", 41, SetIndicator{Indicator::all}},
        GoodLine{"at 50 slider Settings/Music 0.3", 50, Slide{"Settings/Music", 0.3f}},
        GoodLine{"at 52 type Profile/First \"Ada\"", 52, Type{"Profile/First", "Ada"}},
        GoodLine{"at 52 type Profile/First Ada", 52, Type{"Profile/First", "Ada"}},
        GoodLine{"at 52 type Profile/First \"say \\\"hi\\\" \\\\ # not a comment\"", 52,
                 Type{"Profile/First", "say \"hi\" \\ # not a comment"}},
        GoodLine{"at 60 background", 60, SetBackground{true}},
        GoodLine{"at 61 foreground", 61, SetBackground{false}},
        GoodLine{"at 70 autopilot on", 70, Autopilot{true}},
        GoodLine{"at 70 autopilot off", 70, Autopilot{false}},
        GoodLine{"at 75 dump GamePlay", 75, Dump{"GamePlay"}},
        GoodLine{"at 76 pose player", 76, Pose{"player"}},
        GoodLine{"at 76 pose Cars/Bus", 76, Pose{"Cars/Bus"}}, GoodLine{"at 90 quit", 90, Quit{}},
        GoodLine{"at 0 quit", 0, Quit{}},
        GoodLine{"  at\t2.5   quit   # trailing comment", 2.5, Quit{}},
        GoodLine{"at 1 click A/B# comment right after", 1, Click{"A/B"}},
        GoodLine{"at 1e1 quit", 10, Quit{}}));

struct BadLine {
  const char* text;
  const char* complaint;
};

void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.text;
}

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, AreRejectedNamingFileLineAndFault) {
  const BadLine& c = GetParam();
  // The bad line comes third, after a comment and a good line.
  std::string text = std::string("# intro\nat 0 quit\n") + c.text + "\nat 99 quit\n";
  try {
    parse_script(text, "play.txt");
    FAIL() << "accepted: " << c.text;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 3) << c.text;
    EXPECT_THAT(e.what(), HasSubstr("play.txt:3: ")) << c.text;
    // Only a fragment has to match, so a row can pin the word at fault without fixing the whole
    // wording.
    EXPECT_THAT(e.message(), HasSubstr(c.complaint)) << c.text;
  }
}

// The rows sit close to the accepted forms. 71582789 is one second past the last valid time; 1e39
// fits a double but exceeds a float's largest value, about 3.4e38; -0.5 is refused for brake,
// whose range starts at 0, though it lies within throttle's -1 to 1. Words such as nan, inf and 5s
// are listed because common number parsers accept them, wholly or up to the first bad character.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    ::testing::Values(
        BadLine{"at 5 jump", "unknown command 'jump'"}, BadLine{"click A", "must start with 'at"},
        BadLine{"\"at\" 5 quit", "must start with 'at"}, BadLine{"at", "needs a time"},
        BadLine{"at soon quit", "'soon'"}, BadLine{"at -1 quit", "'-1'"},
        BadLine{"at nan quit", "'nan'"}, BadLine{"at inf quit", "'inf'"},
        BadLine{"at 5s quit", "'5s'"}, BadLine{"at 5", "a command must follow"},
        BadLine{"at 5 \"quit\"", "cannot be quoted"},
        BadLine{"at 5 click", "click needs an object path"}, BadLine{"at 5 click A B", "extra 'B'"},
        BadLine{"at 5 call", "call needs Class.Handler"},
        BadLine{"at 5 call Accepted", "Class.Handler"},
        BadLine{"at 5 call .Accepted", "Class.Handler"}, BadLine{"at 5 call PP.", "Class.Handler"},
        BadLine{"at 5 call A.B.C", "Class.Handler"},
        BadLine{"at 5 call A.B 1 2", "one argument at most"}, BadLine{"at 5 drive", "at least one"},
        BadLine{"at 5 drive throttle", "key=value"},
        BadLine{"at 5 drive speed=1", "no input 'speed'"},
        BadLine{"at 5 drive throttle=fast", "'fast'"}, BadLine{"at 5 drive throttle=", "''"},
        BadLine{"at 5 drive throttle=1 throttle=0", "twice"},
        BadLine{"at 5 drive throttle=2", "-1 to 1"}, BadLine{"at 5 drive brake=-0.5", "0 to 1"},
        BadLine{"at 5 indicator", "off, left, right or all"}, BadLine{"at 5 indicator up", "'up'"},
        BadLine{"at 5 indicator left right", "extra 'right'"},
        BadLine{"at 5 slider Settings/Music", "a value"},
        BadLine{"at 5 slider Settings/Music loud", "'loud'"},
        BadLine{"at 5 slider Settings/Music 0.3 0.4", "extra '0.4'"},
        BadLine{"at 5 type Profile/First", "the text"},
        BadLine{"at 5 type Profile/First \"Ada\" \"B\"", "extra 'B'"},
        BadLine{"at 5 background now", "extra 'now'"}, BadLine{"at 5 foreground 1", "extra '1'"},
        BadLine{"at 5 autopilot", "on or off"}, BadLine{"at 5 autopilot yes", "'yes'"},
        BadLine{"at 5 dump", "a behaviour class"}, BadLine{"at 5 dump A B", "extra 'B'"},
        BadLine{"at 5 pose", "player or an object path"}, BadLine{"at 5 quit now", "extra 'now'"},
        BadLine{"at 5 type P \"Ada", "not closed"},
        BadLine{"at 5 type P \"Ada\"x", "a space must follow"},
        BadLine{"at 5 type P A\"da\"", "quote inside a word"},
        BadLine{"at 5 type P \"A\\nB\"", "backslash"},
        // Times the clock never reaches, and values a float cannot hold.
        BadLine{"at 1e15 quit", "from 0 to 71582788 seconds (the end of the virtual clock)"},
        BadLine{"at 71582789 quit", "got '71582789'"}, BadLine{"at 1e400 quit", "got '1e400'"},
        BadLine{"at 5 slider Settings/Music 1e39", "within a float's range, got '1e39'"},
        BadLine{"at 5 slider Settings/Music -1e39", "got '-1e39'"},
        // Control bytes of the line come back escaped.
        BadLine{"at 5 jump\x1b[2J", "unknown command 'jump\\x1B[2J'"},
        BadLine{"at 5 drive th\x07rottle=1", "no input 'th\\x07rottle'"},
        BadLine{"at 5 indicator \x9b", "got '\\x9B'"}));

TEST(Script, TheLastTimeTheClockReachesIsAccepted) {
  Script s = parse_script("at 71582788 quit\n", "x");
  ASSERT_EQ(s.size(), 1u);
  // At 60 frames a second, 71582788 s is frame 4294967280, which still fits an unsigned 32-bit
  // number (at most 4294967295). One second more would need frame 4294967340, hence the limit
  // tested among the bad lines.
  EXPECT_EQ(first_frame_reaching(s[0].at), 4294967280u);
}

TEST(Script, KeepsFileOrderAndLineNumbersAcrossCommentsAndBlankLines) {
  Script s = parse_script(
      "# a demo\n"
      "\n"
      "at 1 click A\r\n"
      "   # indented comment\n"
      "at 1 click B\n"
      "at 2.5 quit",
      "demo.txt");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].line, 3);
  // Matching exactly "A" also proves that the carriage return of the "\r\n" ending is not taken
  // into the path.
  EXPECT_EQ(s[0].action, Action(Click{"A"}));
  EXPECT_EQ(s[1].line, 5);
  EXPECT_EQ(s[1].action, Action(Click{"B"}));
  EXPECT_EQ(s[2].line, 6);
  EXPECT_DOUBLE_EQ(s[2].at, 2.5);
}

TEST(Script, EmptyTextIsAnEmptyScript) {
  EXPECT_TRUE(parse_script("", "x").empty());
  // Text without a command is valid and gives no commands; it is not an error.
  EXPECT_TRUE(parse_script("# nothing\n\n   \n", "x").empty());
}

TEST(Script, TimesMustNotGoBackwards) {
  // Equal times are allowed, as in 1, 1, 1.5; only a time smaller than the one before is refused.
  EXPECT_NO_THROW(parse_script("at 1 click A\nat 1 click B\nat 1.5 quit\n", "x"));
  try {
    parse_script("at 2 click A\n# then\nat 1.5 click B\n", "order.txt");
    FAIL() << "accepted a time going back";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_THAT(e.what(), HasSubstr("order.txt:3: "));
    EXPECT_THAT(e.message(), HasSubstr("goes back"));
  }
}

TEST(Script, MissingFileIsAnErrorNamingIt) {
  auto path = std::filesystem::temp_directory_path() / "towndrive-no-such-script.txt";
  // Clears away a file left at this fixed name, which would make the load succeed. Removing a file
  // that does not exist is no error.
  std::filesystem::remove(path);
  try {
    load_script(path);
    FAIL() << "read a missing file";
  } catch (const ScriptError& e) {
    // Script lines count from 1, so 0 marks a fault of the file as a whole.
    EXPECT_EQ(e.line(), 0);
    EXPECT_THAT(e.what(), HasSubstr(path.string()));
    EXPECT_THAT(e.what(), HasSubstr("cannot open"));
  }
}

TEST(Script, AFolderOrAnOversizedFileIsNotAScript) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "scripts");
  // One byte over the limit and nothing but '#'. Read as a script it would be a single comment, so
  // size is the only ground for refusing it.
  std::string big(kMaxScriptBytes + 1, '#');
  struct Case {
    std::filesystem::path path;
    const char* complaint;
  };
  for (const Case& c : {Case{dir / "scripts", "is a folder, not a script"},
                        Case{dir.write("big.txt", big), "the script is larger than 16 MiB"}}) {
    try {
      load_script(c.path);
      // Unlike FAIL, this does not return from the test, so the second case still runs when the
      // first is wrongly accepted.
      ADD_FAILURE() << "read " << c.path;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 0);
      // With no line to name, the complaint follows the path directly, without a number between
      // them.
      EXPECT_THAT(e.what(), HasSubstr(c.path.string() + ": " + c.complaint));
    }
  }
}

TEST(Script, AFileNameWithControlBytesIsEscapedInMessages) {
  try {
    parse_script("at 1 fly\n", "play\x1b[31m.txt");
    FAIL();
  } catch (const ScriptError& e) {
    // The escape byte in the file name must come back as the four characters \x1B, so that
    // printing the message cannot send a control sequence to the terminal.
    EXPECT_THAT(e.what(), HasSubstr("play\\x1B[31m.txt:1: unknown command 'fly'"));
  }
}

TEST(ScriptTokens, SplitWordsQuotesAndComments) {
  std::vector<Token> t;
  std::string error;
  // The unclosed quote stands after '#', so it belongs to the comment and must not make the split
  // fail.
  ASSERT_TRUE(split_line("at 1 type A \"x y\" # c \"unclosed", t, error)) << error;
  // The flag of a Token tells whether the word was quoted. Text alone would not do: the bad lines
  // above refuse "at" and "quit" in quotes but accept them bare.
  std::vector<Token> expected{
      {"at", false}, {"1", false}, {"type", false}, {"A", false}, {"x y", true}};
  EXPECT_EQ(t, expected);
  // The same vector is passed again on purpose: the five earlier tokens must be gone, so
  // split_line has to replace its output rather than append to it.
  ASSERT_TRUE(split_line("\"\"", t, error));
  EXPECT_EQ(t, (std::vector<Token>{Token{"", true}}));
  ASSERT_TRUE(split_line("   # only a comment", t, error));
  EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace app
