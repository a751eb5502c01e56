// The control scheme inside a level (the same saved choice as the menu's) and the brake and
// drag controls of the selected vehicle.
#include "game/flow/game_play.h"
#include "game/flow/level_checks.h"
#include "game/menus/prefs_keys.h"
#include "platform/store/store_service.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/mobile_controls.h"

namespace game {

namespace {
using Mode = td::MobileControlMode;

int32_t stored_scheme(td::Engine& engine) {
  return prefs::control_img().get(td::store(engine));
}
}  // namespace

// Applies the stored scheme to the input and leaves the pictures alone. 0 is the wheel, 1 the
// buttons; anything else, 2 included, gives tilt.
void GamePlay::cntrol_On_Ad() {
  const int32_t c = stored_scheme(engine());
  if (c == 0) {
    td::set_mobile_control_mode(engine(), Mode::steering_wheel);
  } else if (c == 1) {
    td::set_mobile_control_mode(engine(), Mode::touch_buttons);
  } else {
    td::set_mobile_control_mode(engine(), Mode::tilt);
  }
}

void GamePlay::hide_control_images() {
  // Both picture lists need entries 0 to 2, as each position goes through a checked lookup.
  for (int i = 0; i < 3; ++i) {
    checks::get(Control_images, i, "Control_images").set_active(false);
    checks::get(Control_images2, i, "Control_images2").set_active(false);
  }
}

// The stored value is also the position of the picture to highlight.
void GamePlay::controller_Chek() {
  cntrol_On_Ad();
  // Clearing has to come before the two lookups below, or the picture just lit would go dark
  // again.
  hide_control_images();
  const int32_t c = stored_scheme(engine());
  checks::get(Control_images, c, "Control_images").set_active(true);
  checks::get(Control_images2, c, "Control_images2").set_active(true);
}

// The choice is stored before controller_Chek runs, because that method reads the scheme back from
// the store. Called first, it would restore the old mode and highlight the old picture. Button and
// Tilt keep the same order with 1 and 2.
void GamePlay::Sterring() {
  td::set_mobile_control_mode(engine(), Mode::steering_wheel);
  prefs::control_img().set(td::store(engine()), 0);
  controller_Chek();
}

void GamePlay::Button() {
  td::set_mobile_control_mode(engine(), Mode::touch_buttons);
  prefs::control_img().set(td::store(engine()), 1);
  controller_Chek();
}

void GamePlay::Tilt() {
  td::set_mobile_control_mode(engine(), Mode::tilt);
  prefs::control_img().set(td::store(engine()), 2);
  controller_Chek();
}

void GamePlay::BrakeDown() {
  selected_car().settings.maxEngineTorque = 6000;
}

void GamePlay::BrakeUp() {
  selected_car().settings.maxEngineTorque = 1500;
}

// Far below the 12 that holds a car on pause or at a level's end; Drag_OFF goes back to 0.01.
void GamePlay::Drag_On() {
  set_drag(0.8f);
}

void GamePlay::Drag_OFF() {
  set_drag(kDriveDrag);
}

}  // namespace game
