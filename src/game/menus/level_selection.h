#pragma once
// Level selection. For now only the process-wide selected level; the screen's behaviour joins
// this class later.
#include <cstdint>

namespace game {

class LevelSelection {
 public:
  // The level to play, counted from 0. Starts at 0 with the process and is never stored.
  static inline int32_t LevelNo = 0;
};

}  // namespace game
