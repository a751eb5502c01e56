/*
 * Presents each car setting to a Fields object under a text key; CarController::fields() forwards
 * here.
 */
#include "platform/vehicle/car_settings.h"

namespace td {

// A setting missing from this list is not reached through fields(). The keys are separate strings,
// so renaming a member does not change its key. Nothing is clamped here: the ranges stand only in
// the header's comments.
void CarSettings::fields(Fields& f) {
  f("maxspeed", maxspeed);
  f("maxEngineTorque", maxEngineTorque);
  f("useDamage", useDamage);
  f("engineRunning", engineRunning);
  f("canControl", canControl);
  f("indicator", indicator);
  f("max_power", max_power);
  f("drag_area", drag_area);
  f("reverse_speed", reverse_speed);
  f("brake_torque", brake_torque);
  f("handbrake_torque", handbrake_torque);
  f("drive", drive);
  f("auto_reverse", auto_reverse);
  f("coast_drag", coast_drag);
  f("max_steer_angle", max_steer_angle);
  f("high_speed_steer", high_speed_steer);
  f("steer_speed", steer_speed);
  f("wheelbase", wheelbase);
  f("track", track);
  f("wheel_radius", wheel_radius);
  f("suspension_travel", suspension_travel);
  f("suspension_stiffness", suspension_stiffness);
  f("suspension_damping", suspension_damping);
  f("grip", grip);
  f("handbrake_grip", handbrake_grip);
  f("roll_influence", roll_influence);
  f("rolling_resistance", rolling_resistance);
}

}  // namespace td
