#pragma once
// Splits one script line into words. A word is a run of non-blank characters or a "quoted"
// text (\" and \\ inside); a # outside quotes starts a comment that runs to the end of the line.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Token {
  std::string text;
  bool quoted = false;
  bool operator==(const Token&) const = default;
};

// False (and `error` set) on bad quoting.
bool split_line(std::string_view line, std::vector<Token>& out, std::string& error);

}  // namespace app
