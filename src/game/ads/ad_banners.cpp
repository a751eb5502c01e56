// The seven banner slots: creation with the units used in turn, show and hide per slot.
#include "game/ads/admob_ad_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"

namespace game {

using td::ads::BannerHandle;
using td::ads::BannerSize;
using td::ads::Position;

namespace {
// Width asked of the custom-width adaptive banner, dp.
constexpr int kCustomAdaptiveWidth = 500;

// The values index the rows of the table in slot(), so the two must keep the same order.
// kSlotCount must stay last, as it sizes the table and bounds the search in ChangeBannerBools.
enum SlotIndex {
  kTopLeft,
  kTopRight,
  kRectangleBottomLeft,
  kRectangleBottomRight,
  kFullAdaptiveTop,
  kCustomWidthAdaptiveTop,
  kSmartTop,
  kSlotCount
};
}  // namespace

// Describes one banner slot by pointers to the manager's members, so the shared code can read and
// write the right handle and flags through this->*.
struct AdmobAdManager::Slot {
  BannerHandle AdmobAdManager::*handle;
  bool AdmobAdManager::*loaded;
  bool AdmobAdManager::*showing;
  BannerSize size;
  Position position;
  // True sends the show call through the all-adverts-off gate; false only records the request in
  // the trace.
  bool refused_when_all_off;
  const char* show_op;
  const char* shown_log;  // null: nothing logged
};

const AdmobAdManager::Slot& AdmobAdManager::slot(int index) {
  using M = AdmobAdManager;
  // Built once, on the first call, and shared afterwards. The index is not range-checked, so pass
  // SlotIndex values below kSlotCount.
  static const Slot table[kSlotCount] = {
      {&M::bannerViewTopLeft, &M::bannerViewTopLeftLoaded, &M::bannerViewTopLeftShowing,
       BannerSize::standard(), Position::top_left, true, "ShowAdMobBannerTopLeft", "TopLeftShow"},
      {&M::bannerViewTopRight, &M::bannerViewTopRightLoaded, &M::bannerViewTopRightShowing,
       BannerSize::standard(), Position::top_right, true, "ShowAdMobBannerTopRight",
       "TopRightShow"},
      {&M::bannerViewRectangleBottomLeft, &M::bannerViewRectangleBottomLeftLoaded,
       &M::bannerViewRectangleBottomLeftShowing, BannerSize::medium_rectangle(),
       Position::bottom_left, true, "ShowAdMobRectangleBannerBottomLeft", nullptr},
      {&M::bannerViewRectangleBottomRight, &M::bannerViewRectangleBottomRightLoaded,
       &M::bannerViewRectangleBottomRightShowing, BannerSize::medium_rectangle(),
       Position::bottom_right, false, "ShowAdMobRectangleBannerBottomRight", nullptr},
      {&M::bannerViewFullAdaptiveTop, &M::bannerViewFullAdaptiveTopLoaded,
       &M::bannerViewFullAdaptiveTopShowing, BannerSize::adaptive(), Position::top, true,
       "ShowAdmobAdpativeBannerTop", "TopAdpShow"},
      {&M::bannerViewCustomWidthAdaptiveTop, &M::bannerViewCustomWidthAdaptiveTopLoaded,
       &M::bannerViewCustomWidthAdaptiveTopShowing, BannerSize::adaptive(kCustomAdaptiveWidth),
       Position::top, false, "ShowAdmobAdpativeBannerTopCustomWidth", nullptr},
      {&M::bannerViewSmartTop, &M::bannerViewSmartTopLoaded, &M::bannerViewSmartTopShowing,
       BannerSize::smart(), Position::top, false, "ShowAdmobSmartBannerTop", nullptr},
  };
  return table[index];
}

// Replaces a slot's banner: destroys the old view, picks a unit, creates the new view and starts
// its load. The caller must store the returned handle in the slot's field, because
// ChangeBannerBools finds the slot by comparing handles.
BannerHandle AdmobAdManager::create_banner(BannerHandle existing, BannerSize size,
                                           Position position, const td::ads::AdRequest& request) {
  auto& network = td::ads::network(engine());
  if (existing) network.destroy_banner(existing);
  std::string unit = td::ads::test_unit(td::ads::Format::banner);
  // The test unit stands in when test adverts are on, when the index is outside the list, or when
  // the listed unit is empty.
  if (!ShowTestAds) {
    size_t i = static_cast<size_t>(bannerInc);
    if (bannerInc >= 0 && i < admobBannerIds.size() && !admobBannerIds[i].empty())
      unit = admobBannerIds[i];
  }
  // Every creation moves on, so the listed units take turns across all slots.
  bannerInc += 1;
  // With three units the index runs 0, 1, 2, 0. With an empty list it goes straight back to 0.
  if (bannerInc >= static_cast<int32_t>(admobBannerIds.size())) bannerInc = 0;
  BannerHandle view = network.create_banner(unit, size, position);
  ListenToAdEvents(view, request);
  return view;
}

BannerHandle AdmobAdManager::ShowAdmobBanner(BannerHandle existing, BannerSize size,
                                             Position position) {
  return create_banner(existing, size, position, {});
}

BannerHandle AdmobAdManager::ShowAdmobBannerCollapsible(BannerHandle existing, BannerSize size,
                                                        Position position) {
  td::ads::AdRequest request;
  // Only the plain top and bottom positions get the extra; a corner position loads as an ordinary
  // banner.
  if (position == Position::top) request.extras["collapsible"] = "top";
  if (position == Position::bottom) request.extras["collapsible"] = "bottom";
  return create_banner(existing, size, position, request);
}

void AdmobAdManager::ListenToAdEvents(BannerHandle _view, const td::ads::AdRequest& request) {
  // The load may finish later, so both callbacks hold a Ref and test it before touching the
  // manager.
  td::Ref<AdmobAdManager> self(this);
  td::ads::network(engine()).load_banner(
      _view, request,
      [self, _view] {
        if (self) self->ChangeBannerBools(_view, true);
      },
      [self, _view](const td::ads::AdError&) {
        if (self) self->ChangeBannerBools(_view, false);
      });
}

// The load result sets both flags together, so a banner that has loaded also counts as showing. A
// handle that matches no slot, such as one replaced since its load began, changes nothing.
void AdmobAdManager::ChangeBannerBools(BannerHandle _view, bool state) {
  for (int i = 0; i < kSlotCount; ++i) {
    const Slot& s = slot(i);
    if (this->*s.handle == _view) {
      this->*s.loaded = state;
      this->*s.showing = state;
      return;
    }
  }
}

void AdmobAdManager::HideAdMobBanner(BannerHandle view) {
  if (view) td::ads::network(engine()).hide_banner(view);
}

// Shows a slot, creating its banner if none has loaded. The creating call returns straight after
// starting the load, and ChangeBannerBools sets the flags when the result arrives. Once loaded,
// later calls reuse the same view.
void AdmobAdManager::show_slot(int index) {
  const Slot& s = slot(index);
  if (s.refused_when_all_off) {
    if (!request(s.show_op, Gate::all_ads_off)) return;
  } else {
    record(s.show_op, "requested");
  }
  if (!(this->*s.loaded)) {
    this->*s.handle = ShowAdmobBanner(this->*s.handle, s.size, s.position);
    return;
  }
  if (!(this->*s.handle)) return;
  td::ads::network(engine()).show_banner(this->*s.handle);
  this->*s.showing = true;
  // The adaptive banner takes the top of the screen, so the two top corner banners give way to it.
  // Their handles and loaded flags stay, so show_slot can bring them back without a new load.
  if (index == kFullAdaptiveTop) {
    HideAdMobBanner(bannerViewTopLeft);
    HideAdMobBanner(bannerViewTopRight);
    bannerViewTopLeftShowing = false;
    bannerViewTopRightShowing = false;
  }
  if (s.shown_log) td::log_info(s.shown_log);
}

// Hides without destroying: the loaded flag is left alone, so the next show_slot needs no new
// load. For a slot that was never created only the showing flag is cleared.
void AdmobAdManager::hide_slot(int index) {
  const Slot& s = slot(index);
  HideAdMobBanner(this->*s.handle);
  this->*s.showing = false;
}

void AdmobAdManager::ShowAdMobBannerTopLeft() {
  show_slot(kTopLeft);
}
void AdmobAdManager::ShowAdMobBannerTopRight() {
  show_slot(kTopRight);
}
void AdmobAdManager::ShowAdMobRectangleBannerBottomLeft() {
  show_slot(kRectangleBottomLeft);
}
void AdmobAdManager::ShowAdMobRectangleBannerBottomRight() {
  show_slot(kRectangleBottomRight);
}
void AdmobAdManager::ShowAdmobAdpativeBannerTop() {
  show_slot(kFullAdaptiveTop);
}
void AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth() {
  show_slot(kCustomWidthAdaptiveTop);
}
void AdmobAdManager::ShowAdmobSmartBannerTop() {
  show_slot(kSmartTop);
}

void AdmobAdManager::HideAdmobTopLeftBanner() {
  hide_slot(kTopLeft);
}
void AdmobAdManager::HideAdmobTopRightBanner() {
  hide_slot(kTopRight);
}
void AdmobAdManager::HideAdmobBottomRightBanner() {
  hide_slot(kRectangleBottomRight);
}

// Hiding is never refused.
void AdmobAdManager::HideAdmobBottomLeftBanner() {
  record("HideAdmobBottomLeftBanner", "requested");
  hide_slot(kRectangleBottomLeft);
}

void AdmobAdManager::HideAdmobTopBanner() {
  // These three slots share the same top position, so one call clears them together.
  for (int i : {kFullAdaptiveTop, kCustomWidthAdaptiveTop, kSmartTop}) hide_slot(i);
}

void AdmobAdManager::HideAllAdmobBanners() {
  // The bottom-right rectangle stays.
  HideAdmobTopBanner();
  // Going through hide_slot directly keeps the trace entry that HideAdmobBottomLeftBanner writes
  // out of this path.
  for (int i : {kRectangleBottomLeft, kTopLeft, kTopRight}) hide_slot(i);
}

}  // namespace game
