#include "app/service_settings.h"

#include "platform/ads/ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/remote/remote_config.h"

namespace app {

namespace {
// --ads file=PATH reads the settings from a JSON file; the other items then override it.
constexpr const char* kAdsFileKey = "file";
}  // namespace

std::filesystem::path remote_values_file(const std::filesystem::path& data_dir) {
  return data_dir.empty() ? std::filesystem::path() : data_dir / "remote_config.json";
}

std::filesystem::path analytics_file(const std::filesystem::path& data_dir) {
  return data_dir.empty() ? std::filesystem::path() : data_dir / "analytics.jsonl";
}

void apply_service_settings(td::Engine& engine, const Options& o,
                            const std::filesystem::path& data_dir) {
  td::ads::NetworkSettings ads;
  auto items = o.ads;
  if (auto f = items.find(kAdsFileKey); f != items.end()) {
    ads = td::ads::read_settings_file(f->second);
    items.erase(f);
  }
  // The caller names the flag.
  td::ads::apply(ads, items, "");
  td::ads::network(engine).configure(ads);

  td::remote::Settings remote;
  remote.source = o.remote_config;
  remote.bundled = std::filesystem::path(o.assets) / "remote_config.json";
  remote.keep_file = remote_values_file(data_dir);
  remote.offline = o.offline;
  // Headless runs are deterministic: worker completions land at fixed virtual times.
  remote.lockstep = o.headless;
  td::remote::service(engine).configure(remote);

  td::analytics::service(engine).set_file(analytics_file(data_dir));
}

}  // namespace app
