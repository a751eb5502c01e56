/*
 * Sends each message to stderr, if the echo is on, and then to the sink, if one is set; both
 * settings live in one process-wide state.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace td {
namespace {
struct LogState {
  LogSink sink;
  bool echo = true;
};
LogState& state() {
  // Built on first use, so logging works even during static initialisation.
  static LogState s;
  return s;
}
}  // namespace

const char* log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "info";
}

void log(LogLevel level, std::string_view message) {
  auto& s = state();
  if (s.echo) {
    // The explicit length is needed because a string_view need not end in a zero.
    std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (s.sink) s.sink(level, message);
}

void set_log_sink(LogSink sink) {
  state().sink = std::move(sink);
}
void set_log_echo(bool echo) {
  state().echo = echo;
}

}  // namespace td
