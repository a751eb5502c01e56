#pragma once
// Dynamic resolution for a software rasteriser: once a period, the world's share of the window's
// pixels steps down when frames cost more CPU than the budget and back up when they cost well
// under it. Frame times go in; nothing here touches GL.

namespace app::window {

struct RenderBudgetSettings {
  double target_ms = 24;      // CPU a frame may cost, in ms (> 0)
  double raise_below = 0.75;  // share of the target under which the scale steps up, (0, 1)
  float min_scale = 0.5f;     // (0, 1]
  float max_scale = 0.75f;    // [min_scale, 1]
  float step = 0.05f;         // scale change per period (> 0)
  double period_s = 1;        // s of frames averaged before each decision (> 0)
};

class RenderBudget {
 public:
  RenderBudget(RenderBudgetSettings settings, float start_scale);

  // One drawn frame: its CPU time in ms and the wall time it took in s. Returns the scale to draw
  // the next frame at.
  float update(double frame_cpu_ms, double frame_s);
  float scale() const { return scale_; }

 private:
  RenderBudgetSettings s_;
  float scale_;
  double cpu_sum_ms_ = 0, elapsed_s_ = 0;
  int frames_ = 0;
};

}  // namespace app::window
