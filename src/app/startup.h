#pragma once
// Everything a run sets up before its first frame.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"

namespace app {

// Start-up failed; the process ends with `exit_code` (2: a bad argument, 1: anything else).
class StartupError : public std::runtime_error {
 public:
  StartupError(int exit_code, const std::string& what)
      : std::runtime_error(what), exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }

 private:
  int exit_code_;
};

// $XDG_DATA_HOME/towndrive, else ~/.local/share/towndrive; empty when neither is known.
std::filesystem::path default_data_dir();
// --data-dir, else the default.
std::filesystem::path data_dir_of(const Options& options);
// The saved-progress file inside a data folder.
std::filesystem::path progress_file(const std::filesystem::path& data_dir);

// Registers the behaviour types, reads the build's scene list, opens the saved progress (its
// writes traced), seeds the random source and hands the settings to their modules.
// `data_dir` empty: progress is kept in memory only.
void prepare_engine(td::Engine& engine, const Options& options,
                    const std::filesystem::path& data_dir);

}  // namespace app
