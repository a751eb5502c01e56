/*
 * Holds the start scene for five seconds from awake, then loads the scene named by scene::kSplash.
 */
#include "game/flow/ad_intitlizer.h"

#include "game/flow/scene_names.h"
#include "platform/core/engine.h"

namespace game {

void AdIntitlizer::awake() {
  start(Delay_Start());
}

td::Seq AdIntitlizer::Delay_Start() {
  co_await td::wait(5);
  engine().load_scene(scene::kSplash);
}

}  // namespace game
