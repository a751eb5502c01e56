#pragma once
// The ad manager: one object in the start scene that lives for the whole run. It holds the
// remote value lists (the remote switches gate every advert placement), takes the advert
// requests of every screen, and serves them on the ad network: consent, loading, showing,
// rewards and banners. At start it also fetches the remote configuration and checks whether a
// newer version of the game is out. Requests return at once; nothing waits on an advert.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/remote_values.h"
#include "platform/ads/ad_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/sequence.h"

namespace game {

// Availability of the services the remote configuration stands on.
enum class DependencyStatus : int32_t { Available = 0, UnavailableOther = 1 };

class AdmobAdManager : public td::Behaviour {
  TD_BEHAVIOUR(AdmobAdManager)
 public:
  using Clock = std::chrono::system_clock;

  AdmobAdManager();

  // The first manager created. A handle, so it reads as null once that manager is gone.
  static td::Ref<AdmobAdManager>& instance(td::Engine& engine);

  // --- scene settings ---
  td::Ref<td::GameObject> updatePanel;
  bool ShowTestAds = false;
  // The show sequences first wait 2 s of real time while the caller's loading panel shows.
  bool showLoadingAdsPanel = false;
  bool stopShowingAds = false;
  std::string interstitialAdID;  // empty: the network's test unit
  std::string RewardeInterstitialAdID;
  bool wantToShowRewardedInterstitialAd = true;
  std::string rewardedVideoID;
  bool wantToShowVideoAd = true;
  std::string appOpenAdID;
  bool showAppOpenAd = true;
  std::vector<std::string> admobBannerIds;  // banner units, used in turn
  std::string FCM_testTopicId;              // kept for the scene; unused
  bool sendPlayAdLogEvent = false;          // kept for the scene; unused
  bool isLowEndDevice = false;              // kept for the scene; unused

  // The remote value lists. Written by the remote configuration's worker at start-up: read them
  // through the accessors below (or under lists_lock()) rather than directly.
  std::vector<FloatValues> _FloatValues;
  std::vector<StringValues> _StringValues;
  std::vector<BoleanValues> _BoleanValues;
  // Raised when a rewarded video pays out; only callers clear it.
  bool rewardedDone = false;

  // --- advert state ---
  td::ads::AdHandle _interstitialAd, appOpenAd, _rewardedAd, _rewardedInterstitialAd;
  bool isLoadingIntersitialAd = false;
  bool isShowingAd = false;  // an app-open advert is on screen
  bool wentToBackground = false;
  bool isLoadingRewardedINtersitialAd = false;
  bool isLoadedRewardedIntersitialAd = false;
  int32_t retryAttemptRewarded = 0;
  float currentTimeScale = 1;
  Clock::time_point loadTime{};  // when the app-open advert loaded

  // --- banner slots ---
  td::ads::BannerHandle bannerViewTopLeft, bannerViewTopRight, bannerViewRectangleBottomLeft,
      bannerViewRectangleBottomRight, bannerViewFullAdaptiveTop, bannerViewCustomWidthAdaptiveTop,
      bannerViewSmartTop;
  bool bannerViewTopLeftLoaded = false, bannerViewTopRightLoaded = false,
       bannerViewRectangleBottomLeftLoaded = false, bannerViewRectangleBottomRightLoaded = false,
       bannerViewCustomWidthAdaptiveTopLoaded = false, bannerViewSmartTopLoaded = false;
  bool bannerViewRectangleBottomLeftShowing = false, bannerViewRectangleBottomRightShowing = false,
       bannerViewCustomWidthAdaptiveTopShowing = false, bannerViewSmartTopShowing = false,
       bannerViewTopLeftShowing = false, bannerViewTopRightShowing = false;
  bool bannerViewFullAdaptiveTopLoaded = false, bannerViewFullAdaptiveTopShowing = false;
  int32_t bannerInc = 0;

  // Local time at which an ad manager was last constructed, and the seconds since.
  static Clock::time_point& m_StartTime(td::Engine& engine);
  static float realtimeSinceStartup(td::Engine& engine);

  void fields(td::Fields& f) override;
  void awake() override;
  void start() override;
  void on_destroy() override;
  void on_application_pause(bool paused) override;

  // --- requests of the other screens ---
  void ShowAdmobInterstitialAd();
  void ShowRewardedVideoAd();
  void failToLoadAd();
  void ShowOnlyAppOpen();
  void ShowAppOpenAfterInterstitial();
  void ShowAdMobBannerTopLeft();
  void ShowAdMobBannerTopRight();
  void ShowAdmobAdpativeBannerTop();
  void ShowAdMobRectangleBannerBottomLeft();
  void HideAdmobBottomLeftBanner();

  // --- the other public operations ---
  void ShowRewardedInterstitialAd();
  void Show_RewardedVideoAd_RewardedIntersitialAd();
  void showAdmobAppOpenAd();
  bool IsAdAvailable() const;
  void LoadInterstitialAd();
  void LoadAppOpenAd();
  void LoadRewardedInterstitialAd();
  void LoadRewardedAd();
  td::ads::AdHandle GetRewardedAd() const { return _rewardedAd; }
  void ShowAdMobRectangleBannerBottomRight();
  void ShowAdmobAdpativeBannerTopCustomWidth();
  void ShowAdmobSmartBannerTop();
  void HideAdmobTopLeftBanner();
  void HideAdmobTopRightBanner();
  void HideAdmobBottomRightBanner();
  void HideAdmobTopBanner();
  void HideAllAdmobBanners();

  // --- remote configuration, update check, analytics ---
  void FireBaseInitilization();
  void FetchDataAsync();
  void get_FB_Data();
  void update_btn();
  void Skip();
  void LogEvent(const std::string& name);
  void rewardGarented();
  DependencyStatus dependencyStatus() const { return dependency_status_.load(); }
  bool analyticsReady() const { return analytics_ready_.load(); }
  // Set by the start-up chain, on the remote configuration's worker.
  void set_dependency_status(DependencyStatus s) { dependency_status_.store(s); }
  void set_analytics_ready() { analytics_ready_.store(true); }
  // The version check, on the main thread once the fetched values are in force.
  void check_version_now();

  // The `value` of an entry; an index outside the list logs an error and reads as the
  // kind's zero.
  bool getRemoteValueBool(int32_t index) const;
  float getRemoteValueFloat(int32_t index) const;
  std::string getRemoteValueString(int32_t index) const;
  std::unique_lock<std::mutex> lists_lock() const { return std::unique_lock(lists_->mutex); }

  void SetRewardedDone(bool value) { rewardedDone = value; }
  bool IsRewardedDone() const { return rewardedDone; }

  // What the start-up chain of the remote configuration shares with the worker thread: the
  // lists' lock, and the manager while it lives.
  struct Lists {
    std::mutex mutex;
    AdmobAdManager* owner = nullptr;
  };

 private:
  enum class Gate { none, all_ads_off };
  // Checks switch 0 (when gated), then `also_needs` (a switch that must be on, or -1), and
  // records what became of the request. False when it was refused.
  bool request(const char* op, Gate gate, int32_t also_needs = -1);
  void record(const char* op, std::string_view result);
  bool all_ads_off() const;
  bool switch_on(int32_t index) const;

  // Consent and start-up of the network.
  void OnConsentInfoUpdated(const td::ads::AdError* error);
  void OnInitializationComp();
  void CheckForAdIds();
  // The format's unit field, replaced by the test unit when empty or with ShowTestAds.
  const std::string& choose_unit(std::string& field, td::ads::Format format);

  // Full-screen adverts.
  void RegisterReloadHandler(td::ads::AdHandle ad);
  void RegisterEventHandlers(td::ads::AdHandle ad);
  void RegisterRewardedInterstitialHandlers(td::ads::AdHandle ad);
  void RegisterVideoAdEventHandlers(td::ads::AdHandle ad);
  void adClosed() { wentToBackground = false; }
  void gotReward();
  td::Seq showInstersitialAd();
  td::Seq rewardedIntersitial();
  td::Seq showVideoAd();
  // The time scale rewardedIntersitial froze, put back when no impression comes to do it.
  void restore_frozen_time_scale();
  bool froze_time_scale_ = false;

  // Banners.
  struct Slot;
  static const Slot& slot(int index);
  td::ads::BannerHandle ShowAdmobBanner(td::ads::BannerHandle existing, td::ads::BannerSize size,
                                        td::ads::Position position);
  td::ads::BannerHandle ShowAdmobBannerCollapsible(td::ads::BannerHandle existing,
                                                   td::ads::BannerSize size,
                                                   td::ads::Position position);
  td::ads::BannerHandle create_banner(td::ads::BannerHandle existing, td::ads::BannerSize size,
                                      td::ads::Position position,
                                      const td::ads::AdRequest& request);
  void ListenToAdEvents(td::ads::BannerHandle _view, const td::ads::AdRequest& request);
  void ChangeBannerBools(td::ads::BannerHandle _view, bool state);
  void HideAdMobBanner(td::ads::BannerHandle view);
  void show_slot(int index);
  void hide_slot(int index);

  // Remote configuration.
  td::Seq ShowUpdatePanel();
  td::Seq open_store_page();
  void report_ad_revenue(const char* line_format, int64_t micros, const std::string& currency);

  std::shared_ptr<Lists> lists_;
  std::atomic<DependencyStatus> dependency_status_{DependencyStatus::UnavailableOther};
  std::atomic<bool> analytics_ready_{false};
};

}  // namespace game
