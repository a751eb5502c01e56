#pragma once
// The gameplay scene as a level starts it: the build's scenes, the start scene's ad manager,
// then "GM_PLay" with the chosen level and vehicle. Times in these tests are game seconds since
// the level's scene loaded, on the engine's virtual clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/admob_ad_manager.h"
#include "game/driving/player_health_timer.h"
#include "game/flow/game_play.h"
#include "game/game_components.h"
#include "game/game_test_support.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "platform/anim/anim_components.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store_service.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_components.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_kit.h"

namespace gameplay_test {

using game::GamePlay;
using nlohmann::json;

// One frame of the virtual clock, and a little: "at t" means within the frame that reaches t.
constexpr double kFrame = 1.0 / 60 + 1e-6;

// The number of levels and vehicles in GM_PLay.json, and values it gives what set-up leaves
// alone.
constexpr int kLevels = 8;
constexpr float kSceneTopSpeed = 180;
constexpr float kSceneTorque = 2000;
constexpr float kSceneChaseDistance = 10;
constexpr float kSceneChaseHeight = 2.5f;
constexpr float kSceneMusicVolume = 0.6f;
// other_Dat[5], what is on screen while the level is played.
constexpr int kPlayTimeEntry = 5;

using game::test::Events;

class GamePlayTest : public ::testing::Test {
 protected:
  td::Engine engine;
  Events trace;
  std::optional<game::test::LogToTrace> log_to_trace;  // from SetUp on
  double level_start = 0;                              // game time of the last "GM_PLay" load

  void SetUp() override {
    game::test::register_everything(engine.registry());
    td::install_store(engine, td::Store::in_memory());  // as start-up does
    engine.scenes().load_build_list(TD_ASSETS_DIR "/scenes/build.json");
    engine.set_trace(&trace);
    log_to_trace.emplace(engine);
    engine.load_scene_now("Start");  // the ad manager comes from here, as in the game
    set_interstitial_switches(false);
  }

  // Starts `level` with `vehicle`, as the level selection does.
  void play(int level, int vehicle = 0) {
    game::LevelSelection::LevelNo(engine) = level;
    game::Garage::_index(engine) = vehicle;
    engine.load_scene_now("GM_PLay");
    level_start = engine.time().time;
  }
  double now() const { return engine.time().time - level_start; }
  // Runs the virtual clock until `t` seconds after the level started.
  void run_to(double t) {
    if (t > now()) engine.run_for(t - now());
  }

  GamePlay& gp() { return *GamePlay::Instance(engine); }
  td::Store& store() { return td::store(engine); }
  void set_switch(size_t k, bool on) {
    game::AdmobAdManager::instance(engine)->_BoleanValues.at(k).value = on;
  }
  // The switches of the interstitials and banners of this scene's transitions.
  void set_interstitial_switches(bool on) {
    for (size_t k : {6, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) set_switch(k, on);
  }

  static bool on(const std::vector<td::Ref<td::GameObject>>& list, size_t i) {
    return list.at(i)->active_self();
  }
  bool camera_on() { return gp().Gameplay_Camera->enabled(); }
  bool ui_on() { return gp().UI_->active_self(); }
  td::GameObject& vehicle() { return *gp().vehicles.at(game::Garage::_index(engine)); }
  td::Rigidbody& body() { return *vehicle().get_component<td::Rigidbody>(); }
  td::CarController& car() { return *vehicle().get_component<td::CarController>(); }

  // Presses a button of the scene as the player would; false when it cannot be pressed now.
  bool press(std::string_view path) {
    td::GameObject* o = engine.find(path);
    if (!o) {
      ADD_FAILURE() << "no object " << path;
      return false;
    }
    return o->get_component<td::Button>()->click();
  }

  // Game times (since the level started) of the requests for an advert in this level.
  std::vector<double> ad_times(std::string_view op) const {
    std::vector<double> out;
    for (const auto& e : trace.ads(op)) {
      const double t = e["t"].get<double>() - level_start;
      if (t >= -1e-9) out.push_back(t);
    }
    return out;
  }
  // Game time of the first load of `scene` after the level's own load.
  std::optional<double> loaded_at(std::string_view scene) const {
    for (const auto& e : trace.of("scene"))
      if (e["name"] == scene && e["t"].get<double>() > level_start + 1e-9)
        return e["t"].get<double>() - level_start;
    return std::nullopt;
  }
};

// gtest prints the vector of times when a timing check fails.
inline ::testing::AssertionResult at_times(const std::vector<double>& got,
                                           const std::vector<double>& want) {
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < got.size(); ++i) same = std::abs(got[i] - want[i]) <= kFrame;
  if (same) return ::testing::AssertionSuccess();
  auto show = [](const std::vector<double>& v) {
    std::string s;
    for (double t : v) s += (s.empty() ? "" : ", ") + std::to_string(t);
    return "[" + s + "]";
  };
  return ::testing::AssertionFailure() << "times " << show(got) << ", expected " << show(want);
}

}  // namespace gameplay_test
