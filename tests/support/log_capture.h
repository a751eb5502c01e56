#pragma once
// Keeps the game log's lines while alive, off stderr, for the test to read.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace td::test {

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() {
    set_log_echo(false);
    set_log_sink([this](LogLevel level, std::string_view m) {
      lines.push_back({level, std::string(m)});
    });
  }
  ~LogCapture() {
    set_log_sink(nullptr);
    set_log_echo(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines;

  // A line of that level containing `part`.
  bool has(LogLevel level, std::string_view part) const {
    for (const Line& l : lines)
      if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  // The lines of one level, in order.
  std::vector<std::string> of(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  // All lines joined, one a line, for failure messages and substring checks.
  std::string all() const {
    std::string s;
    for (const Line& l : lines) s += std::string(log_level_name(l.level)) + ": " + l.text + "\n";
    return s;
  }
};

}  // namespace td::test
