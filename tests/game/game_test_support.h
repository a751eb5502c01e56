#pragma once
// What the game's scene tests share: every behaviour type registered as the game does, and a
// trace sink that keeps events for the test to read.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/module_seams.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/vehicle/mobile_controls.h"
#include "support/trace_collector.h"

namespace game::test {

inline void register_everything(td::ComponentRegistry& registry) {
  app::register_platform_components(registry);
  game::register_game_components(registry);
}

// While alive, the game's log lines go into the engine's trace as `log` events, as the runner
// writes them, and stay off stderr.
class LogToTrace {
 public:
  explicit LogToTrace(td::Engine& engine) {
    td::set_log_echo(false);
    td::set_log_sink([&engine](td::LogLevel level, std::string_view msg) {
      engine.trace({{"ev", "log"}, {"level", td::log_level_name(level)}, {"msg", msg}});
    });
  }
  ~LogToTrace() {
    td::set_log_sink(nullptr);
    td::set_log_echo(true);
  }
  LogToTrace(const LogToTrace&) = delete;
  LogToTrace& operator=(const LogToTrace&) = delete;
};

// The three control-scheme buttons, named alike on the menu's settings and the pause panel.
struct SchemeButton {
  const char* button;
  td::MobileControlMode mode;
  int32_t stored;  // "Control_Img"
};
inline constexpr SchemeButton kSchemeButtons[] = {
    {"Tilt", td::MobileControlMode::tilt, 2},
    {"Buttons", td::MobileControlMode::touch_buttons, 1},
    {"Steering", td::MobileControlMode::steering_wheel, 0},
};

struct Events : td::test::TraceCollector {
  std::vector<nlohmann::json> ads(std::string_view op) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : of("ad"))
      if (e["op"] == op) out.push_back(e);
    return out;
  }
  // Game time of the scene's first load; nullopt when it never loaded.
  std::optional<double> scene_time(std::string_view name) const {
    for (const auto& e : of("scene"))
      if (e["name"] == name) return e["t"].get<double>();
    return std::nullopt;
  }
  // The first log line or advert request after the scene's load.
  std::optional<nlohmann::json> first_report_in(std::string_view scene) const {
    auto loaded = std::find_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
      return e["ev"] == "scene" && e["name"] == scene;
    });
    auto next = std::find_if(loaded, events.end(), [](const nlohmann::json& e) {
      return e["ev"] == "log" || e["ev"] == "ad";
    });
    if (next == events.end()) return std::nullopt;
    return *next;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& e : of("log"))
      if (e["level"] == "error") out.push_back(e["msg"]);
    return out;
  }
};

}  // namespace game::test
