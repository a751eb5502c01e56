#pragma once
// Command line of the game, shared by the headless runner and the windowed front end.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;
  std::string script;
  std::string trace;
  std::optional<double> until;
  std::string data_dir;  // empty: the user's data folder
  std::string remote_config;
  std::string app_version;  // empty: the version this build was made as
  bool offline = false;
  std::map<std::string, std::string> ads;  // the simulated ad network's settings
  uint64_t seed = 1;
  std::string scene;
  std::optional<int> level;
  std::optional<int> vehicle;
  std::string assets;
};

// Parses argv without the program name; on a bad argument returns nullopt and sets `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
