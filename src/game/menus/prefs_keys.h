#pragma once
// Every key of the saved progress, written once. Menus, the garage and the level controller go
// through these instead of spelling keys themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace td {
class Store;
}

namespace game::prefs {

inline constexpr std::string_view kTotalCash = "TotalCash";
inline constexpr std::string_view kVehiclePrefix = "Vehicle";
inline constexpr std::string_view kUnlockAllCars = "UnlockAllCars";
inline constexpr std::string_view kUnlockLevelPrefix = "UnlockLevel_";
inline constexpr std::string_view kBlue = "Blue";
inline constexpr std::string_view kProf = "Prof";
inline constexpr std::string_view kControlImg = "Control_Img";
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kSoundVolume = "SoundVolume";
inline constexpr std::string_view kNameFarst = "Name_Farst";
inline constexpr std::string_view kNameLast = "Name_Last";
inline constexpr std::string_view kAvatar = "Avatar";

// Both volumes start at three quarters on a fresh install.
inline constexpr float kVolumeAbsent = 0.75f;

// "Vehicle3", "UnlockLevel_10": prefix and decimal index, nothing between.
std::string vehicle_key(int32_t index);
std::string unlock_level_key(int32_t index);

// The store's three kinds, one overload each.
namespace detail {
int32_t read(const td::Store& s, std::string_view key, int32_t absent);
float read(const td::Store& s, std::string_view key, float absent);
std::string read(const td::Store& s, std::string_view key, const std::string& absent);
void write(td::Store& s, std::string_view key, int32_t value);
void write(td::Store& s, std::string_view key, float value);
void write(td::Store& s, std::string_view key, std::string_view value);
}  // namespace detail

// A key with its kind and the value it reads as while absent. `V` is the kind the store keeps
// (int32_t, float or std::string); `In` is what a write takes.
template <class V, class In = V>
class Pref {
 public:
  explicit Pref(std::string key, V absent = V{})
      : key_(std::move(key)), absent_(std::move(absent)) {}
  const std::string& key() const { return key_; }
  const V& absent() const { return absent_; }
  V get(const td::Store& s) const { return detail::read(s, key_, absent_); }
  void set(td::Store& s, In value) const { detail::write(s, key_, value); }

 private:
  std::string key_;
  V absent_;
};

using IntPref = Pref<int32_t>;
using FloatPref = Pref<float>;
using StringPref = Pref<std::string, std::string_view>;

// Cash paid for each completed level.
inline constexpr int32_t kCashPerLevel = 1000;

IntPref total_cash();
// Adds `amount` to "TotalCash", stopping at the largest value the key can hold (and at the
// smallest for a negative amount) instead of wrapping.
void add_cash(td::Store& s, int32_t amount);
IntPref vehicle(int32_t index);  // 1 = owned
IntPref unlock_all_cars();
IntPref unlock_level(int32_t index);  // 1 = completed
IntPref blue();                       // 7 = level 7 completed
IntPref prof();                       // 33 = coming home from a level
IntPref control_img();                // 0 wheel, 1 buttons, 2 tilt
FloatPref music_volume();
FloatPref sound_volume();
StringPref name_first();
StringPref name_last();
IntPref avatar();

}  // namespace game::prefs
