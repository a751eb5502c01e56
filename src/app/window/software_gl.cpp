#include "app/window/software_gl.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace app::window {

void prepare_gl_driver() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::string threads = std::to_string(std::min<unsigned>(cores, kSoftwareRasterThreads));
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
