#include "platform/device/device.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/device/spawn.h"
#include "platform/device/url_check.h"

namespace td {

Device& device(Engine& engine) {
  if (Device* d = engine.system<Device>()) return *d;
  return *engine.add_system(std::make_unique<Device>(engine));
}

Device::Device(Engine& engine)
    : engine_(engine), launcher_([](const std::string& url, std::string& error) {
        return launch_detached(kBrowserLauncher, url, error);
      }) {}

bool Device::open_url(const std::string& url) {
  if (!is_openable_url(url)) {
    log_warning("open_url: refused '" + printable(url) + "' (only http and https addresses)");
    return false;
  }
  engine_.trace({{"ev", "url"}, {"url", url}});
  if (!launch_browser_) return true;
  std::string error = "no browser launcher";
  if (!launcher_ || !launcher_(url, error)) log_warning("open_url: " + error);
  return true;
}

}  // namespace td
