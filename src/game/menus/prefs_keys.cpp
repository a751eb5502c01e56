/*
 * Builds the preference objects that pair a stored key with its default, and passes their reads
 * and writes to the store. A preference holds no stored value itself, so making one reads and
 * writes nothing, and two made for the same key share one entry. The detail overloads pick the
 * store call from the value's type.
 */
#include "game/menus/prefs_keys.h"

#include <algorithm>
#include <limits>

#include "platform/store/store.h"

namespace game::prefs {

namespace {
// A negative index is not refused: -1 with "Vehicle" gives "Vehicle-1".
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

namespace detail {
int32_t read(const td::Store& s, std::string_view key, int32_t absent) {
  return s.get_int(key, absent);
}
float read(const td::Store& s, std::string_view key, float absent) {
  return s.get_float(key, absent);
}
std::string read(const td::Store& s, std::string_view key, const std::string& absent) {
  return s.get_string(key, absent);
}
void write(td::Store& s, std::string_view key, int32_t value) {
  s.set_int(key, value);
}
void write(td::Store& s, std::string_view key, float value) {
  s.set_float(key, value);
}
void write(td::Store& s, std::string_view key, std::string_view value) {
  s.set_string(key, value);
}
}  // namespace detail

void add_cash(td::Store& s, int32_t amount) {
  const IntPref cash = total_cash();
  // Added in 64 bits, so the sum cannot overflow before it is clamped: 2147483000 + 1000 is
  // 2147484000, which is held at 2147483647.
  const int64_t sum = int64_t{cash.get(s)} + amount;
  const int64_t held = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max());
  cash.set(s, static_cast<int32_t>(held));
}

// The integer preferences here name no default, so each reads 0 while absent: no cash, nothing
// owned or completed.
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
// The default is passed explicitly, since a plain float preference would read 0 and start a fresh
// install silent.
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
