// The advert requests of the other screens, and the four full-screen kinds: interstitial,
// app-open, rewarded video and rewarded interstitial. Each request also records in the trace
// what became of it.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"

namespace game {

namespace sw = remote_switch;
using td::ads::AdError;
using td::ads::AdHandle;
using td::ads::Format;

namespace {
// The keyword rewarded-interstitial requests carry.
constexpr const char* kRewardedInterstitialKeyword = "towndrive-sample";
// An app-open advert counts as available this long after it loaded.
constexpr auto kAppOpenShelfLife = std::chrono::hours(4);
// The show sequences wait this long (real time) while the caller's loading panel shows.
constexpr double kLoadingPanelSeconds = 2;
// The rewarded-interstitial back-off doubles from 2 s up to 2^6 s.
constexpr int kMaxRetryExponent = 6;

td::ads::Network& net(td::Engine& e) {
  return td::ads::network(e);
}
}  // namespace

// Writes one "ad" entry to the engine's trace, pairing the operation with its outcome.
void AdmobAdManager::record(const char* op, std::string_view result) {
  engine().trace({{"ev", "ad"}, {"op", op}, {"result", result}});
}

// Decides whether a show request may go on, and records the answer either way. The all-adverts-off
// gate is tested first, so it is the reason recorded when both would block. A negative also_needs
// means no switch is required; with 3 and that switch off, the trace reads "blocked (switch 3
// off)".
bool AdmobAdManager::request(const char* op, Gate gate, int32_t also_needs) {
  if (gate == Gate::all_ads_off && all_ads_off()) {
    record(op, "blocked (all adverts off)");
    return false;
  }
  if (also_needs >= 0 && !switch_on(also_needs)) {
    record(op, "blocked (switch " + std::to_string(also_needs) + " off)");
    return false;
  }
  record(op, "requested");
  return true;
}

// Writes the test unit back into the field itself, so a unit replaced once stays replaced for
// later loads even if ShowTestAds is turned off. The returned reference points at that field.
const std::string& AdmobAdManager::choose_unit(std::string& field, Format format) {
  if (field.empty() || ShowTestAds) field = td::ads::test_unit(format);
  return field;
}

// --- interstitial ---

void AdmobAdManager::LoadInterstitialAd() {
  if (stopShowingAds || isLoadingIntersitialAd) return;
  td::log_info("loading intersitial ad");
  // The flag stays set after a successful load and is cleared when the load fails or the advert
  // opens, closes or fails to open. Meanwhile further calls return at the top, so a loaded advert
  // waiting to be shown is kept.
  isLoadingIntersitialAd = true;
  // A used advert's handle is still held here after it closes, so it is destroyed before its
  // successor is requested.
  if (_interstitialAd) {
    net(engine()).destroy(_interstitialAd);
    _interstitialAd = {};
  }
  net(engine()).load(
      Format::interstitial, choose_unit(interstitialAdID, Format::interstitial), {},
      [self = td::Ref<AdmobAdManager>(this)](AdHandle ad, const AdError* error,
                                             const std::string& response) {
        if (!self) return;
        if (error) {
          td::log_info("interstitial ad failed to load an ad with error : " + error->message);
          self->isLoadingIntersitialAd = false;
          return;
        }
        td::log_info("Interstitial ad loaded with response : " + response);
        self->_interstitialAd = ad;
        self->RegisterReloadHandler(ad);
      });
}

// Attaches the handlers that keep the interstitial cycle going: after closing or failing to open,
// the next one is loaded.
void AdmobAdManager::RegisterReloadHandler(AdHandle ad) {
  td::Ref<AdmobAdManager> self(this);
  td::ads::FullScreenEvents ev;
  ev.paid = [self](int64_t micros, const std::string& currency) {
    if (self) self->report_ad_revenue("Interstitial Revenue: {0} {1}", micros, currency);
  };
  ev.opened = [self] {
    if (!self) return;
    self->isLoadingIntersitialAd = false;
    self->wentToBackground = false;
    td::log_info("Intersitial ad opened");
  };
  ev.closed = [self] {
    if (!self) return;
    // The loading flag has to be cleared before LoadInterstitialAd below, which would otherwise
    // return at its guard and load nothing.
    self->isLoadingIntersitialAd = false;
    self->wentToBackground = false;
    self->ShowAppOpenAfterInterstitial();
    self->LoadInterstitialAd();
    td::log_info("intersitial ad closed");
  };
  ev.failed_to_open = [self](const AdError&) {
    if (!self) return;
    self->isLoadingIntersitialAd = false;
    self->wentToBackground = false;
    td::log_info("fail To load");
    self->LoadInterstitialAd();
    td::log_info("intersitial ad fail to load");
  };
  net(engine()).set_events(ad, std::move(ev));
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
  if (stopShowingAds) {
    record("ShowAdmobInterstitialAd", "blocked (adverts stopped)");
    return;
  }
  // The gate is tested once, before the sequence starts; it is not asked again after the panel's
  // wait.
  if (request("ShowAdmobInterstitialAd", Gate::all_ads_off)) start(showInstersitialAd());
}

// Runs as a coroutine, with the wait only when the loading panel is in use. Readiness is checked
// after the wait, since the advert may change in the meantime. If none can be shown, this request
// shows nothing and a load is tried for a later one.
td::Seq AdmobAdManager::showInstersitialAd() {
  if (showLoadingAdsPanel) co_await td::wait_real(kLoadingPanelSeconds);
  if (_interstitialAd && net(engine()).can_show(_interstitialAd)) {
    net(engine()).show(_interstitialAd);
  } else {
    LoadInterstitialAd();
    wentToBackground = false;
  }
}

// --- app-open ---

void AdmobAdManager::LoadAppOpenAd() {
  if (stopShowingAds) return;
  net(engine()).load(Format::app_open, choose_unit(appOpenAdID, Format::app_open), {},
                     [self = td::Ref<AdmobAdManager>(this)](AdHandle ad, const AdError* error,
                                                            const std::string&) {
                       if (!self) return;
                       if (error) {
                         td::log_warning("AppOpenAd failed to load: " + error->message);
                         return;
                       }
                       td::log_info("App Open Ad loaded");
                       self->appOpenAd = ad;
                       // IsAdAvailable measures the advert's age from this moment.
                       self->loadTime = Clock::now();
                       self->RegisterEventHandlers(ad);
                     });
}

void AdmobAdManager::RegisterEventHandlers(AdHandle ad) {
  td::Ref<AdmobAdManager> self(this);
  td::ads::FullScreenEvents ev;
  ev.opened = [self] {
    if (!self) return;
    // Dropping the handle on opening stops IsAdAvailable from offering the same advert twice.
    // isShowingAd then blocks further requests until the advert closes.
    self->appOpenAd = {};
    self->isShowingAd = true;
  };
  ev.closed = [self] {
    if (!self) return;
    self->isShowingAd = false;
    self->LoadAppOpenAd();
  };
  // isShowingAd was set before show was called, so it must be cleared here too, or later app-open
  // requests would return at once.
  ev.failed_to_open = [self](const AdError&) {
    if (!self) return;
    self->isShowingAd = false;
    self->appOpenAd = {};
    self->LoadAppOpenAd();
  };
  net(engine()).set_events(ad, std::move(ev));
}

bool AdmobAdManager::IsAdAvailable() const {
  // An advert loaded at 10:00 is available at 13:59 but no longer at 14:00, as the comparison is
  // strict.
  return appOpenAd && Clock::now() - loadTime < kAppOpenShelfLife;
}

void AdmobAdManager::showAdmobAppOpenAd() {
  if (isShowingAd) return;
  if (IsAdAvailable()) {
    // Set before show rather than in the opened event, so a second request in between cannot show
    // the advert again.
    isShowingAd = true;
    net(engine()).show(appOpenAd);
  } else {
    td::log_info("AppOpenAd not ready, loading new one...");
    // The load only prepares for a later request; its callback stores the advert and does not show
    // it.
    LoadAppOpenAd();
  }
}

void AdmobAdManager::ShowOnlyAppOpen() {
  // Needs both the general gate and its own remote switch, as does ShowAppOpenAfterInterstitial
  // with a different switch.
  if (request("ShowOnlyAppOpen", Gate::all_ads_off, sw::kAppOpenAtSplash)) showAdmobAppOpenAd();
}

// Runs from the interstitial's closed handler, so an app-open advert can follow directly if one is
// ready.
void AdmobAdManager::ShowAppOpenAfterInterstitial() {
  if (request("ShowAppOpenAfterInterstitial", Gate::all_ads_off, sw::kAppOpenAfterInterstitial))
    showAdmobAppOpenAd();
}

// --- rewarded video ---

void AdmobAdManager::LoadRewardedAd() {
  if (stopShowingAds || !wantToShowVideoAd) return;
  const std::string& unit = choose_unit(rewardedVideoID, Format::rewarded);
  // The old advert is destroyed before the new request, so at most one rewarded video is held, and
  // none while the load runs.
  if (_rewardedAd) {
    net(engine()).destroy(_rewardedAd);
    _rewardedAd = {};
  }
  td::log_info("Loading the rewarded ad.");
  net(engine()).load(
      Format::rewarded, unit, {},
      [self = td::Ref<AdmobAdManager>(this)](AdHandle ad, const AdError* error,
                                             const std::string& response) {
        if (!self) return;
        if (error) {
          td::log_error("Rewarded ad failed to load an ad with error : " + error->message);
          return;
        }
        td::log_info("Rewarded ad loaded with response : " + response);
        self->_rewardedAd = ad;
        self->RegisterVideoAdEventHandlers(ad);
      });
}

// Closing and failing to open both start the next load, which also destroys the used handle. The
// reward is not granted here but in the callback that showVideoAd passes to show.
void AdmobAdManager::RegisterVideoAdEventHandlers(AdHandle ad) {
  td::Ref<AdmobAdManager> self(this);
  td::ads::FullScreenEvents ev;
  ev.paid = [self](int64_t micros, const std::string& currency) {
    if (!self) return;
    td::log_info("Rewarded ad paid " + std::to_string(micros) + " " + currency + ".");
    self->report_ad_revenue("Ad Paid Revenue: {0} {1}", micros, currency);
  };
  ev.impression = [] { td::log_info("Rewarded ad recorded an impression."); };
  ev.clicked = [] { td::log_info("Rewarded ad was clicked."); };
  ev.opened = [] { td::log_info("Rewarded ad full screen content opened."); };
  ev.closed = [self] {
    if (!self) return;
    self->wentToBackground = false;
    td::log_info("Rewarded ad full screen content closed.");
    self->LoadRewardedAd();
  };
  ev.failed_to_open = [self](const AdError& e) {
    if (!self) return;
    self->wentToBackground = false;
    td::log_error("Rewarded ad failed to open full screen content with error : " + e.message);
    self->LoadRewardedAd();
  };
  net(engine()).set_events(ad, std::move(ev));
}

void AdmobAdManager::ShowRewardedVideoAd() {
  if (!request("ShowRewardedVideoAd", Gate::all_ads_off)) return;
  // The flag is tested after the gate, so the trace holds "requested" even when it is off and
  // nothing starts.
  if (wantToShowVideoAd) start(showVideoAd());
}

td::Seq AdmobAdManager::showVideoAd() {
  if (showLoadingAdsPanel) co_await td::wait_real(kLoadingPanelSeconds);
  if (_rewardedAd && net(engine()).can_show(_rewardedAd)) {
    // The reward comes through this callback and not from the closed event, so a video closed
    // before it is earned grants nothing.
    net(engine()).show(_rewardedAd,
                       [self = td::Ref<AdmobAdManager>(this)](const td::ads::Reward& r) {
                         if (!self) return;
                         self->gotReward();
                         self->rewardGarented();
                         self->rewardedDone = true;
                         td::log_info("Rewarded ad rewarded the user. Type: " + r.type +
                                      ", amount: " + td::ads::amount_text(r.amount) + ".");
                       });
  } else {
    wentToBackground = false;
  }
}

void AdmobAdManager::gotReward() {
  td::log_info("Rewarding User");
}

void AdmobAdManager::failToLoadAd() {
  record("failToLoadAd", "ignored");
}

// --- rewarded interstitial ---

void AdmobAdManager::LoadRewardedInterstitialAd() {
  if (!wantToShowRewardedInterstitialAd) return;
  const std::string& unit = choose_unit(RewardeInterstitialAdID, Format::rewarded_interstitial);
  // Leaves a running load or a showable advert alone. One that is marked loaded but can no longer
  // be shown falls through, is destroyed and is requested again.
  if (isLoadingRewardedINtersitialAd ||
      (isLoadedRewardedIntersitialAd && net(engine()).can_show(_rewardedInterstitialAd)))
    return;
  isLoadedRewardedIntersitialAd = false;
  if (_rewardedInterstitialAd) {
    net(engine()).destroy(_rewardedInterstitialAd);
    _rewardedInterstitialAd = {};
  }
  isLoadingRewardedINtersitialAd = true;
  td::log_info("Loading the rewarded interstitial ad.");
  td::ads::AdRequest req;
  req.keywords.push_back(kRewardedInterstitialKeyword);
  net(engine()).load(
      Format::rewarded_interstitial, unit, req,
      [self = td::Ref<AdmobAdManager>(this)](AdHandle ad, const AdError* error,
                                             const std::string& response) {
        if (!self) return;
        if (error) {
          td::log_error("rewarded interstitial ad failed to load an ad with error : " +
                        error->message);
          // Both flags must be down after a failure, or the guard at the top could refuse the next
          // attempt.
          self->isLoadingRewardedINtersitialAd = false;
          self->isLoadedRewardedIntersitialAd = false;
          return;
        }
        td::log_info("Rewarded interstitial ad loaded with response : " + response);
        self->isLoadingRewardedINtersitialAd = false;
        self->isLoadedRewardedIntersitialAd = true;
        self->_rewardedInterstitialAd = ad;
        self->RegisterRewardedInterstitialHandlers(ad);
      });
}

void AdmobAdManager::RegisterRewardedInterstitialHandlers(AdHandle ad) {
  td::Ref<AdmobAdManager> self(this);
  td::ads::FullScreenEvents ev;
  ev.paid = [self](int64_t micros, const std::string& currency) {
    if (!self) return;
    self->wentToBackground = false;
    td::log_info("Rewarded interstitial ad paid " + std::to_string(micros) + " " + currency + ".");
  };
  ev.impression = [self] {
    if (!self) return;
    // The advert is now on screen, so the game gets back the scale saved by rewardedIntersitial.
    // Clearing froze_time_scale_ then keeps restore_frozen_time_scale from applying it a second
    // time.
    self->engine().set_time_scale(self->currentTimeScale);
    self->froze_time_scale_ = false;
    self->wentToBackground = false;
    td::log_info("Rewarded interstitial ad recorded an impression.");
  };
  ev.clicked = [] { td::log_info("Rewarded interstitial ad was clicked."); };
  ev.opened = [self] {
    if (!self) return;
    self->wentToBackground = false;
    td::log_info("Rewarded interstitial ad full screen content opened.");
  };
  ev.closed = [self] {
    if (!self) return;
    self->wentToBackground = false;
    self->rewardGarented();
    td::log_info("Rewarded interstitial ad full screen content closed.");
    // With the flag down, the next LoadRewardedInterstitialAd passes its guard and replaces the
    // used advert. No load is started here.
    self->isLoadedRewardedIntersitialAd = false;
  };
  ev.failed_to_open = [self](const AdError& e) {
    if (!self) return;
    self->wentToBackground = false;
    self->isLoadingRewardedINtersitialAd = false;
    td::log_error("Rewarded interstitial ad failed to open full screen content with error : " +
                  e.message);
    // No impression can be counted on after a failed opening, so the freeze has to be lifted here.
    self->restore_frozen_time_scale();
  };
  net(engine()).set_events(ad, std::move(ev));
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
  if (stopShowingAds) {
    record("ShowRewardedInterstitialAd", "blocked (adverts stopped)");
    return;
  }
  record("ShowRewardedInterstitialAd", "requested");
  start(rewardedIntersitial());
}

void AdmobAdManager::restore_frozen_time_scale() {
  // A frozen game with no advert on screen would never thaw.
  if (!froze_time_scale_) return;
  // Clearing the flag makes a second call do nothing, so it cannot overwrite a time scale set by
  // other code since.
  froze_time_scale_ = false;
  engine().set_time_scale(currentTimeScale);
}

// Freezes the game behind the loading panel, then shows the advert or schedules another load. The
// thaw comes from the impression event, from a failed opening, or from the branch below when no
// advert is ready.
td::Seq AdmobAdManager::rewardedIntersitial() {
  // Saved before the scale is set to 0, because each later thaw restores this value.
  currentTimeScale = static_cast<float>(engine().time().time_scale);
  if (showLoadingAdsPanel) {
    engine().set_time_scale(0);
    froze_time_scale_ = true;
    // The wait has to run on real time, since game time stands still at scale 0.
    co_await td::wait_real(kLoadingPanelSeconds);
  }
  if (_rewardedInterstitialAd && net(engine()).can_show(_rewardedInterstitialAd)) {
    net(engine()).show(
        _rewardedInterstitialAd, [self = td::Ref<AdmobAdManager>(this)](const td::ads::Reward& r) {
          if (!self) return;
          td::log_info("Rewarded interstitial ad rewarded the user. Type: " + r.type +
                       ", amount: " + td::ads::amount_text(r.amount) + ".");
          self->isLoadedRewardedIntersitialAd = false;
          self->gotReward();
          self->rewardGarented();
        });
  } else {
    wentToBackground = false;
    retryAttemptRewarded += 1;
    restore_frozen_time_scale();
    // The counter is raised first, so attempts 1, 2 and 3 wait 2, 4 and 8 s. From attempt 6 on the
    // exponent is capped and the wait stays at 64 s.
    double delay = std::pow(2.0, std::min(kMaxRetryExponent, retryAttemptRewarded));
    invoke("LoadRewardedInterstitialAd", delay);
  }
}

void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
  // Prefers the rewarded video and turns to the rewarded interstitial only when no video can be
  // shown. A video that is ready but refused by its gate does not fall back to the other kind, and
  // with neither ready nothing is recorded or loaded.
  if (_rewardedAd && net(engine()).can_show(_rewardedAd))
    ShowRewardedVideoAd();
  else if (_rewardedInterstitialAd && net(engine()).can_show(_rewardedInterstitialAd))
    ShowRewardedInterstitialAd();
}

}  // namespace game
