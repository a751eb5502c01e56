#pragma once
// --stats: once a second, the mean wall and CPU time of a frame, draw calls, triangles and the
// share of the window's pixels the world was drawn at.
#include <cstdint>
#include <cstdio>

namespace app::window {

class FrameStats {
 public:
  // Starts timing a frame.
  void begin();
  // Ends it; prints a line when a second of frames has gathered.
  void end(int draw_calls, int64_t triangles, float render_scale, std::FILE* out);

  double last_cpu_ms() const { return last_cpu_ms_; }

 private:
  double wall0_ = 0, cpu0_ = 0;
  double wall_sum_ = 0, cpu_sum_ = 0, window_start_ = -1;
  int frames_ = 0;
  double last_cpu_ms_ = 0;
};

}  // namespace app::window
