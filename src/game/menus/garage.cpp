/*
 * Runs opening, browsing and buying around one shared number, the index of the vehicle shown,
 * which lives in the engine's game state. Ownership and cash live in the store; SetVehicle reads
 * them afresh, so it has to run after a change to either for the labels and buttons to match. Next
 * and previous move the index at once, while a timed sequence swaps the models and later unlocks
 * both buttons.
 */
#include "game/menus/garage.h"

#include <string>

#include "game/flow/level_checks.h"
#include "game/flow/scene_names.h"
#include "game/menus/object_lists.h"
#include "game/menus/prefs_keys.h"
#include "platform/anim/animator.h"
#include "platform/device/device.h"
#include "platform/store/store_service.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace game {

namespace {
// Scenes the garage's select and back handlers name.
constexpr const char* kModeSelection = "ModeSelectionBus";
constexpr const char* kMainMenuScene = "MainMenuScene";
}  // namespace

void Garage::fields(td::Fields& f) {
  f("Panel", Panel);
  f("Vehicle", Vehicle);
  f("VehiclePrice", VehiclePrice);
  f("buyButton", buyButton);
  f("buyButton2x", buyButton2x);
  f("buyButton1x", buyButton1x);
  f("selectButton", selectButton);
  f("internetPanel", internetPanel);
  f("totalCoins", totalCoins);
  f("price", price);
  f("Cars_ANimBool", Cars_ANimBool);
  f("newIndex", newIndex);
  f("specFillBars", specFillBars);
  f("fillSpeed", fillSpeed);
  // A bar animation ends only when it advances.
  if (!(fillSpeed > 0)) f.invalid("fillSpeed", "must be above 0");
  // Buy subtracts the price from the cash, so a negative price would pay the player.
  for (int32_t p : VehiclePrice)
    if (p < 0) f.invalid("VehiclePrice", "a price must not be below 0");
  f("Btn_Next", Btn_Next);
  f("Btn_Prev", Btn_Prev);

  f.on("SetVehicle", this, &Garage::SetVehicle);
  f.on("UpdateSpecs", this, &Garage::UpdateSpecs);
  f.on("DisableAllVehicles", this, &Garage::DisableAllVehicles);
  f.on("BTN_Interactable_True", this, &Garage::BTN_Interactable_True);
  f.on("BTN_Interactable_False", this, &Garage::BTN_Interactable_False);
  f.on("Next", this, &Garage::Next);
  f.on("Prevoius", this, &Garage::Prevoius);
  f.on("Buy", this, &Garage::Buy);
  f.on("BTN_2xfun", this, &Garage::BTN_2xfun);
  f.on("BTN_1xfun", this, &Garage::BTN_1xfun);
  f.on("Ok", this, &Garage::Ok);
  f.on("Rewarded", this, &Garage::Rewarded);
  f.on("SelectVehicle", this, &Garage::SelectVehicle);
  f.on("BackButtone", this, &Garage::BackButtone);
  f.on("Back", this, &Garage::Back);
}

// Every opening starts again on the first vehicle, which is always owned.
void Garage::on_enable() {
  // Vehicle changes wait in game seconds, so a clock left stopped by an earlier scene would leave
  // the next and previous buttons locked.
  engine().set_time_scale(1);
  td::device(engine()).set_target_frame_rate(60);
  _index(engine()) = 0;
  newIndex = 0;
  td::Store& store = td::store(engine());
  // Has to come before SetVehicle, which reads the stored flag to choose between the price and the
  // select button.
  prefs::vehicle(0).set(store, 1);
  checks::get(totalCoins, "totalCoins").text = std::to_string(prefs::total_cash().get(store));
  if (prefs::unlock_all_cars().get(store) == 1) {
    for (size_t i = 0; i < Vehicle.size(); ++i)
      prefs::vehicle(static_cast<int32_t>(i)).set(store, 1);
  }
  // All go off first, since a vehicle shown before the index went back to 0 may still be active.
  DisableAllVehicles();
  if (!Vehicle.empty()) checks::get(Vehicle, _index(engine()), "Vehicle").set_active(true);
  SetVehicle();
  BTN_Interactable_True();
}

bool Garage::owned(int32_t index) const {
  return prefs::vehicle(index).get(td::store(engine())) == 1;
}

void Garage::show_panel(int i, bool on) const {
  checks::get(Panel, i, "Panel").set_active(on);
}

void Garage::SetVehicle() {
  const int32_t index = _index(engine());
  const bool have = owned(index);
  // The price list is read just for a vehicle not yet owned, so an owned one needs no entry there;
  // a missing entry for another throws before a button changes.
  checks::get(price, "price").text =
      have ? std::string("Owned") : std::to_string(checks::at(VehiclePrice, index, "VehiclePrice"));
  checks::get(buyButton, "buyButton").set_active(!have);
  checks::get(buyButton2x, "buyButton2x").set_active(!have);
  checks::get(buyButton1x, "buyButton1x").set_active(!have);
  checks::get(selectButton, "selectButton").set_active(have);
  checks::get(totalCoins, "totalCoins").text =
      std::to_string(prefs::total_cash().get(td::store(engine())));
}

void Garage::DisableAllVehicles() {
  set_all_active(Vehicle, false, "Vehicle");
}

void Garage::set_buttons_interactable(bool on) {
  checks::get(Btn_Next, "Btn_Next").set_interactable(on);
  checks::get(Btn_Prev, "Btn_Prev").set_interactable(on);
}

void Garage::BTN_Interactable_True() {
  set_buttons_interactable(true);
}

void Garage::BTN_Interactable_False() {
  set_buttons_interactable(false);
}

void Garage::Next() {
  const int32_t next = _index(engine()) + 1;
  // Wraps past the end: with 5 vehicles, index 4 gives 5, which becomes 0.
  change_vehicle(next >= static_cast<int64_t>(Vehicle.size()) ? 0 : next);
}

void Garage::Prevoius() {
  const int32_t index = _index(engine());
  change_vehicle(index <= 0 ? static_cast<int32_t>(Vehicle.size()) - 1 : index - 1);
}

// Browsing follows the vehicle whether or not it is owned; the buttons stay locked until the
// new one has arrived.
void Garage::change_vehicle(int32_t to) {
  const int32_t carIndex = _index(engine());
  // A missing animator throws here, before the index or the buttons have changed.
  checks::get(Cars_ANimBool, carIndex, "Cars_ANimBool").set_bool(kLeaveParameter, true);
  // The old index is handed over by value because the shared one moves on the next line.
  start(DisableCurrentCarAfterDelay(carIndex));
  _index(engine()) = to;
  newIndex = to;
  SetVehicle();
  UpdateSpecs();
  BTN_Interactable_False();
}

// Counted from the press, the new vehicle shows at 1 s, the buttons unlock at 2 s and the old
// vehicle hides at 4 s, as each wait adds to the last.
td::Seq Garage::DisableCurrentCarAfterDelay(int32_t carIndex) {
  co_await td::wait(kArriveAfter);
  checks::get(Vehicle, newIndex, "Vehicle").set_active(true);
  co_await td::wait(kUnlockAfter);
  BTN_Interactable_True();
  checks::get(Cars_ANimBool, carIndex, "Cars_ANimBool").set_bool(kLeaveParameter, false);
  co_await td::wait(kHideAfter);
  checks::get(Vehicle, carIndex, "Vehicle").set_active(false);
}

// Needs the whole price; the balance never goes below 0.
void Garage::Buy() {
  const int32_t index = _index(engine());
  if (!owned(index)) {
    td::Store& store = td::store(engine());
    const int32_t cost = checks::at(VehiclePrice, index, "VehiclePrice");
    const int32_t cash = prefs::total_cash().get(store);
    // Cash equal to the price is enough: 500 against 500 leaves 0, while 499 opens the panel and
    // changes nothing in the store.
    if (cash < cost) {
      show_panel(kNotEnoughCash, true);
    } else {
      prefs::total_cash().set(store, cash - cost);
      prefs::vehicle(index).set(store, 1);
      show_panel(kUnlocked, true);
    }
  }
  // Runs in each case; for a vehicle already owned it is all a press does, so nothing is charged
  // twice.
  SetVehicle();
}

void Garage::Ok() {
  show_panel(kNotEnoughCash, false);
  show_panel(kUnlocked, false);
}

void Garage::Rewarded() {
  // Grants the vehicle shown at this moment and leaves the cash alone.
  prefs::vehicle(_index(engine())).set(td::store(engine()), 1);
  show_panel(kUnlocked, true);
  SetVehicle();
}

// Neither scene is in this game's build: the engine names it in an error and stays here.
void Garage::SelectVehicle() {
  engine().load_scene(kModeSelection);
}

void Garage::BackButtone() {
  engine().load_scene(scene::kMain);
}

void Garage::Back() {
  engine().load_scene(kMainMenuScene);
}

}  // namespace game
