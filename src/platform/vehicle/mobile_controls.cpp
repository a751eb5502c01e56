/*
 * Reads and changes the driving scheme held in the engine's vehicle kit, tracing each change under
 * its mode_name().
 */
#include "platform/vehicle/mobile_controls.h"

#include "platform/vehicle/vehicle_kit.h"

namespace td {

MobileControlMode mobile_control_mode(Engine& engine) {
  return vehicle_kit(engine).control_mode;
}

void set_mobile_control_mode(Engine& engine, MobileControlMode mode) {
  MobileControlMode& current = vehicle_kit(engine).control_mode;
  // Setting the current mode again leaves no trace event.
  if (current == mode) return;
  current = mode;
  engine.trace({{"ev", "control"}, {"mode", mode_name(mode)}});
}

const char* mode_name(MobileControlMode mode) {
  switch (mode) {
    case MobileControlMode::steering_wheel:
      return "steering_wheel";
    case MobileControlMode::touch_buttons:
      return "touch_buttons";
    case MobileControlMode::tilt:
      return "tilt";
  }
  // Reached only by a value outside the three enumerators, such as a cast from 7.
  return "steering_wheel";
}

}  // namespace td
