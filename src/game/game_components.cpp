/*
 * Fills the engine's component registry with the game's behaviours, one add call per class. The
 * class is a template argument, so a new behaviour needs both its header above and a line in this
 * function, or scenes that name it find no type registered.
 */
#include "game/game_components.h"

#include "game/ads/admob_ad_manager.h"
#include "game/driving/autopilot.h"
#include "game/driving/player.h"
#include "game/driving/player_health_timer.h"
#include "game/driving/rewind_system.h"
#include "game/driving/traffic_signal_controller.h"
#include "game/flow/ad_intitlizer.h"
#include "game/flow/game_play.h"
#include "game/flow/pp_scrtip.h"
#include "game/flow/sp1_script.h"
#include "game/menus/camera_controller.h"
#include "game/menus/garage.h"
#include "game/menus/image_switcher.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_sript.h"
#include "game/menus/profile_manger.h"
#include "game/menus/scroll_scale_controller.h"
#include "game/menus/slider_fill_bar.h"
#include "game/menus/ui_drag_area.h"
#include "game/traffic/car_progress.h"
#include "game/traffic/population.h"
#include "game/traffic/race_manager.h"
#include "game/traffic/trafic_car.h"
#include "game/traffic/waypoint_mover.h"
#include "platform/core/registry.h"

namespace game {

void register_game_components(td::ComponentRegistry& registry) {
  registry.add<AdIntitlizer>();
  registry.add<Sp1Script>();
  registry.add<PP_Scrtip>();
  // Other code reaches the ad manager through its own instance call, yet it is a behaviour and
  // registers like the rest.
  registry.add<AdmobAdManager>();
  registry.add<GamePlay>();
  registry.add<Player>();
  registry.add<TrafficSignalController>();
  registry.add<RewindSystem>();
  registry.add<PlayerHealthTimer>();
  registry.add<Autopilot>();
  // Menus.
  registry.add<MainSript>();
  registry.add<LevelSelection>();
  registry.add<Garage>();
  registry.add<CameraController>();
  registry.add<UIDragArea>();
  registry.add<ProfileManger>();
  registry.add<ScrollScaleController>();
  registry.add<ImageSwitcher>();
  registry.add<SliderFillBar>();
  // Traffic and racing.
  registry.add<Waypoint>();
  // This class and Waypoint have no header named after them here; both come in with the headers
  // above.
  registry.add<WaypointsHolder>();
  registry.add<WaypointMover>();
  registry.add<TraficCar>();
  registry.add<Population>();
  registry.add<CarProgress>();
  registry.add<RaceManager>();
}

}  // namespace game
