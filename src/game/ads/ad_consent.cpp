// Consent and the network's start-up: nothing is loaded before the player has had their say.
#include "game/ads/admob_ad_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"

namespace game {

void AdmobAdManager::OnConsentInfoUpdated(const td::ads::AdError* error) {
  if (error) {
    td::log_error(error->message);
    return;
  }
  td::ads::network(engine()).load_and_show_consent_form_if_required(
      [self = td::Ref<AdmobAdManager>(this)](const td::ads::AdError* form_error) {
        if (!self) return;
        auto& network = td::ads::network(self->engine());
        if (form_error || !network.can_request_ads()) return;
        // The simulated network delivers every event on the main thread already.
        network.initialize([self] {
          if (self) self->OnInitializationComp();
        });
      });
}

void AdmobAdManager::OnInitializationComp() {
  CheckForAdIds();
  LoadInterstitialAd();
  LoadAppOpenAd();
  LoadRewardedInterstitialAd();
  LoadRewardedAd();
}

void AdmobAdManager::CheckForAdIds() {
  if (!admobBannerIds.empty() && admobBannerIds[0].empty())
    admobBannerIds[0] = td::ads::test_unit(td::ads::Format::banner);
}

}  // namespace game
