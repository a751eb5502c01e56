#pragma once
// The advert requests the menu screens make around their loading panels.
#include <cstdint>

namespace td {
class Engine;
}

namespace game {

class AdmobAdManager;

namespace menu_ads {

// The run's ad manager; its absence ends the calling step like any unset field.
AdmobAdManager& manager(td::Engine& engine);
// An interstitial when remote switch `index` is on.
void interstitial_if(td::Engine& engine, int32_t index);
// The bottom-left rectangle banner when its remote switch is on.
void bottom_left_banner_if_allowed(td::Engine& engine);

}  // namespace menu_ads
}  // namespace game
