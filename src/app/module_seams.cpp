#include "app/module_seams.h"

namespace app {

namespace {
const char* kNoUi = "the UI toolkit is not in this build";
const char* kNoVehicle = "the vehicle kit is not in this build";
}  // namespace

void register_platform_components(td::ComponentRegistry& /*registry*/) {}

std::vector<SettingOutcome> apply_settings(td::Engine& /*engine*/, const Options& o,
                                           const std::filesystem::path& /*data_dir*/) {
  std::vector<SettingOutcome> out;
  auto missing = [&](const char* flag, const char* module) {
    out.push_back({flag, Outcome::unavailable(std::string(module) + " is not in this build")});
  };
  if (!o.app_version.empty()) missing("--app-version", "the device module");
  if (o.offline) missing("--offline", "the device module");
  if (!o.ads.empty()) missing("--ads", "the simulated ad network");
  if (!o.remote_config.empty()) missing("--remote-config", "remote configuration");
  if (o.level) missing("--level", "the level selection");
  if (o.vehicle) missing("--vehicle", "the garage");
  return out;
}

Outcome press_button(td::GameObject&) {
  return Outcome::unavailable(kNoUi);
}
Outcome move_slider(td::GameObject&, float) {
  return Outcome::unavailable(kNoUi);
}
Outcome type_text(td::GameObject&, const std::string&) {
  return Outcome::unavailable(kNoUi);
}

Outcome drive(td::Engine&, const DriveInput&) {
  return Outcome::unavailable(kNoVehicle);
}
Outcome set_indicator(td::Engine&, Indicator) {
  return Outcome::unavailable(kNoVehicle);
}
Outcome set_autopilot(td::Engine&, bool) {
  return Outcome::unavailable(kNoVehicle);
}

std::optional<td::Vec3> body_velocity(const td::GameObject&) {
  return std::nullopt;
}

bool windowed_front_end_built() {
  return false;
}
int run_windowed(const Options&) {
  return 1;
}

}  // namespace app
