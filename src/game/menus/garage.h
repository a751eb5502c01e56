#pragma once
// The garage: the player browses the vehicles one at a time, buys one with cash or owns it by
// watching two rewarded adverts, and the vehicle shown becomes the one driven in the levels.
// Work is split: garage.cpp (opening, browsing, buying), garage_adverts.cpp (the two advert
// sequences), garage_specs.cpp (the decorative spec bars).
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/core/behaviour.h"

namespace td {
class Animator;
class Button;
class Image;
class Text;
}  // namespace td

namespace game {

class Garage : public td::Behaviour {
  TD_BEHAVIOUR(Garage)
 public:
  // Panel by position.
  static constexpr int kNotEnoughCash = 0;
  static constexpr int kUnlocked = 1;
  static constexpr int kLoading = 2;
  // Animator parameter that plays a vehicle's leave animation.
  static constexpr const char* kLeaveParameter = "two";
  // Game seconds of a vehicle change: the new one shows, the buttons unlock, the old one hides.
  static constexpr double kArriveAfter = 1, kUnlockAfter = 1, kHideAfter = 2;
  // Performance bars aim somewhere in this range of fill.
  static constexpr float kBarLow = 0.2f, kBarHigh = 1;

  std::vector<td::Ref<td::GameObject>> Panel;
  std::vector<td::Ref<td::GameObject>> Vehicle;  // in index order
  std::vector<int32_t> VehiclePrice;             // cash, one per vehicle
  td::Ref<td::GameObject> buyButton, buyButton2x, buyButton1x;
  td::Ref<td::GameObject> selectButton;
  td::Ref<td::GameObject> internetPanel;
  td::Ref<td::Text> totalCoins;
  td::Ref<td::Text> price;
  std::vector<td::Ref<td::Animator>> Cars_ANimBool;  // one per vehicle
  int32_t newIndex = 0;                              // the vehicle arriving
  std::vector<td::Ref<td::Image>> specFillBars;
  float fillSpeed = 0.5f;  // full animations per second, > 0
  td::Ref<td::Button> Btn_Next, Btn_Prev;

  // The vehicle shown and driven. Reset to 0 each time the garage opens; never stored.
  static int32_t& _index(td::Engine& engine) { return game_state(engine).vehicle_index; }

  void fields(td::Fields& f) override;
  void on_enable() override;

  void SetVehicle();
  void UpdateSpecs();
  void DisableAllVehicles();
  void BTN_Interactable_True();
  void BTN_Interactable_False();

  // Buttons.
  void Next();
  void Prevoius();
  void Buy();
  void BTN_2xfun();
  void BTN_1xfun();
  void Ok();
  void Rewarded();
  void SelectVehicle();
  void BackButtone();
  void Back();

 private:
  bool owned(int32_t index) const;
  void change_vehicle(int32_t to);
  void show_panel(int i, bool on) const;
  void set_buttons_interactable(bool on);
  // Shown for 2 s when the advert did not pay or there is no network.
  void show_internet_message(bool on) const;

  td::Seq DisableCurrentCarAfterDelay(int32_t carIndex);
  td::Seq Delay_2x();
  td::Seq Delay_1x();
  td::Seq AnimateAllBars();
  td::Seq AnimateBar(td::Ref<td::Image> bar, float target);

  td::SeqHandle specs_;
};

}  // namespace game
