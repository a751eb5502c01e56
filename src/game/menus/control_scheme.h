#pragma once
// The saved control choice ("Control_Img") and the vehicle kit's mode it stands for.
#include <cstdint>

#include "platform/vehicle/mobile_controls.h"

namespace game {

// 0 steering wheel, 1 touch buttons, anything else tilt.
inline td::MobileControlMode control_mode_for(int32_t stored) {
  if (stored == 0) return td::MobileControlMode::steering_wheel;
  return stored == 1 ? td::MobileControlMode::touch_buttons : td::MobileControlMode::tilt;
}

}  // namespace game
