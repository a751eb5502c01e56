#pragma once
// Remote switches: entry k of the ad manager's _BoleanValues. The indices with a fixed reader
// are named here; the rest are handed to buttons as their argument in the scene.
#include <cstdint>

namespace td {
class Engine;
}

namespace game::remote_switch {

inline constexpr int32_t kAllAdsOff = 0;
inline constexpr int32_t kAppOpenAtSplash = 1;
inline constexpr int32_t kAppOpenAfterInterstitial = 2;
inline constexpr int32_t kRewardedVideo = 3;
inline constexpr int32_t kPolicyAdaptiveTopBanner = 4;
inline constexpr int32_t kPolicySmallBanners = 5;
inline constexpr int32_t kBottomLeftRectangle = 6;
inline constexpr int32_t kPolicyAcceptedInterstitial = 7;
inline constexpr int32_t kLevelChosenInterstitial = 13;
inline constexpr int32_t kPauseInterstitial = 14;
inline constexpr int32_t kLevelCompleteInterstitial = 17;
inline constexpr int32_t kNextLevelInterstitial = 19;
inline constexpr int32_t kLevelFailInterstitial = 21;
inline constexpr int32_t kMenuOpensProfile = 24;
inline constexpr int32_t kProfileSavedInterstitial = 27;

// The fixed readers reach up to entry 27.
inline constexpr int32_t kMinimumCount = 28;

// Switch `index` of the live ad manager. Like any missing reference, no manager or too short a
// list throws, which ends the calling handler at that step.
bool on(td::Engine& engine, int32_t index);

// How the game prints a switch in its log lines.
inline const char* text(bool value) {
  return value ? "True" : "False";
}

}  // namespace game::remote_switch
