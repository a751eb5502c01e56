#pragma once
// Scenes loaded by name.
#include <string_view>

namespace game::scene {

inline constexpr std::string_view kSplash = "Splash_1";
inline constexpr std::string_view kPrivacyPolicy = "PP";
inline constexpr std::string_view kMain = "Main";
inline constexpr std::string_view kGamePlay = "GM_PLay";

}  // namespace game::scene
