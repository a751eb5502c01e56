#pragma once
// When the store tries again after a failed save: at once on the next change, and otherwise after
// a back-off that doubles from kFirstRetry up to kLongestRetry, so a full disk is not hammered
// every frame and a lock held for a second is still written soon after it is let go.
#include <chrono>

namespace td::kv {

class SaveRetry {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kFirstRetry{100};
  static constexpr std::chrono::milliseconds kLongestRetry{2000};

  // Returns true when this failure is the first since the last success.
  bool failed(Clock::time_point now);
  // Returns true when saving had been failing.
  bool succeeded();

  bool failing() const { return failing_; }
  bool due(Clock::time_point now) const { return failing_ && now >= next_; }

 private:
  bool failing_ = false;
  std::chrono::milliseconds wait_{kFirstRetry};
  Clock::time_point next_{};
};

}  // namespace td::kv
