/*
 * Pins down how saved progress is named and read: the text of each key, the value an accessor
 * gives when its key is absent, and how cash behaves at the limits of its type. An accessor ties a
 * key to its absent value, and the store is passed in on every call. Progress already saved is
 * found only by these texts, so changing one, even the spelling of Name_Farst, would make the old
 * value read as absent. The stores live in memory and are not shared between tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/prefs_keys.h"
#include "platform/store/store.h"

namespace {

using namespace game;

// Every key's exact text, the indexed families with their bare decimal index included.
TEST(PrefsKeys, KeyTexts) {
  struct Case {
    std::string made, expected;
  };
  // Indices are not padded, and only the level family puts an underscore before them: Vehicle12
  // but UnlockLevel_10.
  const std::vector<Case> cases = {
      {prefs::total_cash().key(), "TotalCash"},
      {prefs::vehicle(0).key(), "Vehicle0"},
      {prefs::vehicle(7).key(), "Vehicle7"},
      {prefs::vehicle_key(12), "Vehicle12"},
      {prefs::unlock_all_cars().key(), "UnlockAllCars"},
      {prefs::unlock_level(0).key(), "UnlockLevel_0"},
      {prefs::unlock_level(9).key(), "UnlockLevel_9"},
      {prefs::unlock_level_key(10), "UnlockLevel_10"},
      {prefs::blue().key(), "Blue"},
      {prefs::prof().key(), "Prof"},
      {prefs::control_img().key(), "Control_Img"},
      {prefs::music_volume().key(), "MusicVolume"},
      {prefs::sound_volume().key(), "SoundVolume"},
      {prefs::name_first().key(), "Name_Farst"},
      {prefs::name_last().key(), "Name_Last"},
      {prefs::avatar().key(), "Avatar"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

// What a fresh store reads through each accessor.
TEST(PrefsKeys, FreshStoreReadsTheAbsentValues) {
  auto store = td::Store::in_memory();
  for (const prefs::IntPref& p :
       {prefs::total_cash(), prefs::vehicle(0), prefs::unlock_all_cars(), prefs::unlock_level(0),
        prefs::blue(), prefs::prof(), prefs::control_img(), prefs::avatar()})
    EXPECT_EQ(p.get(*store), 0) << p.key();
  for (const prefs::FloatPref& p : {prefs::music_volume(), prefs::sound_volume()})
    EXPECT_FLOAT_EQ(p.get(*store), 0.75f) << p.key();
  for (const prefs::StringPref& p : {prefs::name_first(), prefs::name_last()})
    EXPECT_EQ(p.get(*store), "") << p.key();
}

// Cash stops at the ends of its range instead of wrapping.
TEST(PrefsKeys, AddCashSaturates) {
  struct Case {
    int32_t before, amount, after;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Adding 1000 to kMax - 1000 lands exactly on the limit, while from kMax - 999 it would pass it
  // by one and must stop. At the other end, kMin + 10 less 1000 would fall 990 short. The last row
  // is an ordinary spend.
  const Case cases[] = {
      {0, 1000, 1000},    {kMax - 1000, 1000, kMax}, {kMax - 999, 1000, kMax},
      {kMax, 1000, kMax}, {kMin + 10, -1000, kMin},  {500, -200, 300},
  };
  for (const Case& c : cases) {
    auto store = td::Store::in_memory();
    prefs::total_cash().set(*store, c.before);
    prefs::add_cash(*store, c.amount);
    EXPECT_EQ(prefs::total_cash().get(*store), c.after) << c.before << " + " << c.amount;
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

  // Reads with literal texts rather than key(), since a wrong key would go unnoticed if both the
  // write and the read took it from the accessor.
  EXPECT_EQ(store->get_int("TotalCash"), 3000);
  EXPECT_EQ(store->get_int("Vehicle4"), 1);
  EXPECT_EQ(store->get_int("UnlockLevel_10"), 1);
  EXPECT_FLOAT_EQ(store->get_float("MusicVolume", -1), 0.3f);
  EXPECT_EQ(store->get_string("Name_Farst"), "Ada");

  EXPECT_EQ(prefs::total_cash().get(*store), 3000);
  EXPECT_FLOAT_EQ(prefs::music_volume().get(*store), 0.3f);
  // Neighbours of a written key stay absent.
  EXPECT_EQ(prefs::vehicle(40).get(*store), 0);
  // UnlockLevel_1 is the beginning of the written UnlockLevel_10, and Vehicle40 begins with the
  // written Vehicle4, so a lookup by partial text would fail here.
  EXPECT_EQ(prefs::unlock_level(1).get(*store), 0);
  EXPECT_FLOAT_EQ(prefs::sound_volume().get(*store), 0.75f);
  EXPECT_EQ(prefs::name_last().get(*store), "");
}

// A zero written on purpose is not mistaken for an absent volume.
TEST(PrefsKeys, WrittenZeroVolumeStaysZero) {
  auto store = td::Store::in_memory();
  prefs::sound_volume().set(*store, 0.0f);
  // A getter that took 0 for "not set" would return 0.75 here and bring the sound back for a
  // player who had muted it.
  EXPECT_FLOAT_EQ(prefs::sound_volume().get(*store), 0.0f);
  EXPECT_FLOAT_EQ(prefs::music_volume().get(*store), 0.75f);
}

}  // namespace
