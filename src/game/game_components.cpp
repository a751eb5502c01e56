#include "game/game_components.h"

#include "game/ads/admob_ad_manager.h"
#include "game/driving/player.h"
#include "game/driving/player_health_timer.h"
#include "game/driving/rewind_system.h"
#include "game/driving/traffic_signal_controller.h"
#include "game/flow/ad_intitlizer.h"
#include "game/flow/game_play.h"
#include "game/flow/pp_scrtip.h"
#include "game/flow/sp1_script.h"
#include "platform/core/registry.h"

namespace game {

void register_game_components(td::ComponentRegistry& registry) {
  registry.add<AdIntitlizer>();
  registry.add<Sp1Script>();
  registry.add<PP_Scrtip>();
  registry.add<AdmobAdManager>();
  registry.add<GamePlay>();
  registry.add<Player>();
  registry.add<TrafficSignalController>();
  registry.add<RewindSystem>();
  registry.add<PlayerHealthTimer>();
}

}  // namespace game
