/*
 * Scene start, the button handlers and two timed sequences work on one panel list and one set of
 * saved preferences. Scene start settles the panels first, then applies the control scheme and
 * volumes read from the store. Later changes of scheme or volume go to the live object and to the
 * store, so the next scene start finds them. The sequences cover the menu with the loading panel,
 * request adverts through menu_ads and then take the panel away.
 */
#include "game/menus/main_sript.h"

#include "game/ads/admob_ad_manager.h"
#include "game/ads/remote_switches.h"
#include "game/flow/level_checks.h"
#include "game/menus/control_scheme.h"
#include "game/menus/menu_ads.h"
#include "game/menus/object_lists.h"
#include "game/menus/prefs_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/store_page.h"
#include "platform/store/store_service.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace game {

namespace sw = remote_switch;

void MainSript::fields(td::Fields& f) {
  f("Panels_", Panels_);
  f("Control_images", Control_images);
  f("Cars_Garag", Cars_Garag);
  f("musicSlider", musicSlider);
  f("soundSlider", soundSlider);
  f("musicSource", musicSource);
  f("clickSource", clickSource);
  f("Coins_Text", Coins_Text);
  f("Garage_DataALL", Garage_DataALL);

  f.on("controller_Chek", this, &MainSript::controller_Chek);
  f.on("cntrol_On_Ad", this, &MainSript::cntrol_On_Ad);
  f.on("_Hide", this, &MainSript::hide_control_images);
  f.on("Chek_Status", this, &MainSript::Chek_Status);
  f.on("SetMusicVolume", this, &MainSript::SetMusicVolume);
  f.on("SetSoundVolume", this, &MainSript::SetSoundVolume);
  f.on("Sterring", this, &MainSript::Sterring);
  f.on("Button", this, &MainSript::Button);
  f.on("Tilt", this, &MainSript::Tilt);
  f.on("Slect_Btns", this, &MainSript::Slect_Btns);
  f.on("Prof_Edit_Fun", this, &MainSript::Prof_Edit_Fun);
  f.on("Profile_Save", this, &MainSript::Profile_Save);
  f.on("ShowInterstitial", this, &MainSript::ShowInterstitial);
  f.on("Hide_CarsGarg", this, &MainSript::Hide_CarsGarg);
  f.on("AD_Retangel", this, &MainSript::AD_Retangel);
  f.on("AD_hideRect", this, &MainSript::AD_hideRect);
  f.on("Click_Play", this, &MainSript::Click_Play);
  f.on("RateUs", this, &MainSript::RateUs);
  f.on("Open_Link", this, &MainSript::Open_Link);
  f.on("Yess", this, &MainSript::Yess);
}

void MainSript::on_enable() {
  // Without this, enabling the object again would force the start panels over the one the player
  // has open.
  if (started_) return;
  started_ = true;  // once per scene, even when a step fails
  scene_start();
}

void MainSript::scene_start() {
  td::Store& store = td::store(engine());
  const bool opens_profile = sw::on(engine(), sw::kMenuOpensProfile);
  td::log_info(std::string("Profile______") + sw::text(opens_profile));
  checks::get(Coins_Text, "Coins_Text").text = std::to_string(prefs::total_cash().get(store));
  // With the switch off, the panels stay as the scene sets them.
  if (opens_profile) {
    panel(kProfilePanel).set_active(true);
    panel(kMainPanel).set_active(false);
  }
  // After the profile step: coming home from a level always lands on the main panel.
  if (prefs::prof().get(store) == kComingHome) {
    panel(kMainPanel).set_active(true);
    panel(kProfilePanel).set_active(false);
    checks::get(Garage_DataALL, "Garage_DataALL").set_active(true);
    // Cleared once used, so the next start that does not follow a level obeys the remote switch
    // again.
    prefs::prof().set(store, 0);
  }
  controller_Chek();
  Chek_Status();
  // Takes down a banner that an earlier screen may have left showing.
  menu_ads::manager(engine()).HideAdmobBottomLeftBanner();
}

td::GameObject& MainSript::panel(int i) const {
  return checks::get(Panels_, i, "Panels_");
}

// Sends the saved scheme to the mobile controls and leaves the pictures alone. An absent key reads
// as 0, the wheel.
void MainSript::cntrol_On_Ad() {
  td::set_mobile_control_mode(engine(),
                              control_mode_for(prefs::control_img().get(td::store(engine()))));
}

void MainSript::hide_control_images() {
  for (int i = 0; i < 3; ++i) checks::get(Control_images, i, "Control_images").set_active(false);
}

// The stored value is also the position of the picture to highlight.
void MainSript::controller_Chek() {
  // The mode is applied before the pictures are touched, so an unset picture cannot keep the saved
  // scheme from taking effect.
  cntrol_On_Ad();
  hide_control_images();
  const int32_t scheme = prefs::control_img().get(td::store(engine()));
  checks::get(Control_images, scheme, "Control_images").set_active(true);
}

// The sliders are set before their handlers are added, so opening the menu writes nothing.
void MainSript::Chek_Status() {
  td::Store& store = td::store(engine());
  const float music = prefs::music_volume().get(store);
  const float sound = prefs::sound_volume().get(store);
  td::Slider& music_slider = checks::get(musicSlider, "musicSlider");
  // Both sliders are looked up before either is moved, so an unset one ends the step with nothing
  // changed.
  td::Slider& sound_slider = checks::get(soundSlider, "soundSlider");
  music_slider.set_value(music);
  sound_slider.set_value(sound);
  checks::get(musicSource, "musicSource").set_volume(music);
  checks::get(clickSource, "clickSource").set_volume(sound);
  music_slider.value_changed.add(this, [this](float v) { SetMusicVolume(v); });
  sound_slider.value_changed.add(this, [this](float v) { SetSoundVolume(v); });
}

// The source comes first: if it is unset, the step ends before the new volume is saved.
void MainSript::SetMusicVolume(float value) {
  checks::get(musicSource, "musicSource").set_volume(value);
  prefs::music_volume().set(td::store(engine()), value);
}

// Of the two sources held here, only clickSource follows the sound volume. The order is the same
// as for music.
void MainSript::SetSoundVolume(float value) {
  checks::get(clickSource, "clickSource").set_volume(value);
  prefs::sound_volume().set(td::store(engine()), value);
}

void MainSript::choose_scheme(int32_t scheme) {
  td::set_mobile_control_mode(engine(), control_mode_for(scheme));
  // Must be saved before controller_Chek, which reads the scheme back from the store. Choosing 2
  // while 0 is still stored would otherwise set the mode and the picture back to 0.
  prefs::control_img().set(td::store(engine()), scheme);
  controller_Chek();
}

void MainSript::Sterring() {
  choose_scheme(0);
}
void MainSript::Button() {
  choose_scheme(1);
}
void MainSript::Tilt() {
  choose_scheme(2);
}

// P is a position in Panels_: 6 leaves only the profile editor showing, with the loading panel
// hidden too. Garage_DataALL is not part of the list and keeps its state.
void MainSript::Slect_Btns(int32_t P) {
  Click_Play();
  show_only(Panels_, P, "Panels_");
}

// The garage objects stay hidden while the editor is open; Delay_Proof brings them back together
// with the main panel.
void MainSript::Prof_Edit_Fun() {
  panel(kProfilePanel).set_active(true);
  panel(kMainPanel).set_active(false);
  checks::get(Garage_DataALL, "Garage_DataALL").set_active(false);
}

// No name is written here, because ProfileManger stores the fields on each of its updates. This
// only starts the way back to the main panel.
void MainSript::Profile_Save() {
  panel(kProfilePanel).set_active(false);
  panel(kLoadingPanel).set_active(true);
  start(Delay_Proof());
}

// Takes about 3.5 seconds: the banner is requested at once, the interstitial after 1.5 and the
// main panel returns 2 later.
td::Seq MainSript::Delay_Proof() {
  menu_ads::bottom_left_banner_if_allowed(engine());
  co_await td::wait(1.5);
  menu_ads::interstitial_if(engine(), sw::kProfileSavedInterstitial);
  co_await td::wait(2);
  panel(kLoadingPanel).set_active(false);
  panel(kMainPanel).set_active(true);
  checks::get(Garage_DataALL, "Garage_DataALL").set_active(true);
  // Requested even when the remote switch kept the banner from being shown.
  menu_ads::manager(engine()).HideAdmobBottomLeftBanner();
}

// adIndex is the number of a remote switch, not of an advert: it ends up in remote_switch::on,
// which decides whether the interstitial is requested.
void MainSript::ShowInterstitial(int32_t adIndex) {
  panel(kLoadingPanel).set_active(true);
  start(HandleInterstitial(adIndex));
}

td::Seq MainSript::HandleInterstitial(int32_t adIndex) {
  menu_ads::bottom_left_banner_if_allowed(engine());
  co_await td::wait(1.5);
  menu_ads::interstitial_if(engine(), adIndex);
  engine().set_time_scale(1);  // whether or not an advert was shown
  co_await td::wait(2);
  // Only the loading panel is hidden, so the player returns to whichever panel was active beneath
  // it.
  panel(kLoadingPanel).set_active(false);
  menu_ads::manager(engine()).HideAdmobBottomLeftBanner();
}

void MainSript::Hide_CarsGarg() {
  // Entries past the first four are not touched.
  for (int i = 0; i < kGarageCars; ++i) checks::get(Cars_Garag, i, "Cars_Garag").set_active(false);
}

void MainSript::AD_Retangel() {
  menu_ads::manager(engine()).ShowAdMobRectangleBannerBottomLeft();
}

// The loading sequences show the same rectangle banner, so this takes theirs down as well.
void MainSript::AD_hideRect() {
  menu_ads::manager(engine()).HideAdmobBottomLeftBanner();
}

void MainSript::Click_Play() {
  checks::get(clickSource, "clickSource").play();
}

void MainSript::RateUs() {
  td::open_store_details(td::device(engine()));
}

// The device opens web addresses only, without a shell: the address comes from scene data.
void MainSript::Open_Link(const std::string& link) {
  td::device(engine()).open_url(link);
}

// Every write is already on disk; the store closes with the engine.
void MainSript::Yess() {
  td::device(engine()).quit();
}

}  // namespace game
