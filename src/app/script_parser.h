#pragma once
// Reads headless scripts: one `at <seconds> <command> <args...>` a line.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/script.h"

namespace app {

// A line the runner cannot take; line 0 when the file itself could not be read.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what),
        line_(line),
        message_(what) {}
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

// `file` only names the script in messages. Throws ScriptError at the first bad line.
Script parse_script(std::string_view text, const std::string& file);
Script load_script(const std::filesystem::path& path);

}  // namespace app
