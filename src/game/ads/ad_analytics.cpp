// Advert revenue and reward events, and the game's own named events.
#include <string>

#include "game/ads/admob_ad_manager.h"
#include "platform/ads/ad_types.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"

namespace game {

namespace {
constexpr double kMicrosPerUnit = 1'000'000.0;
// The reward is reported as a single-precision 0.1, widened.
constexpr double kRewardValue = static_cast<double>(0.1f);
constexpr const char* kRewardCurrency = "USD";

// "{0} {1}" with the two values put in.
std::string fill(std::string format, const std::string& a, const std::string& b) {
  // Replaces the first occurrence of each key, and 3 is the length of a key such as "{0}". A
  // format without a key is left as it is there.
  for (auto [key, value] : {std::pair{"{0}", &a}, std::pair{"{1}", &b}})
    if (auto at = format.find(key); at != std::string::npos) format.replace(at, 3, *value);
  return format;
}
}  // namespace

// Takes the amount in millionths of a currency unit, so 2,500,000 micros are logged and sent as
// 2.5. The line format needs {0} for the amount and {1} for the currency.
void AdmobAdManager::report_ad_revenue(const char* line_format, int64_t micros,
                                       const std::string& currency) {
  double value = static_cast<double>(micros) / kMicrosPerUnit;
  td::log_info(fill(line_format, td::ads::amount_text(value), currency));
  td::analytics::service(engine()).log_event("ad_revenue",
                                             {{"value", value}, {"currency", currency}});
}

void AdmobAdManager::rewardGarented() {
  td::analytics::service(engine()).log_event(
      "reward_earned", {{"value", kRewardValue}, {"currency", kRewardCurrency}});
}

void AdmobAdManager::LogEvent(const std::string& name) {
  // An event that comes too early is dropped with a warning and not queued, so callers must not
  // count on it arriving later.
  if (!analytics_ready_.load()) {
    td::log_warning("⏳ Firebase not ready — skipped event: " + name);
    return;
  }
  // A standard exception from the service ends here as an error line, so a failed event does not
  // interrupt the game code that raised it.
  try {
    td::analytics::service(engine()).log_event(name);
    td::log_info("📊 Logged Firebase Event: " + name);
  } catch (const std::exception& e) {
    td::log_error(std::string("Firebase LogEvent failed: ") + e.what());
  }
}

}  // namespace game
