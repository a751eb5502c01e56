#pragma once
// The kit's choice of on-screen driving controls: one per engine (it keeps its value across
// scene loads; the game stores it in saved progress). A change is written to the trace as a
// `control` event, so the scheme can be checked from outside.
namespace td {

class Engine;

enum class MobileControlMode { steering_wheel = 0, touch_buttons = 1, tilt = 2 };

MobileControlMode mobile_control_mode(Engine& engine);
void set_mobile_control_mode(Engine& engine, MobileControlMode mode);

// "steering_wheel", "touch_buttons" or "tilt".
const char* mode_name(MobileControlMode mode);

}  // namespace td
