/*
 * Translates the runner's requests into calls on the platform modules and the game, and their
 * results into an Outcome. UI requests share from_ui; driving requests share on_player_car, which
 * looks the car up anew on each call. The window functions have two sets of definitions, and
 * TD_HAVE_WINDOW picks one at compile time.
 */
#include "app/module_seams.h"

#include "app/service_settings.h"

#ifdef TD_HAVE_WINDOW
#include "app/window/window_run.h"
#endif
#include "game/driving/autopilot.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "platform/anim/anim_components.h"
#include "platform/audio/audio_components.h"
#include "platform/device/device.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/player_input.h"
#include "platform/ui/ui_components.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace app {

namespace {
Outcome from_ui(const td::UiResult& r) {
  return r.done ? Outcome::done() : Outcome::refused(r.why);
}
}  // namespace

void register_platform_components(td::ComponentRegistry& registry) {
  td::register_ui_components(registry);
  td::register_audio_components(registry);
  td::register_anim_components(registry);
  td::register_physics_components(registry);
  td::register_vehicle_components(registry);
  td::register_render_components(registry);
}

// An empty list means nothing was refused: an entry is added only when the service settings throw.
std::vector<SettingOutcome> apply_settings(td::Engine& engine, const Options& o,
                                           const std::filesystem::path& data_dir) {
  std::vector<SettingOutcome> out;
  td::Device& device = td::device(engine);
  device.set_app_id(TD_APP_ID);
  device.set_version(o.app_version.empty() ? TD_VERSION : o.app_version);
  device.set_offline(o.offline);
  // An exception becomes a refused entry rather than leaving this function, so the level and
  // vehicle below are still applied.
  try {
    apply_service_settings(engine, o, data_dir);
  } catch (const std::exception& e) {
    out.push_back({"--ads", Outcome::refused(e.what())});
  }
  // Both selections are written through the reference the game returns, and stay untouched when
  // the flag was not given.
  if (o.level) game::LevelSelection::LevelNo(engine) = *o.level;
  if (o.vehicle) game::Garage::_index(engine) = *o.vehicle;
  return out;
}

Outcome press(td::GameObject& object) {
  return from_ui(td::press(object));
}
Outcome move_slider(td::GameObject& object, float value) {
  return from_ui(td::move_slider(object, value));
}
Outcome type_text(td::GameObject& object, const std::string& text) {
  return from_ui(td::type_into(object, text));
}

td::Behaviour* player_car(td::Engine& engine) {
  return td::active_player_car(engine);
}

namespace {
// Runs `change` on the active player car and returns its outcome, or refuses with kNoPlayerCar
// when there is none. `change` can therefore rely on a live car and need not test for null.
template <class Change>
Outcome on_player_car(td::Engine& engine, Change&& change) {
  td::CarController* car = td::active_player_car(engine);
  return car ? change(*car) : Outcome::refused(kNoPlayerCar);
}
}  // namespace

Outcome drive(td::Engine& engine, const DriveInput& in) {
  return on_player_car(engine, [&](td::CarController& car) {
    // All four inputs are set together, so a caller that wants to alter one must pass the held
    // values of the others too.
    car.set_inputs(
        {.throttle = in.throttle, .brake = in.brake, .steer = in.steer, .handbrake = in.handbrake});
    return Outcome::done();
  });
}

Outcome set_indicator(td::Engine& engine, Indicator state) {
  // Indexed by the numeric value of the script's Indicator, so the order here must match that
  // enum's: value 1 picks left, value 3 picks all. A new state there needs an entry here.
  static constexpr td::Indicator kStates[] = {td::Indicator::off, td::Indicator::left,
                                              td::Indicator::right, td::Indicator::all};
  return on_player_car(engine, [&](td::CarController& car) {
    car.settings.indicator = kStates[static_cast<size_t>(state)];
    return Outcome::done();
  });
}

Outcome set_autopilot(td::Engine& engine, bool on) {
  return on_player_car(engine, [&](td::CarController& car) {
    // The game's own pilot comes first; when the car has one, its AICarController is left alone,
    // both for on and for off.
    if (auto* pilot = car.get_component<game::Autopilot>()) {
      pilot->set_enabled(on);
      return Outcome::done();
    }
    // A car without one: its own computer driver, if it has one.
    auto* driver = car.get_component<td::AICarController>();
    // Reported as unavailable rather than refused: the car exists but has nothing that could drive
    // it. The path tells which car was meant.
    if (!driver)
      return Outcome::unavailable("'" + car.game_object().path() +
                                  "' has no demo route (no AICarController)");
    driver->set_enabled(on);
    return Outcome::done();
  });
}

std::optional<td::Vec3> body_velocity(const td::GameObject& object) {
  if (auto* body = object.get_component<td::Rigidbody>()) return body->velocity();
  return std::nullopt;
}

#ifdef TD_HAVE_WINDOW
bool windowed_front_end_built() {
  return true;
}
bool window_opens() {
  return window::display_available();
}
int run_windowed(const Options& options) {
  return window::run_window(options);
}
#else
// With false here, plan_launch never chooses a windowed run and launch() does not call
// window_opens(), so the two stubs below only complete the interface.
bool windowed_front_end_built() {
  return false;
}
bool window_opens() {
  return false;
}
int run_windowed(const Options&) {
  // Would become the process's exit code, so it is a failure value.
  return 1;
}
#endif

}  // namespace app
