#pragma once
// The garage. For now only the process-wide selected vehicle; the garage screen's behaviour
// joins this class later.
#include <cstdint>

namespace game {

class Garage {
 public:
  // Position of the selected vehicle in the garage's list and in every per-vehicle list of the
  // gameplay scene. Starts at 0 with the process and is never stored.
  static inline int32_t _index = 0;
};

}  // namespace game
