#pragma once
// A ready-made car for tests, benchmarks and tools.
#include <string>

#include "platform/core/engine.h"

namespace td {

class CarController;

// A 1200 kg saloon (rigid body, 1.8 x 0.9 x 4.2 m box, car controller) standing at `pos` with
// its nose along `yaw_degrees` (0: +z, 90: +x).
CarController* spawn_saloon(Engine& engine, const std::string& name, Vec3 pos,
                            float yaw_degrees = 0, const std::string& tag = "Player");

}  // namespace td
