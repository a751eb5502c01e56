#include "app/window/software_gl.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace app::window {

namespace {
// The cores this process may run on (a container or taskset may allow fewer than the machine has).
int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
}  // namespace

void prepare_gl_driver() {
  // One core is left to the game's own thread and the display server.
  const int threads_wanted = std::clamp(usable_cores() - 1, 0, kSoftwareRasterThreads);
  const std::string threads = std::to_string(threads_wanted);
  setenv("LP_NUM_THREADS", threads.c_str(), /*overwrite=*/0);
  // A frame's vertex buffers are a few MiB; each fresh mapping would fault in page by page.
  constexpr int kKeptBytes = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kKeptBytes / 2);
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
}

bool is_software_renderer(std::string_view gl_renderer) {
  return gl_renderer.find("llvmpipe") != std::string_view::npos ||
         gl_renderer.find("softpipe") != std::string_view::npos;
}

}  // namespace app::window
