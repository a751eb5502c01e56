#pragma once
// The headless clock: 60 frames a second, frame k (counted from 1) ending at real time k/60.
#include <cmath>
#include <cstdint>

namespace app {

constexpr int kFramesPerSecond = 60;

inline double frame_end_time(uint64_t k) {
  return static_cast<double>(k) / kFramesPerSecond;
}

// Times written in a script (0.1, 2.35) are not exact multiples of 1/60 in binary.
constexpr double kFrameSlack = 1e-6;

// First frame whose real time has reached `seconds`; commands due then run before it.
inline uint64_t first_frame_reaching(double seconds) {
  double k = std::ceil(seconds * kFramesPerSecond - kFrameSlack);
  return k < 1 ? 1 : static_cast<uint64_t>(k);
}

// Last frame that ends at or before `seconds` (0: none).
inline uint64_t last_frame_within(double seconds) {
  double k = std::floor(seconds * kFramesPerSecond + kFrameSlack);
  return k < 0 ? 0 : static_cast<uint64_t>(k);
}

}  // namespace app
