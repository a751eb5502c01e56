/*
 * Tracks a run of failed saves and spaces out the retries; one success ends the run.
 */
#include "platform/store/save_retry.h"

#include <algorithm>

namespace td::kv {

bool SaveRetry::failed(Clock::time_point now) {
  const bool first = !failing_;
  if (first) wait_ = kFirstRetry;
  failing_ = true;
  next_ = now + wait_;
  // Successive waits are 100, 200, 400, 800, 1600, then 2000 ms.
  wait_ = std::min(wait_ * 2, kLongestRetry);
  return first;
}

bool SaveRetry::succeeded() {
  const bool recovered = failing_;
  failing_ = false;
  return recovered;
}

}  // namespace td::kv
