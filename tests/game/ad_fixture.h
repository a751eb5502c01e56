#pragma once
// The start scene's ad manager on a configured ad network and remote configuration, with the
// start-up flow held back so a test drives the manager alone. Log lines go to the trace.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "game/ads/admob_ad_manager.h"
#include "game/game_test_support.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/remote/remote_config.h"
#include "platform/store/store_service.h"
#include "remote/remote_test_support.h"

namespace game::test {

inline constexpr double kFrame = 1.0 / 60.0;

// One run of the game's ad manager; a test may make several in a loop.
struct AdWorld {
  td::remote::test::Scratch dir;
  td::Engine engine;
  Events trace;
  std::optional<game::test::LogToTrace> log_to_trace;  // from launch() on
  td::ads::NetworkSettings network_settings;
  td::remote::Settings remote_settings;
  std::string app_version = "1.0.5";
  std::string document = R"({"check_version": "1.0.5"})";

  AdWorld() {
    network_settings.latency = 0.5;
    network_settings.show_seconds = 3;
    remote_settings.lockstep = true;
  }
  AdWorld(const AdWorld&) = delete;
  AdWorld& operator=(const AdWorld&) = delete;

  // Loads the start scene; `before_start` may change the manager's scene settings first.
  template <class F>
  void launch(F before_start) {
    register_everything(engine.registry());
    td::install_store(engine, td::Store::in_memory());  // as start-up does
    engine.scenes().load_build_list(TD_ASSETS_DIR "/scenes/build.json");
    engine.set_trace(&trace);
    log_to_trace.emplace(engine);
    td::ads::network(engine).configure(network_settings);
    if (remote_settings.source.empty())
      remote_settings.source = dir.write("config.json", document).string();
    td::remote::service(engine).configure(remote_settings);
    td::device(engine).set_version(app_version);
    engine.load_scene_now("Start");
    // The splash and what follows would ask for adverts of their own.
    engine.find("AdIntitlizer")->set_active(false);
    before_start(ads());
  }
  void launch() {
    launch([](AdmobAdManager&) {});
  }
  // Launch and run until every full-screen kind has loaded.
  void launch_loaded() {
    launch();
    run(network_settings.latency + 0.2);
  }

  AdmobAdManager& ads() { return *AdmobAdManager::instance(engine); }
  td::ads::Network& net() { return td::ads::network(engine); }
  void run(double seconds) { engine.run_for(seconds); }
  void set_switch(size_t k, bool on) {
    auto lock = ads().lists_lock();
    ads()._BoleanValues.at(k).value = on;
  }

  std::vector<std::string> logs() const {
    std::vector<std::string> out;
    for (const auto& e : trace.of("log")) out.push_back(e["msg"]);
    return out;
  }
  bool logged(const std::string& msg) const {
    for (const auto& m : logs())
      if (m == msg) return true;
    return false;
  }
  size_t count_logged(const std::string& msg) const {
    size_t n = 0;
    for (const auto& m : logs()) n += m == msg;
    return n;
  }
  // The network's events for one format ("interstitial", "banner", ...): event names in order.
  std::vector<nlohmann::json> network_events(const char* format, const char* event) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace.of("adnet"))
      if (e.value("format", "") == format && e.value("event", "") == event) out.push_back(e);
    return out;
  }
  std::vector<nlohmann::json> analytics(const char* name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace.of("analytics"))
      if (e["name"] == name) out.push_back(e);
    return out;
  }
};

class AdGameTest : public ::testing::Test, public AdWorld {};

}  // namespace game::test
