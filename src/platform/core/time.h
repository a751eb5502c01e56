#pragma once
#include <cstdint>

namespace td {

// Two clock readings this close are the same moment (sums of 1/60 s drift by about this much).
inline constexpr double kClockSlack = 1e-7;

// The engine's clocks, advanced once per frame. Game time follows the time scale; real time
// does not. Seconds throughout.
struct Time {
  double time = 0;                 // game time since launch, scaled
  double real_time = 0;            // time since launch, unscaled
  double delta_time = 0;           // game seconds of this frame (0 while the scale is 0)
  double unscaled_delta_time = 0;  // real seconds of this frame
  double fixed_delta_time = 0.02;  // one physics step
  double fixed_time = 0;           // game time of the last physics step
  double time_scale = 1;           // 0 freezes game time, game-time waits and physics steps
  uint64_t frame_count = 0;        // frames begun since launch
};

}  // namespace td
