/*
 * Creates the engine's Device on first request and takes an address through three steps: refusal
 * check, trace, then launch if that is switched on.
 */
#include "platform/device/device.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/device/spawn.h"
#include "platform/device/url_check.h"

namespace td {
namespace {
// Enough to recognise the address; a refused one may be megabytes of junk.
constexpr size_t kLoggedUrlBytes = 200;
}  // namespace

Device& device(Engine& engine) {
  if (Device* d = engine.system<Device>()) return *d;
  return *engine.add_system(std::make_unique<Device>(engine));
}

Device::Device(Engine& engine)
    : engine_(engine), launcher_([](const std::string& url, std::string& error) {
        return launch_detached(kBrowserLauncher, url, error);
      }) {}

bool Device::open_url(const std::string& url) {
  if (const std::string_view why = url_refusal(url); !why.empty()) {
    log_warning("open_url: refused '" + printable_cut(url, kLoggedUrlBytes) + "' (" +
                std::string(why) + ")");
    return false;
  }
  // Traced before the launch switch is looked at, so runs that start no browser still record the
  // address.
  engine_.trace({{"ev", "url"}, {"url", url}});
  if (!launch_browser_) return true;
  // Preset for an empty launcher_, which cannot write a message of its own. A failed launch is
  // only logged; the address still counts as accepted.
  std::string error = "no browser launcher";
  if (!launcher_ || !launcher_(url, error)) log_warning("open_url: " + error);
  return true;
}

}  // namespace td
