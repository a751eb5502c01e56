#pragma once
// The kit's one process-wide choice of on-screen driving controls. Gameplay and the menu both
// set it; it keeps its value across scene loads (the game stores it in saved progress).
namespace td {

enum class MobileControlMode { steering_wheel = 0, touch_buttons = 1, tilt = 2 };

MobileControlMode mobile_control_mode();
void set_mobile_control_mode(MobileControlMode mode);

}  // namespace td
