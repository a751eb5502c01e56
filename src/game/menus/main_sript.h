#pragma once
// The main menu's controller. At scene start it shows the cash, opens the profile editor or
// (coming back from a level) the main panel, applies the saved control scheme and volumes.
// Its handlers switch panels, change the scheme and volumes, rate the game, show adverts
// between panels and quit.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace td {
class AudioSource;
class Slider;
class Text;
}  // namespace td

namespace game {

class MainSript : public td::Behaviour {
  TD_BEHAVIOUR(MainSript)
 public:
  // Panels_ by position; the others are opened by Slect_Btns.
  static constexpr int kMainPanel = 0;
  static constexpr int kProfilePanel = 6;
  static constexpr int kLoadingPanel = 7;
  // Cars_Garag entries hidden together.
  static constexpr int kGarageCars = 4;
  // "Prof" holds this while the player comes home from a level.
  static constexpr int32_t kComingHome = 33;

  std::vector<td::Ref<td::GameObject>> Panels_;         // at least 8
  std::vector<td::Ref<td::GameObject>> Control_images;  // wheel, buttons, tilt
  std::vector<td::Ref<td::GameObject>> Cars_Garag;      // at least 4
  td::Ref<td::Slider> musicSlider, soundSlider;
  td::Ref<td::AudioSource> musicSource, clickSource;
  td::Ref<td::Text> Coins_Text;
  td::Ref<td::GameObject> Garage_DataALL;

  void fields(td::Fields& f) override;
  void on_enable() override;

  void controller_Chek();
  void cntrol_On_Ad();
  void hide_control_images();  // "_Hide" in scenes
  void Chek_Status();
  void SetMusicVolume(float value);
  void SetSoundVolume(float value);

  // Buttons.
  void Sterring();
  void Button();
  void Tilt();
  void Slect_Btns(int32_t P);
  void Prof_Edit_Fun();
  void Profile_Save();
  void ShowInterstitial(int32_t adIndex);
  void Hide_CarsGarg();
  void AD_Retangel();
  void AD_hideRect();
  void Click_Play();
  void RateUs();
  void Open_Link(const std::string& link);
  void Yess();

 private:
  void scene_start();
  // Saves the scheme, sets the kit and highlights its picture.
  void choose_scheme(int32_t scheme);
  td::GameObject& panel(int i) const;

  td::Seq Delay_Proof();
  td::Seq HandleInterstitial(int32_t adIndex);

  bool started_ = false;
};

}  // namespace game
