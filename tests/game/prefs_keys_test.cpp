#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/menus/prefs_keys.h"
#include "platform/store/store.h"

namespace {

using namespace game;

TEST(PrefsKeys, IndexedFamiliesAppendTheBareDecimalIndex) {
  struct Case {
    std::string made, expected;
  };
  const std::vector<Case> cases = {
      {prefs::vehicle_key(0), "Vehicle0"},
      {prefs::vehicle_key(3), "Vehicle3"},
      {prefs::vehicle_key(12), "Vehicle12"},
      {prefs::vehicle(7).key(), "Vehicle7"},
      {prefs::unlock_level_key(0), "UnlockLevel_0"},
      {prefs::unlock_level_key(10), "UnlockLevel_10"},
      {prefs::unlock_level(9).key(), "UnlockLevel_9"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

// Every key: its exact text, and what a fresh store reads through the accessor.
TEST(PrefsKeys, FreshStoreReadsTheAbsentValues) {
  auto store = td::Store::in_memory();
  struct IntCase {
    prefs::IntPref pref;
    std::string text;
  };
  const std::vector<IntCase> ints = {
      {prefs::total_cash(), "TotalCash"},
      {prefs::vehicle(0), "Vehicle0"},
      {prefs::unlock_all_cars(), "UnlockAllCars"},
      {prefs::unlock_level(0), "UnlockLevel_0"},
      {prefs::blue(), "Blue"},
      {prefs::prof(), "Prof"},
      {prefs::control_img(), "Control_Img"},
      {prefs::avatar(), "Avatar"},
  };
  for (const auto& c : ints) {
    EXPECT_EQ(c.pref.key(), c.text);
    EXPECT_EQ(c.pref.get(*store), 0) << c.text;
  }
  for (const auto& [pref, text] : {std::pair{prefs::music_volume(), "MusicVolume"},
                                   std::pair{prefs::sound_volume(), "SoundVolume"}}) {
    EXPECT_EQ(pref.key(), text);
    EXPECT_FLOAT_EQ(pref.get(*store), 0.75f) << text;
  }
  for (const auto& [pref, text] :
       {std::pair{prefs::name_first(), "Name_Farst"}, std::pair{prefs::name_last(), "Name_Last"}}) {
    EXPECT_EQ(pref.key(), text);
    EXPECT_EQ(pref.get(*store), "") << text;
  }
}

// What an accessor writes is what the store holds under the key text, and reads back.
TEST(PrefsKeys, AccessorsWriteUnderTheirKey) {
  auto store = td::Store::in_memory();
  prefs::total_cash().set(*store, 3000);
  prefs::vehicle(4).set(*store, 1);
  prefs::unlock_level(10).set(*store, 1);
  prefs::music_volume().set(*store, 0.3f);
  prefs::name_first().set(*store, "Ada");

  EXPECT_EQ(store->get_int("TotalCash"), 3000);
  EXPECT_EQ(store->get_int("Vehicle4"), 1);
  EXPECT_EQ(store->get_int("UnlockLevel_10"), 1);
  EXPECT_FLOAT_EQ(store->get_float("MusicVolume", -1), 0.3f);
  EXPECT_EQ(store->get_string("Name_Farst"), "Ada");

  EXPECT_EQ(prefs::total_cash().get(*store), 3000);
  EXPECT_FLOAT_EQ(prefs::music_volume().get(*store), 0.3f);
  // Neighbours of a written key stay absent.
  EXPECT_EQ(prefs::vehicle(40).get(*store), 0);
  EXPECT_EQ(prefs::unlock_level(1).get(*store), 0);
  EXPECT_FLOAT_EQ(prefs::sound_volume().get(*store), 0.75f);
  EXPECT_EQ(prefs::name_last().get(*store), "");
}

// A zero written on purpose is not mistaken for an absent volume.
TEST(PrefsKeys, WrittenZeroVolumeStaysZero) {
  auto store = td::Store::in_memory();
  prefs::sound_volume().set(*store, 0.0f);
  EXPECT_FLOAT_EQ(prefs::sound_volume().get(*store), 0.0f);
  EXPECT_FLOAT_EQ(prefs::music_volume().get(*store), 0.75f);
}

}  // namespace
