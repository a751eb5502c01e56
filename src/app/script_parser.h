#pragma once
// Reads headless scripts: one `at <seconds> <command> <args...>` a line.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/printable.h"
#include "app/script.h"

namespace app {

// A line the runner cannot take; line 0 when the file itself could not be read. Its text is
// printable: whatever the line held, control bytes come out escaped.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(printable(file) + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                           printable(what)),
        line_(line),
        message_(printable(what)) {}
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  int line_;
  std::string message_;
};

// A script file larger than this is refused rather than read into memory.
constexpr size_t kMaxScriptBytes = 16u << 20;

// `file` only names the script in messages. Throws ScriptError at the first bad line.
Script parse_script(std::string_view text, const std::string& file);
Script load_script(const std::filesystem::path& path);

}  // namespace app
