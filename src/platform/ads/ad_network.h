#pragma once
// The simulated advertising network, one per engine: a consent step, adverts that load with a
// latency and fill or not, full-screen adverts that cover the game until they close, banners at
// screen positions, rewards and paid impressions. Every event runs on the main thread and shows
// in the trace as an "adnet" event.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_types.h"
#include "platform/core/engine.h"

namespace td::ads {

// Handlers of one full-screen advert; any may be empty.
struct FullScreenEvents {
  std::function<void()> opened, closed, impression, clicked;
  std::function<void(const AdError&)> failed_to_open;
  std::function<void(int64_t micros, const std::string& currency)> paid;
};

// Loaded: the advert and the network's response description. Failed: no advert and the error.
using LoadDone =
    std::function<void(AdHandle ad, const AdError* error, const std::string& response)>;
using ErrorDone = std::function<void(const AdError* error)>;

// One thing the network draws on screen.
struct OnScreen {
  Format format = Format::banner;
  std::string unit;
  Position position = Position::center;  // full-screen adverts: center
  int width = 0, height = 0;             // dp; full-screen adverts: the whole screen
  bool consent_form = false;             // the consent form rather than an advert
};

class Network final : public EngineSystem {
 public:
  explicit Network(Engine& engine);

  // Puts the network in service (unless the settings say otherwise). Until then (an engine
  // nobody set up, as in most tests) it is not there at all: the consent update and every load
  // never answer.
  void configure(const NetworkSettings& s);
  bool in_service() const { return in_service_; }
  const NetworkSettings& settings() const { return settings_; }
  // The screen, in dp (adaptive and smart banners follow its width), 1..8192 each.
  void set_screen_size(int width, int height);

  // --- consent ---
  // Works out whether a consent form is needed; `done` gets the update's error or null.
  void request_consent_info_update(bool under_age_of_consent, ErrorDone done);
  // Shows the form when one is needed and calls `dismissed` once it is gone (next frame when
  // none is needed). The answer is kept in the store for later runs.
  void load_and_show_consent_form_if_required(ErrorDone dismissed);
  bool can_request_ads() const;

  // --- start-up ---
  void initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }

  // --- full-screen adverts ---
  void load(Format format, const std::string& unit, const AdRequest& request, LoadDone done);
  bool can_show(AdHandle ad) const;
  bool exists(AdHandle ad) const { return adverts_.count(ad.id) != 0; }
  void set_events(AdHandle ad, FullScreenEvents events);
  // Covers the game until it closes; rewarded formats call `on_reward` when watched to the end.
  void show(AdHandle ad, std::function<void(const Reward&)> on_reward = {});
  void destroy(AdHandle ad);

  // --- banners ---
  BannerHandle create_banner(const std::string& unit, BannerSize size, Position position);
  // A banner puts itself on screen once it has loaded.
  void load_banner(BannerHandle banner, const AdRequest& request, std::function<void()> loaded,
                   std::function<void(const AdError&)> failed);
  void show_banner(BannerHandle banner);
  void hide_banner(BannerHandle banner);
  void destroy_banner(BannerHandle banner);

  // --- what is on screen (the window draws placeholders from this) ---
  std::vector<OnScreen> on_screen() const;
  bool covering() const { return cover_.has_value(); }
  // The player closes the full-screen advert or answers the form (windowed runs).
  void close_cover();

  void frame_begin() override;
  void suspended_frame() override;

 private:
  struct Advert {
    Format format;
    std::string unit;
    bool used = false;
    FullScreenEvents events;
  };
  struct Banner {
    std::string unit;
    BannerSize size;
    Position position;
    bool loaded = false;
    bool visible = false;
  };
  struct Cover {  // a full-screen advert or the consent form
    AdHandle ad;
    double until = 0;
    bool rewarded_to_end = false;
    std::function<void(const Reward&)> on_reward;
    ErrorDone form_dismissed;
  };
  struct Timer {
    double at;
    uint64_t order;
    std::function<void()> fn;
  };

  void after(double seconds, std::function<void()> fn);
  bool fills();
  void finish_cover();
  void note(Format format, const std::string& unit, const char* event,
            nlohmann::json extra = nlohmann::json::object());
  int consent_status() const;
  OnScreen banner_view(const Banner& b) const;

  Engine& engine_;
  NetworkSettings settings_;
  std::mt19937_64 rng_;
  int screen_w_ = 960, screen_h_ = 540;
  bool in_service_ = false;
  bool consent_needed_ = false;
  bool initialized_ = false;
  uint64_t next_id_ = 1;
  uint64_t timer_order_ = 0;
  std::map<uint64_t, Advert> adverts_;
  std::map<uint64_t, Banner> banners_;
  std::vector<Timer> timers_;
  std::optional<Cover> cover_;
};

// The engine's network, added (with default settings) on first use.
Network& network(Engine& engine);

}  // namespace td::ads
