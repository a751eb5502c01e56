#pragma once
// Starting a helper program (the browser launcher) without a shell: the argument reaches it
// as one argv element, whatever characters it holds.
#include <sys/types.h>

#include <string>

namespace td {

// Starts `program` (looked up in PATH unless it holds a '/') with the single argument, its
// stdin and stdout on /dev/null, in its own process group. The caller must reap the child.
// Returns the pid, or -1 with `error` set.
pid_t spawn_with_argument(const std::string& program, const std::string& argument,
                          std::string& error);

// The same, fire-and-forget: the child is reaped by a detached thread, so it never lingers
// as a zombie and the caller never waits.
bool launch_detached(const std::string& program, const std::string& argument, std::string& error);

}  // namespace td
