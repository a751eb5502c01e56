#include "game/menus/prefs_keys.h"

#include "platform/store/store.h"

namespace game::prefs {

namespace {
std::string indexed(std::string_view prefix, int32_t index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}
}  // namespace

std::string vehicle_key(int32_t index) {
  return indexed(kVehiclePrefix, index);
}
std::string unlock_level_key(int32_t index) {
  return indexed(kUnlockLevelPrefix, index);
}

int32_t IntPref::get(const td::Store& s) const {
  return s.get_int(key_, 0);
}
void IntPref::set(td::Store& s, int32_t value) const {
  s.set_int(key_, value);
}

float FloatPref::get(const td::Store& s) const {
  return s.get_float(key_, absent_);
}
void FloatPref::set(td::Store& s, float value) const {
  s.set_float(key_, value);
}

std::string StringPref::get(const td::Store& s) const {
  return s.get_string(key_, {});
}
void StringPref::set(td::Store& s, std::string_view value) const {
  s.set_string(key_, value);
}

IntPref total_cash() {
  return IntPref(std::string(kTotalCash));
}
IntPref vehicle(int32_t index) {
  return IntPref(vehicle_key(index));
}
IntPref unlock_all_cars() {
  return IntPref(std::string(kUnlockAllCars));
}
IntPref unlock_level(int32_t index) {
  return IntPref(unlock_level_key(index));
}
IntPref blue() {
  return IntPref(std::string(kBlue));
}
IntPref prof() {
  return IntPref(std::string(kProf));
}
IntPref control_img() {
  return IntPref(std::string(kControlImg));
}
FloatPref music_volume() {
  return FloatPref(std::string(kMusicVolume), kVolumeAbsent);
}
FloatPref sound_volume() {
  return FloatPref(std::string(kSoundVolume), kVolumeAbsent);
}
StringPref name_first() {
  return StringPref(std::string(kNameFarst));
}
StringPref name_last() {
  return StringPref(std::string(kNameLast));
}
IntPref avatar() {
  return IntPref(std::string(kAvatar));
}

}  // namespace game::prefs
