#pragma once
// Where the game's log lines go besides stderr: the trace, and a log file in the data folder.
#include <cstdio>
#include <filesystem>

#include "platform/core/engine.h"

namespace app {

// Routes every log line while alive. The file is started afresh each run; with an empty path,
// or one that cannot be written, lines go to the trace only.
class GameLog {
 public:
  GameLog(td::Engine& engine, const std::filesystem::path& file);
  ~GameLog();
  GameLog(const GameLog&) = delete;
  GameLog& operator=(const GameLog&) = delete;

 private:
  void write(td::LogLevel level, std::string_view message);

  td::Engine& engine_;
  std::FILE* file_ = nullptr;
};

// The log file inside a data folder.
std::filesystem::path log_file(const std::filesystem::path& data_dir);

}  // namespace app
