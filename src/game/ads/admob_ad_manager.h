#pragma once
// The ad manager: one object in the start scene that lives for the whole run. It holds the
// remote value lists (the remote switches gate every advert placement) and takes the advert
// requests of every screen. Requests return at once; nothing waits on an advert.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/remote_values.h"
#include "platform/core/behaviour.h"

namespace game {

class AdmobAdManager : public td::Behaviour {
  TD_BEHAVIOUR(AdmobAdManager)
 public:
  // The first manager created. A handle, so it reads as null once that manager is gone.
  static td::Ref<AdmobAdManager>& instance(td::Engine& engine);

  std::vector<FloatValues> _FloatValues;
  std::vector<StringValues> _StringValues;
  std::vector<BoleanValues> _BoleanValues;
  // Raised when a rewarded video pays out; only callers clear it.
  bool rewardedDone = false;

  void fields(td::Fields& f) override;
  void awake() override;

  // Advert requests.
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

  // The `value` of an entry; an index outside the list logs an error and reads as the
  // kind's zero.
  bool getRemoteValueBool(int32_t index) const;
  float getRemoteValueFloat(int32_t index) const;
  std::string getRemoteValueString(int32_t index) const;

  void SetRewardedDone(bool value) { rewardedDone = value; }
  bool IsRewardedDone() const { return rewardedDone; }

 private:
  enum class Gate { none, all_ads_off };
  // Checks switch 0 (when gated), then `also_needs` (a switch that must be on, or -1), and
  // records what became of the request.
  void request(const char* op, Gate gate, int32_t also_needs = -1);
  void record(const char* op, std::string_view result);
};

}  // namespace game
