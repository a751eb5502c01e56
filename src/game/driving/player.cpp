#include "game/driving/player.h"

namespace game {

void Player::fields(td::Fields& f) {
  f("L7_Anim_pick", L7_Anim_pick);
  f("Driver_", Driver_);
}

}  // namespace game
