/*
 * Sums wall and process CPU time between begin() and end() and, once at least a second has passed
 * since the window opened, prints the means and starts a new window. Each end() relies on the
 * readings its begin() left.
 */
#include "app/window/frame_stats.h"

#include <ctime>

namespace app::window {
namespace {

double clock_s(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

void FrameStats::begin() {
  wall0_ = clock_s(CLOCK_MONOTONIC);
  // The whole process: the software rasteriser's threads count too.
  cpu0_ = clock_s(CLOCK_PROCESS_CPUTIME_ID);
  // Only the first frame sets this, the negative default marking it unset; later windows start
  // where end() closed the last one.
  if (window_start_ < 0) window_start_ = wall0_;
}

void FrameStats::end(int draw_calls, int64_t triangles, float render_scale, std::FILE* out) {
  double wall = clock_s(CLOCK_MONOTONIC), cpu = clock_s(CLOCK_PROCESS_CPUTIME_ID);
  wall_sum_ += wall - wall0_;
  cpu_sum_ += cpu - cpu0_;
  last_cpu_ms_ = (cpu - cpu0_) * 1000;
  ++frames_;
  if (wall - window_start_ < 1.0) return;
  if (out)
    std::fprintf(out,
                 "stats: %d fps, frame %.1f ms, cpu %.1f ms, %d draw calls, %lld triangles, "
                 "world at %.0f%%\n",
                 frames_, wall_sum_ * 1000 / frames_, cpu_sum_ * 1000 / frames_, draw_calls,
                 static_cast<long long>(triangles), render_scale * 100);
  if (out) std::fflush(out);
  wall_sum_ = cpu_sum_ = 0;
  frames_ = 0;
  window_start_ = wall;
}

}  // namespace app::window
