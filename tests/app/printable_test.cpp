// Text shown on the terminal: control bytes and broken UTF-8 come out as \xNN, the rest as is.
#include <gtest/gtest.h>

#include "app/printable.h"

namespace app {
namespace {

// Compares the whole result of printable() for each row, so both a missed byte and a needlessly
// escaped letter show up.
TEST(Printable, EscapesWhatATerminalWouldObey) {
  struct Case {
    const char* what;
    // std::string carries its length, which lets the NUL row keep all three bytes.
    std::string in, out;
  };
  // Some literals are split because a hex escape takes in each hex digit that follows: \x9b31
  // would be read as one number. Malformed sequences are escaped byte by byte.
  const Case cases[] = {
      {"plain text", "click PP_Panel/Accept", "click PP_Panel/Accept"},
      {"escape sequence", "jump\x1b[2J", "jump\\x1B[2J"},
      {"title change", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"newline and carriage return", "a\nb\rc", "a\\x0Ab\\x0Dc"},
      {"NUL inside", std::string("a\0b", 3), "a\\x00b"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"UTF-8 letters stay", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97",
       "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
      {"8-bit CSI as UTF-8",
       "\xc2\x9b"
       "31m",
       "\\xC2\\x9B31m"},
      {"NEL as UTF-8",
       "a\xc2\x85"
       "b",
       "a\\xC2\\x85b"},
      {"lone byte", "bad \xff byte", "bad \\xFF byte"},
      {"cut sequence at the end", "\xe2\x82", "\\xE2\\x82"},
      {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"backslashes stay", "a\\x1B", "a\\x1B"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace app
