// The garage: ownership and prices, browsing with its timed change and locked buttons,
// buying, the two rewarded adverts, the performance bars and the scenes it names.
#include <map>

#include "game/ads/admob_ad_manager.h"
#include "menu_fixture.h"
#include "platform/anim/animator.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"

namespace menu_test {
namespace {

using game::Garage;

// Each test loads the menu scene, opens the garage panel and drives the live garage through its
// buttons or methods, then reads the result back from widgets, the store and the trace. Ownership
// keys and remote switches are set before open_garage(), because opening is when the garage takes
// them in. To look at a chosen vehicle, a test assigns Garage::_index(engine) and then calls
// SetVehicle(), which redraws the price and buttons. run_to() counts from the last menu load, so
// plain times such as 1 + kFrame fit only a change started right after opening; later waits add to
// now().
class GarageTest : public MenuTest {
 protected:
  // Loads the menu scene anew, which also sets now() back to zero. Loops over cases call it in
  // each pass and must take the returned reference again, since the earlier one belongs to the
  // previous load.
  Garage& open_garage() {
    open_menu();
    open_panel(kGaragePanel);
    return garage();
  }
  Garage& garage() { return *find<Garage>(); }
  // Returns a copy. A test that wants to pick a vehicle has to assign to Garage::_index(engine)
  // itself.
  int32_t index() { return Garage::_index(engine); }
  bool shown(size_t i) { return garage().Vehicle.at(i)->active_self(); }
  // True only when all three buttons are on, so false means at least one is off, not that all are.
  bool buy_buttons_shown() {
    Garage& g = garage();
    return g.buyButton->active_self() && g.buyButton2x->active_self() &&
           g.buyButton1x->active_self();
  }
  // False means the press did not get through, which is how the tests see that the button is
  // locked.
  bool press_next() { return press("Menu/Garage_Panel/Garage_UI/Next"); }
  bool press_prev() { return press("Menu/Garage_Panel/Garage_UI/Prev"); }
  game::AdmobAdManager& ads() { return *game::AdmobAdManager::instance(engine); }
  size_t vehicles() { return garage().Vehicle.size(); }
};

TEST_F(GarageTest, FreshStoreOpensOnTheOwnedFirstVehicle) {
  Garage& g = open_garage();
  // Other tests use vehicles by index up to 3, so the scene must hold at least four.
  ASSERT_GE(g.Vehicle.size(), 4u);
  EXPECT_EQ(index(), 0);
  EXPECT_EQ(store().get_int(game::prefs::vehicle_key(0)), 1);
  EXPECT_EQ(g.price->text, "Owned");
  EXPECT_EQ(g.totalCoins->text, "0");
  EXPECT_TRUE(g.selectButton->active_self());
  EXPECT_FALSE(g.buyButton->active_self());
  for (size_t i = 0; i < g.Vehicle.size(); ++i) EXPECT_EQ(shown(i), i == 0) << i;
  // Prices and animators are looked up by vehicle number, so these lists must be as long as
  // Vehicle.
  EXPECT_EQ(g.VehiclePrice.size(), g.Vehicle.size());
  EXPECT_EQ(g.Cars_ANimBool.size(), g.Vehicle.size());
}

TEST_F(GarageTest, EveryOtherVehicleShowsItsPriceUntilOwned) {
  store().set_int(game::prefs::vehicle_key(2), 2);  // only 1 means owned
  store().set_int(game::prefs::vehicle_key(3), 1);
  Garage& g = open_garage();
  for (size_t i = 1; i < g.Vehicle.size(); ++i) {
    SCOPED_TRACE("vehicle " + std::to_string(i));
    Garage::_index(engine) = static_cast<int32_t>(i);
    g.SetVehicle();
    // Vehicle 2 has a stored value too, but it is 2, so it must still show its price.
    const bool have = i == 3;
    EXPECT_EQ(g.price->text, have ? "Owned" : std::to_string(g.VehiclePrice[i]));
    EXPECT_EQ(buy_buttons_shown(), !have);
    EXPECT_EQ(g.selectButton->active_self(), have);
  }
}

TEST_F(GarageTest, BrowsingWrapsAroundBothEnds) {
  Garage& g = open_garage();
  const int32_t last = static_cast<int32_t>(g.Vehicle.size()) - 1;
  g.Prevoius();
  // The index moves within the call, before any frame runs; only the visible change takes time.
  EXPECT_EQ(index(), last);
  EXPECT_EQ(g.newIndex, last);
  // The buttons unlock 2 s after a change begins, so 2.1 s puts the next step clear of that lock.
  run_to(now() + 2.1);
  g.Next();
  EXPECT_EQ(index(), 0);
  run_to(now() + 2.1);
  g.Next();
  EXPECT_EQ(index(), 1);
}

TEST_F(GarageTest, ChangeShowsNewVehicleUnlocksAndHidesOldOnTime) {
  Garage& g = open_garage();
  ASSERT_TRUE(press_next());
  // Holds on to vehicle 0's animator, because the index already points at vehicle 1 after the
  // press.
  td::Animator& leaving = *g.Cars_ANimBool.at(0);
  EXPECT_TRUE(leaving.get_bool("two"));
  EXPECT_FALSE(g.Btn_Next->interactable());
  EXPECT_FALSE(g.Btn_Prev->interactable());
  // A second press while the change runs does nothing.
  run_to(1 - 2 * kFrame);
  EXPECT_FALSE(press_next());
  EXPECT_FALSE(press_prev());
  EXPECT_FALSE(shown(1));
  run_to(1 + kFrame);
  EXPECT_TRUE(shown(1));
  EXPECT_TRUE(shown(0));
  // run_to() steps whole frames and may pass its target by part of one, so checks before a
  // deadline aim two frames early. The deadlines are 1 s for showing the new vehicle, 2 s for
  // unlocking, and 4 s for hiding the old one.
  run_to(2 - 2 * kFrame);
  EXPECT_FALSE(press_next());
  run_to(2 + kFrame);
  EXPECT_TRUE(g.Btn_Next->interactable());
  EXPECT_FALSE(leaving.get_bool("two"));
  EXPECT_TRUE(shown(0));
  run_to(4 + kFrame);
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(1));
  EXPECT_EQ(index(), 1);
}

TEST_F(GarageTest, BuyingNeedsTheWholePrice) {
  struct Case {
    const char* name;
    // Being relative, the cases still hold when the scene's prices change.
    int32_t cash_minus_price;  // cash relative to vehicle 1's price
    bool owned_before;
    bool owned_after;
    int panel;  // -1: none
  };
  const Case cases[] = {
      {"exactly the price", 0, false, true, Garage::kUnlocked},
      {"more than the price", 500, false, true, Garage::kUnlocked},
      {"one short", -1, false, false, Garage::kNotEnoughCash},
      {"already owned", 0, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().set_int(game::prefs::vehicle_key(1), c.owned_before ? 1 : 0);
    Garage& g = open_garage();
    const int32_t price = g.VehiclePrice.at(1);
    const int32_t cash = price + c.cash_minus_price;
    store().set_int(game::prefs::kTotalCash, cash);
    Garage::_index(engine) = 1;
    g.SetVehicle();
    g.Buy();
    EXPECT_EQ(store().get_int(game::prefs::vehicle_key(1)) == 1, c.owned_after);
    // Only a new purchase is charged: with 500 over the price, 500 remains; one short, or already
    // owned, the cash stays as it was.
    const int32_t want_cash = c.owned_after && !c.owned_before ? cash - price : cash;
    EXPECT_EQ(store().get_int(game::prefs::kTotalCash), want_cash);
    EXPECT_EQ(g.totalCoins->text, std::to_string(want_cash));
    EXPECT_EQ(g.price->text, c.owned_after ? "Owned" : std::to_string(price));
    // Both panels are checked in each case, so showing the wrong one fails as well as showing
    // none; -1 matches neither.
    for (int p : {Garage::kNotEnoughCash, Garage::kUnlocked})
      EXPECT_EQ(g.Panel.at(p)->active_self(), p == c.panel) << "panel " << p;
    g.Ok();
    EXPECT_FALSE(g.Panel.at(Garage::kUnlocked)->active_self());
  }
}

TEST_F(GarageTest, UnlockAllCarsOwnsEveryVehicleForGood) {
  store().set_int(game::prefs::kUnlockAllCars, 1);
  open_garage();
  for (size_t i = 0; i < vehicles(); ++i)
    EXPECT_EQ(store().get_int(game::prefs::vehicle_key(static_cast<int32_t>(i))), 1) << i;
  // Opening with the switch on wrote 1 under the vehicles' own keys, so turning it off takes
  // nothing back.
  store().set_int(game::prefs::kUnlockAllCars, 0);
  open_garage();
  EXPECT_EQ(store().get_int(game::prefs::vehicle_key(3)), 1);
}

TEST_F(GarageTest, OpeningAgainStartsOnVehicleZero) {
  Garage& g = open_garage();
  // No time passes after this, so the panel is left in mid-change with the buttons locked; opening
  // again must clear that too.
  g.Next();
  open_panel(kLevelPanel);
  open_panel(kGaragePanel);
  EXPECT_EQ(index(), 0);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(g.Btn_Next->interactable());
}

// What the advert sequences lead to, by how the advert went. The reward arrives while the
// sequence waits, as the ad manager delivers it.
TEST_F(GarageTest, RewardedAdvertsOwnAVehicleOnlyWhenThisAdvertPays) {
  struct Case {
    const char* name;
    bool last_advert;  // BTN_1xfun rather than BTN_2xfun
    bool rewarded_switch;
    bool online;
    bool reward_before;  // left over from an earlier advert
    bool reward_during;
    const char* log;  // nullptr: success
  };
  const Case cases[] = {
      {"first advert pays", false, true, true, false, true, nullptr},
      {"first advert, switch 3 off", false, false, true, false, false, "Ad did NOT complete."},
      {"first advert, old reward", false, true, true, true, false, "Ad did NOT complete."},
      {"first advert, offline", false, true, false, false, true, "No Internet. Stopping."},
      {"last advert pays", true, true, true, false, true, nullptr},
      {"last advert, switch 3 off still pays", true, false, true, false, true, nullptr},
      {"last advert, old reward", true, true, true, true, false, "Ad did NOT complete."},
      {"last advert, offline", true, true, false, false, true, "No Internet. Stopping."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Advert requests and log lines are counted per case, so those of the previous case must go.
    trace.events.clear();
    store().set_int(game::prefs::vehicle_key(2), 0);
    set_switch(game::remote_switch::kRewardedVideo, c.rewarded_switch);
    td::device(engine).set_offline(!c.online);
    Garage& g = open_garage();
    Garage::_index(engine) = 2;
    g.SetVehicle();
    // Set before the press, so true stands for a reward this advert did not earn; those cases must
    // end in failure.
    ads().rewardedDone = c.reward_before;
    const double pressed = now();
    c.last_advert ? g.BTN_1xfun() : g.BTN_2xfun();
    const double request_at = c.last_advert ? 1.5 : 1;
    // The first advert is requested at 1 s and judged at 5 s; the last one is requested at 1.5 s
    // and judged at 6.5 s.
    const double verdict_at = request_at + (c.last_advert ? 5 : 4);
    // Offline, no frame is run: the refusal must already be there when the press returns.
    if (c.online) {
      run_to(pressed + request_at + kFrame);
      EXPECT_TRUE(g.Panel.at(Garage::kLoading)->active_self());
      if (c.reward_during) ads().SetRewardedDone(true);
      run_to(pressed + verdict_at - 2 * kFrame);
      EXPECT_TRUE(g.Panel.at(Garage::kLoading)->active_self());
      run_to(pressed + verdict_at + kFrame);
    }
    // With switch 3 off the first advert is never requested, yet the loading panel stays up for
    // the full wait before the failure. The last advert ignores the switch.
    const bool asked = c.online && (c.last_advert || c.rewarded_switch);
    EXPECT_EQ(trace.ads("ShowRewardedVideoAd").size(), asked ? 1u : 0u);
    if (!c.log) {
      EXPECT_FALSE(g.Panel.at(Garage::kLoading)->active_self());
      EXPECT_FALSE(g.internetPanel->active_self());
      EXPECT_FALSE(g.buyButton2x->active_self());
      // The first advert only uses up its own button and leaves the vehicle unowned; the last one
      // brings ownership.
      EXPECT_EQ(g.buyButton1x->active_self(), !c.last_advert);
      EXPECT_EQ(store().get_int(game::prefs::vehicle_key(2)) == 1, c.last_advert);
      if (c.last_advert) {
        EXPECT_TRUE(g.Panel.at(Garage::kUnlocked)->active_self());
      }
      continue;
    }
    EXPECT_TRUE(logged(c.log));
    EXPECT_TRUE(g.internetPanel->active_self());
    EXPECT_NE(store().get_int(game::prefs::vehicle_key(2)), 1);
    // The failure notice stays for 2 s, after which the garage offers all three ways to buy again.
    run_to(now() + 2 + kFrame);
    EXPECT_FALSE(g.internetPanel->active_self());
    EXPECT_FALSE(g.Panel.at(Garage::kLoading)->active_self());
    EXPECT_TRUE(buy_buttons_shown());
    EXPECT_EQ(trace.ads("failToLoadAd").size(), c.online ? 1u : 0u);
  }
}

// The waits for the advert are real time: a game clock at half speed does not stretch them.
TEST_F(GarageTest, AdvertWaitIsInRealTime) {
  Garage& g = open_garage();
  Garage::_index(engine) = 1;
  engine.set_time_scale(0.5);
  g.BTN_2xfun();
  engine.run_for(2 + kFrame);  // 1 s of game time: the request
  ASSERT_EQ(trace.ads("ShowRewardedVideoAd").size(), 1u);
  // These 4 s are only 2 s of game time, so a wait on the game clock would need 8 s and no verdict
  // would be logged yet.
  engine.run_for(4 + kFrame);
  EXPECT_TRUE(logged("Ad did NOT complete."));
}

TEST_F(GarageTest, SpecBarsAnimateOnlyOnAChange) {
  Garage& g = open_garage();
  ASSERT_EQ(g.specFillBars.size(), 3u);
  std::vector<float> before;
  for (auto& bar : g.specFillBars) before.push_back(bar->fill_amount());
  // A second without browsing shows that opening the garage alone sets no bar moving.
  run_to(1);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(g.specFillBars[i]->fill_amount(), before[i]);

  g.Next();
  run_to(now() + 0.5);
  bool moving = false;
  // One moving bar is enough, since two vehicles may share a value.
  for (size_t i = 0; i < before.size(); ++i)
    moving |= g.specFillBars[i]->fill_amount() != before[i];
  EXPECT_TRUE(moving);
  // A full animation takes 1 / fillSpeed seconds; the bars then rest in 0.2..1.
  run_to(now() + 1 / g.fillSpeed);
  std::vector<float> rest;
  for (auto& bar : g.specFillBars) rest.push_back(bar->fill_amount());
  // Exact equality after another half second shows the bars have stopped, not merely slowed.
  run_to(now() + 0.5);
  for (size_t i = 0; i < rest.size(); ++i) {
    EXPECT_EQ(g.specFillBars[i]->fill_amount(), rest[i]) << i;
    EXPECT_GE(rest[i], Garage::kBarLow);
    EXPECT_LE(rest[i], Garage::kBarHigh);
  }
}

TEST_F(GarageTest, ScenesOutsideTheBuildAreNamedAndIgnored) {
  Garage& g = open_garage();
  g.SelectVehicle();
  g.Back();
  engine.run_for(0.1);
  EXPECT_EQ(engine.active_scene_name(), "Main");
  const auto errors = trace.errors();
  // The refused loads are recognised by the scene name inside the error text, so its wording may
  // change.
  for (const char* scene : {"ModeSelectionBus", "MainMenuScene"}) {
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(scene) != std::string::npos;
    })) << scene;
  }
  g.BackButtone();
  engine.run_for(0.1);
  EXPECT_EQ(trace.of("scene").back()["name"], "Main");
}

// The garage's own select and back buttons lead to the levels and the main panel.
TEST_F(GarageTest, SelectLeadsToLevelSelection) {
  open_garage();
  ASSERT_TRUE(press("Menu/Garage_Panel/Garage_UI/Select"));
  EXPECT_TRUE(panel_on(kLevelPanel));
  // Select has switched to the level panel, so the garage must be opened again before its Back
  // button can be pressed.
  open_panel(kGaragePanel);
  ASSERT_TRUE(press("Menu/Garage_Panel/Garage_UI/Back"));
  EXPECT_TRUE(panel_on(game::MainSript::kMainPanel));
}

// Every vehicle the garage offers is one the levels can set up.
TEST_F(GarageTest, EveryGarageVehicleDrivesInTheLevels) {
  // Counted before the loop, because play() leaves the menu scene and the garage with it.
  const size_t count = open_garage().Vehicle.size();
  for (size_t i = 0; i < count; ++i) {
    for (int level : {0, 4}) {
      SCOPED_TRACE("vehicle " + std::to_string(i) + ", level " + std::to_string(level));
      trace.events.clear();
      play(level, static_cast<int>(i));
      // Gives the level half a second of frames, so errors from its first updates are caught as
      // well as those from loading.
      engine.run_for(0.5);
      EXPECT_TRUE(vehicle().active_self());
      EXPECT_EQ(trace.errors(), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace menu_test
