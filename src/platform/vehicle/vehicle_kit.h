#pragma once
// Per-engine bookkeeping of the kit: the cars that are enabled, in the order they came on, and
// the on-screen control scheme.
#include <vector>

#include "platform/core/engine.h"
#include "platform/vehicle/mobile_controls.h"

namespace td {

class CarController;

class VehicleKit : public EngineSystem {
 public:
  std::vector<CarController*> cars;  // enabled cars, oldest first
  MobileControlMode control_mode = MobileControlMode::steering_wheel;
};

// The engine's kit, added on first use.
VehicleKit& vehicle_kit(Engine& engine);

void register_vehicle_components(ComponentRegistry& registry);

}  // namespace td
