#pragma once
// The gameplay scene's driving camera, as far as the level controller sees it: on while the
// player drives, off while a cut-scene's own camera shows. Stands in until the engine has a
// camera component; its enabled flag is the camera's.
#include "platform/core/behaviour.h"

namespace game {

class GameplayCamera : public td::Behaviour {
  TD_BEHAVIOUR(GameplayCamera)
};

}  // namespace game
