#pragma once
// Device services: opening web addresses, quitting, the application's identity, network
// reachability and the frame-rate target. One per engine, reached through device(engine).
#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace td {

enum class Reachability { not_reachable, via_carrier, via_local_area };

class Device : public EngineSystem {
 public:
  static constexpr const char* kDefaultAppId = "com.towndrive.game";
  static constexpr const char* kDefaultVersion = "1.0.0";
  static constexpr const char* kBrowserLauncher = "xdg-open";

  explicit Device(Engine& engine);

  // Hands an http or https address to the browser. Anything else is refused with a warning
  // naming it. Accepted addresses appear in the trace as "url" events; the browser is started
  // only when launch_browser() is on (never in headless runs). True when accepted.
  bool open_url(const std::string& url);
  bool launch_browser() const { return launch_browser_; }
  void set_launch_browser(bool on) { launch_browser_ = on; }
  // Replaces the browser start (tests); gets the accepted address, returns false on failure.
  using Launcher = std::function<bool(const std::string& url, std::string& error)>;
  void set_launcher(Launcher launcher) { launcher_ = std::move(launcher); }

  void quit() { engine_.request_quit(); }

  const std::string& app_id() const { return app_id_; }
  void set_app_id(std::string id) { app_id_ = std::move(id); }
  const std::string& version() const { return version_; }
  void set_version(std::string v) { version_ = std::move(v); }

  Reachability reachability() const { return reachability_; }
  void set_reachability(Reachability r) { reachability_ = r; }
  // --offline: the network is reported as not reachable at all.
  void set_offline(bool offline) {
    reachability_ = offline ? Reachability::not_reachable : Reachability::via_local_area;
  }
  bool internet_reachable() const { return reachability_ != Reachability::not_reachable; }

  int target_frame_rate() const { return engine_.target_frame_rate(); }
  void set_target_frame_rate(int fps) { engine_.set_target_frame_rate(fps); }

 private:
  Engine& engine_;
  bool launch_browser_ = false;
  Launcher launcher_;
  std::string app_id_ = kDefaultAppId;
  std::string version_ = kDefaultVersion;
  Reachability reachability_ = Reachability::via_local_area;
};

// The engine's Device, added on first use.
Device& device(Engine& engine);

}  // namespace td
