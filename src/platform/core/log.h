#pragma once
// Game log at three levels. The game quotes its messages exactly, so the text is passed through
// untouched. Every line goes to stderr (unless silenced) and to the one sink, if set: in a run
// that is app::GameLog, which writes the log file and the trace's "log" events.
#include <functional>
#include <string_view>

namespace td {

enum class LogLevel { info, warning, error };

const char* log_level_name(LogLevel level);  // "info", "warning", "error"

void log(LogLevel level, std::string_view message);
inline void log_info(std::string_view m) {
  log(LogLevel::info, m);
}
inline void log_warning(std::string_view m) {
  log(LogLevel::warning, m);
}
inline void log_error(std::string_view m) {
  log(LogLevel::error, m);
}

// Where lines go besides stderr. One sink, process-wide; set by whoever owns the run.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void set_log_sink(LogSink sink);
// Silences the stderr echo (tests that expect errors keep their output readable).
void set_log_echo(bool echo);

}  // namespace td
