#pragma once
// Per-level data of the level controller: what each level's set-up switches, which opening
// follows, and the scripted openings with their skip windows.
#include <cstdint>

#include "game/flow/game_play_steps.h"

namespace game {

enum class Opening : uint8_t {
  none,
  scripted,    // DelaY_Anim_Start: the level's OpeningScript
  race_start,  // EnableAICarsRoutine
};

struct LevelSetUp {
  Steps steps;
  Opening opening = Opening::none;
};

// Runs `before`, waits `first_wait` s, runs `middle`; with a skip window, waits `window` s more
// and runs `after`. Waits are game time.
struct OpeningScript {
  Steps before;
  double first_wait = 0;  // s
  Steps middle;
  double window = 0;  // s; 0: the opening ends with `middle`
  Steps after;
};

// Levels without a row (8 and above) keep the scene as it is and have no opening.
const LevelSetUp& level_set_up(int32_t level);
// Null for a level without a scripted opening.
const OpeningScript* opening_script(int32_t level);

// The steps of each skip button's handler, before the sequences it starts.
extern const Steps kSkip0Steps;
extern const Steps kSkip1Steps;
extern const Steps kSkip2Steps;
extern const Steps kSkipL4Steps;
extern const Steps kSkip3Steps;

}  // namespace game
