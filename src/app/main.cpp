/*
 * Parses the arguments, answers --version or --help itself, and otherwise exits with the code
 * launch() returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/launch.h"
#include "app/options.h"
#include "app/printable.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::parse_options(args, error);
  if (!options) {
    // The message can quote an argument, so it is escaped before it reaches the terminal.
    std::fprintf(stderr, "towndrive: %s\n%s", app::printable(error).c_str(), app::usage().c_str());
    return 2;
  }
  if (options->version) {
    std::printf("Town Drive %s\n", TD_VERSION);
    return 0;
  }
  if (options->help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  return app::launch(*options);
}
