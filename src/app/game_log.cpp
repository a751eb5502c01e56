/*
 * Sends each log line to the engine's trace and, when one could be opened, to a file. The
 * constructor settles the file first and installs the sink last. The sink holds a bare `this`, so
 * the destructor removes it before closing the file, and the engine must outlive this object.
 */
#include "app/game_log.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace app {

std::filesystem::path log_file(const std::filesystem::path& data_dir) {
  return data_dir / "towndrive.log";
}

GameLog::GameLog(td::Engine& engine, const std::filesystem::path& file) : engine_(engine) {
  if (!file.empty()) {
    std::error_code ec;
    // A failure here is not reported by itself; the fopen below then fails and says why.
    std::filesystem::create_directories(file.parent_path(), ec);
    file_ = std::fopen(file.c_str(), "w");
    // Not through the game log: a missing log file must not fill the trace.
    if (!file_)
      std::fprintf(stderr, "towndrive: cannot write the log '%s': %s\n", file.c_str(),
                   std::strerror(errno));
  }
  td::set_log_sink([this](td::LogLevel level, std::string_view msg) { write(level, msg); });
}

GameLog::~GameLog() {
  td::set_log_sink(nullptr);
  if (file_) std::fclose(file_);
}

void GameLog::write(td::LogLevel level, std::string_view msg) {
  engine_.trace({{"ev", "log"}, {"level", td::log_level_name(level)}, {"msg", msg}});
  if (file_) {
    // A string_view need not end in a null byte, so its length goes along as the precision.
    std::fprintf(file_, "%.3f %s: %.*s\n", engine_.time().real_time, td::log_level_name(level),
                 static_cast<int>(msg.size()), msg.data());
    std::fflush(file_);
  }
}

}  // namespace app
