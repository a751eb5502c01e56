#pragma once
// Hands each drawn car's state to its model: wheels turning with the speed and steering with the
// front axle, brake lamps while braking, indicators blinking about 1.5 times a second.
#include "platform/core/engine.h"

namespace app::window {

inline constexpr double kIndicatorBlinkHz = 1.5;

void update_car_looks(td::Engine& engine);

}  // namespace app::window
