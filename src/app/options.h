#pragma once
// Command line of the game, shared by the headless runner and the windowed front end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::string script;
  std::string trace;
  std::optional<double> until;
  std::string data_dir;
  std::string remote_config;
  std::string app_version;
  bool offline = false;
  std::string ads;
  uint64_t seed = 1;
  std::string scene;
  std::optional<int> level;
  std::optional<int> vehicle;
  std::string assets;
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
