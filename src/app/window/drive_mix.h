#pragma once
// The car's inputs from several devices at once: the strongest ask of each wins, so a player may
// steer with the stick and brake with a key.
#include <initializer_list>

#include "app/module_seams.h"

namespace app::window {

inline DriveInput mix_drive(std::initializer_list<DriveInput> sources) {
  DriveInput out;
  for (const DriveInput& s : sources) {
    if (std::abs(s.throttle) > std::abs(out.throttle)) out.throttle = s.throttle;
    if (std::abs(s.steer) > std::abs(out.steer)) out.steer = s.steer;
    out.brake = std::max(out.brake, s.brake);
    out.handbrake = std::max(out.handbrake, s.handbrake);
  }
  return out;
}

inline bool same_drive(const DriveInput& a, const DriveInput& b) {
  return a.throttle == b.throttle && a.steer == b.steer && a.brake == b.brake &&
         a.handbrake == b.handbrake;
}

}  // namespace app::window
