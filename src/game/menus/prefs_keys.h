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

// A key with its kind and the value it reads as while absent.
class IntPref {
 public:
  explicit IntPref(std::string key) : key_(std::move(key)) {}
  const std::string& key() const { return key_; }
  int32_t get(const td::Store& s) const;
  void set(td::Store& s, int32_t value) const;

 private:
  std::string key_;
};

class FloatPref {
 public:
  FloatPref(std::string key, float absent) : key_(std::move(key)), absent_(absent) {}
  const std::string& key() const { return key_; }
  float absent() const { return absent_; }
  float get(const td::Store& s) const;
  void set(td::Store& s, float value) const;

 private:
  std::string key_;
  float absent_;
};

class StringPref {
 public:
  explicit StringPref(std::string key) : key_(std::move(key)) {}
  const std::string& key() const { return key_; }
  std::string get(const td::Store& s) const;
  void set(td::Store& s, std::string_view value) const;

 private:
  std::string key_;
};

IntPref total_cash();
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
