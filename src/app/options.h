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

  // The window.
  bool version = false;
  bool fullscreen = false;         // --fullscreen / --windowed / --screensize: the last one wins
  int width = 1280, height = 720;  // pixels, [320, 7680] x [240, 4320]
  bool vsync = true;
  bool stats = false;        // print frame time, draw calls and triangles each second
  std::string screenshot;    // PNG of the frame at `screenshot_at` seconds of game time
  double screenshot_at = 0;  // s
  bool quit_after_screenshot = false;
};

// Parses argv without the program name; on a bad argument returns nullopt and sets `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
