/*
 * Keeps the name fields and the store in step: awake fills the fields from the saved names, and
 * each update writes them back. The avatar preview follows the index that ScrollScaleController
 * keeps with the engine, not the number saved by Avatars_Btns.
 */
#include "game/menus/profile_manger.h"

#include "game/flow/level_checks.h"
#include "game/menus/object_lists.h"
#include "game/menus/prefs_keys.h"
#include "game/menus/scroll_scale_controller.h"
#include "platform/store/store_service.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"

namespace game {

void ProfileManger::fields(td::Fields& f) {
  f("First_Name", First_Name);
  f("Last_Name", Last_Name);
  f("Mid_Panls", Mid_Panls);
  f("Btns_green", Btns_green);
  f("Glow_Avatars", Glow_Avatars);
  f("Privw_Name", Privw_Name);
  f("Prevawe_avatar", Prevawe_avatar);
  f("Avatars", Avatars);
  f.on("Slect_Btns", this, &ProfileManger::Slect_Btns);
  f.on("Avatars_Btns", this, &ProfileManger::Avatars_Btns);
}

void ProfileManger::awake() {
  const td::Store& store = td::store(engine());
  // Must happen before the first update, which would otherwise write the scene's field contents
  // over the saved names.
  checks::get(First_Name, "First_Name").set_text(prefs::name_first().get(store));
  checks::get(Last_Name, "Last_Name").set_text(prefs::name_last().get(store));
}

// The preview reads the store before this frame's typing is written, so it trails the fields
// by one frame.
void ProfileManger::update() {
  td::Store& store = td::store(engine());
  checks::get(Privw_Name, "Privw_Name").text =
      prefs::name_first().get(store) + " " + prefs::name_last().get(store);
  prefs::name_first().set(store, checks::get(First_Name, "First_Name").text());
  prefs::name_last().set(store, checks::get(Last_Name, "Last_Name").text());
  // Avatars needs an entry for each carousel item: selecting item 3 shows the picture at position
  // 3.
  checks::get(Prevawe_avatar, "Prevawe_avatar").sprite =
      checks::at(Avatars, ScrollScaleController::currentSelectedIndex(engine()), "Avatars");
}

void ProfileManger::Slect_Btns(int32_t P) {
  // Both lists are cleared before an entry is shown, so the previous tab cannot stay beside the
  // new one.
  set_all_active(Mid_Panls, false, "Mid_Panls");
  set_all_active(Btns_green, false, "Btns_green");
  checks::get(Mid_Panls, P, "Mid_Panls").set_active(true);
  checks::get(Btns_green, P, "Btns_green").set_active(true);
}

// The avatar shown follows the carousel; the number is only remembered.
void ProfileManger::Avatars_Btns(int32_t Q) {
  set_all_active(Glow_Avatars, false, "Glow_Avatars");
  // Q is stored as given and is not used as a list position here.
  prefs::avatar().set(td::store(engine()), Q);
}

}  // namespace game
