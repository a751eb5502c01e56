/*
 * Settles on an X display for the process and leaves it in DISPLAY, where SDL and child processes
 * look for it. A display that is already set is borrowed; otherwise a child Xvfb picks a number
 * and reports it through a pipe. Failures leave display_ empty and a reason in why_not_.
 */
#include "window/virtual_display.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace window_test {

VirtualDisplay::VirtualDisplay() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    display_ = d;
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_not_ = "no pipe for Xvfb";
    return;
  }
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{"Xvfb", "-displayfd",  fd,          "-screen",
                                "0",    "1280x720x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  int rc = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy of the write end closed, an Xvfb that exits early gives end of file at once
  // instead of a full wait.
  close(fds[1]);
  if (rc != 0) {
    server_ = -1;
    close(fds[0]);
    why_not_ = "Xvfb is not installed";
    return;
  }
  // Xvfb writes its display number once it accepts clients; give it ten seconds.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The time limit applies to each byte. Reading "99" and a newline makes the display ":99".
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    why_not_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
  // Still -1 for a borrowed display, which is left running. waitpid reaps the child after the
  // signal.
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    unsetenv("DISPLAY");
  }
}

}  // namespace window_test
