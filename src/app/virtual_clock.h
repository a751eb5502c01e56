#pragma once
// The headless clock: 60 frames a second, frame k (counted from 1) ending at real time k/60.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace app {

constexpr int kFramesPerSecond = 60;

// Times written in a script (0.1, 2.35) are not exact multiples of 1/60 in binary.
constexpr double kFrameSlack = 1e-6;

// The clock's last frame. Up to it, seconds * 60 keeps a step finer than the slack (2^32 has a
// step of 2^-20 in a double), so every script time still lands on the frame it names.
constexpr uint64_t kLastFrame = uint64_t{1} << 32;
// Its end, about 828 days: the latest time a script or --until may name.
constexpr double kLatestTime = static_cast<double>(kLastFrame) / kFramesPerSecond;

// Whether the clock reaches `seconds`: from 0 to kLatestTime (so never NaN or infinite).
inline bool reachable(double seconds) {
  return seconds >= 0 && seconds <= kLatestTime;
}
// For messages about times that it does not reach.
inline std::string reachable_times() {
  return "from 0 to " + std::to_string(static_cast<uint64_t>(kLatestTime)) +
         " seconds (the end of the virtual clock)";
}

inline double frame_end_time(uint64_t k) {
  return static_cast<double>(k) / kFramesPerSecond;
}

// A whole frame number. Callers keep times within [0, kLatestTime]; the bounds keep the
// conversion defined whatever comes in (NaN included).
inline uint64_t frame_number(double k) {
  if (!(k > 0)) return 0;
  if (k >= static_cast<double>(kLastFrame)) return kLastFrame;
  return static_cast<uint64_t>(k);
}

// First frame whose real time has reached `seconds`; commands due then run before it.
inline uint64_t first_frame_reaching(double seconds) {
  return std::max<uint64_t>(1, frame_number(std::ceil(seconds * kFramesPerSecond - kFrameSlack)));
}

// Last frame that ends at or before `seconds` (0: none).
inline uint64_t last_frame_within(double seconds) {
  return frame_number(std::floor(seconds * kFramesPerSecond + kFrameSlack));
}

}  // namespace app
