#pragma once
// Per-engine bookkeeping of the kit: the cars that are enabled, in the order they came on.
#include <vector>

#include "platform/core/engine.h"

namespace td {

class CarController;

class VehicleKit : public EngineSystem {
 public:
  std::vector<CarController*> cars;  // enabled cars, oldest first
};

// The engine's kit, added on first use.
VehicleKit& vehicle_kit(Engine& engine);

void register_vehicle_components(ComponentRegistry& registry);

}  // namespace td
