#pragma once
// The one place where the runner reaches into the engine's modules (UI, audio, device, physics,
// vehicle kit, ads, remote configuration) and the game's process-wide selections. Each
// function says what became of the request; `unavailable` means this build lacks the module,
// so the command has no effect yet. Modules still to come are filled in here alone.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "platform/core/engine.h"

namespace app {

enum class Effect { done, refused, unavailable };

struct Outcome {
  Effect effect = Effect::done;
  std::string why;  // what was refused, or what is missing
  static Outcome done() { return {}; }
  static Outcome refused(std::string why) { return {Effect::refused, std::move(why)}; }
  static Outcome unavailable(std::string why) { return {Effect::unavailable, std::move(why)}; }
};

// The player's held driving inputs.
struct DriveInput {
  float throttle = 0, steer = 0, brake = 0, handbrake = 0;
};

// Behaviour types of the platform modules (UI, audio, physics, ...), for scene files.
void register_platform_components(td::ComponentRegistry& registry);

// Hands the command line's device, ads, remote-configuration and selection settings to their
// modules. Returns, per setting that was given, what became of it.
struct SettingOutcome {
  const char* flag;
  Outcome outcome;
};
std::vector<SettingOutcome> apply_settings(td::Engine& engine, const Options& options,
                                           const std::filesystem::path& data_dir);

// UI: press a button (or another pointer target), move a slider, type into a text field, as a
// player would; refused when the widget cannot be used now.
Outcome press(td::GameObject& object);
Outcome move_slider(td::GameObject& object, float value);
Outcome type_text(td::GameObject& object, const std::string& text);

// Vehicle kit: the player car (null when there is none), its inputs, indicator and the
// computer driver that takes it along the level's demo route. Every command that names the
// player means this car.
inline constexpr const char* kNoPlayerCar = "no player car";
td::Behaviour* player_car(td::Engine& engine);
Outcome drive(td::Engine& engine, const DriveInput& input);
Outcome set_indicator(td::Engine& engine, Indicator state);
Outcome set_autopilot(td::Engine& engine, bool on);

// Physics: the velocity of the object's rigid body; nullopt when it has none.
std::optional<td::Vec3> body_velocity(const td::GameObject& object);

// The windowed front end: whether this build has one, whether a window opens here (a display
// and a working video driver), and the windowed run.
bool windowed_front_end_built();
bool window_opens();
int run_windowed(const Options& options);

}  // namespace app
