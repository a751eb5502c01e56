#include "platform/vehicle/mobile_controls.h"

#include <atomic>

namespace td {

namespace {
// The kit's single global: the control scheme is a process-wide player choice.
std::atomic<MobileControlMode> g_mode{MobileControlMode::steering_wheel};
}  // namespace

MobileControlMode mobile_control_mode() {
  return g_mode.load(std::memory_order_relaxed);
}

void set_mobile_control_mode(MobileControlMode mode) {
  g_mode.store(mode, std::memory_order_relaxed);
}

}  // namespace td
