/*
 * Gives each engine one VehicleKit, picks the player's car from its list and registers the vehicle
 * components.
 */
#include "platform/vehicle/vehicle_kit.h"

#include "platform/core/registry.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"

namespace td {

VehicleKit& vehicle_kit(Engine& engine) {
  if (VehicleKit* k = engine.system<VehicleKit>()) return *k;
  return *engine.add_system(std::make_unique<VehicleKit>());
}

CarController* active_player_car(Engine& engine) {
  // Looks the kit up without adding it, so a mere query leaves the engine unchanged.
  VehicleKit* kit = engine.system<VehicleKit>();
  if (!kit) return nullptr;
  // Newest first; the tag wins even over an AI driver.
  for (auto it = kit->cars.rbegin(); it != kit->cars.rend(); ++it)
    if ((*it)->game_object().compare_tag("Player")) return *it;
  // Without a tagged car, the newest one not driven by AI counts.
  for (auto it = kit->cars.rbegin(); it != kit->cars.rend(); ++it)
    if (!(*it)->get_component<AICarController>()) return *it;
  return nullptr;
}

void register_vehicle_components(ComponentRegistry& registry) {
  registry.add<CarController>();
  registry.add<AICarController>();
  registry.add<ChaseCamera>();
}

}  // namespace td
