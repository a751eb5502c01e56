/*
 * Averages the CPU cost of frames over a period, then moves the scale by at most one step and
 * starts afresh.
 */
#include "app/window/render_budget.h"

#include <algorithm>

namespace app::window {

RenderBudget::RenderBudget(RenderBudgetSettings settings, float start_scale)
    : s_(settings), scale_(std::clamp(start_scale, settings.min_scale, settings.max_scale)) {}

float RenderBudget::update(double frame_cpu_ms, double frame_s) {
  cpu_sum_ms_ += frame_cpu_ms;
  elapsed_s_ += frame_s;
  ++frames_;
  if (elapsed_s_ < s_.period_s) return scale_;
  const double mean = cpu_sum_ms_ / frames_;
  // With the defaults, a mean above 24 ms lowers the scale and one below 18 raises it; in between
  // it holds.
  if (mean > s_.target_ms)
    scale_ = std::max(s_.min_scale, scale_ - s_.step);
  else if (mean < s_.target_ms * s_.raise_below)
    scale_ = std::min(s_.max_scale, scale_ + s_.step);
  cpu_sum_ms_ = elapsed_s_ = 0;
  frames_ = 0;
  return scale_;
}

}  // namespace app::window
