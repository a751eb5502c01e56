// Race standings: the ranking, route progress, place markers, the stop after the finish and
// the one race result, on small fields built in code and on the race level itself.
#include <string>
#include <vector>

#include "game/menus/prefs_keys.h"
#include "game/traffic/race_manager.h"
#include "game_play_fixture.h"
#include "traffic_fixture.h"

namespace traffic_test {
namespace {

using game::CarProgress;

// The cars here are bare objects carrying a CarProgress, so a test sets their fields or calls
// their methods directly instead of driving them.
class RaceProgressTest : public TrafficWorld {
 protected:
  // The object's name matters to the sorting test, which reads it back to spell out the order.
  CarProgress& racer(std::string name, Vec3 at = {}) {
    td::GameObject* o = engine.create_object(std::move(name));
    o->set_position(at);
    return *o->add_component<CarProgress>();
  }
};

// Each case writes new keys into the same four cars, sorts them and joins their names. With keys
// {1,4}, {1,3}, {1,1}, {0,0}, the cars P, A and B tie on one point and rank by distance 1, 3, 4,
// and C comes last without a point, which gives "BAPC".
TEST_F(RaceProgressTest, StandingsSortByPointsThenDistanceAndKeepTheOrderOfEquals) {
  struct Keys {
    int points;
    float distance;
  };
  struct Case {
    const char* what;
    std::vector<Keys> keys;  // cars P, A, B, C in list order
    std::string order;       // places, first to last
  };
  const Case cases[] = {
      {"all equal", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, "PABC"},
      {"one ahead", {{0, 0}, {1, 0}, {0, 0}, {0, 0}}, "APBC"},
      {"tie on both keys keeps list order", {{2, 5}, {1, 0}, {1, 0}, {2, 5}}, "PCAB"},
      {"distance breaks a tie, lower first", {{1, 4}, {1, 3}, {1, 1}, {0, 0}}, "BAPC"},
      {"points outrank distance", {{1, 90}, {0, 0}, {2, 50}, {1, 10}}, "BCPA"},
  };
  std::vector<td::Ref<CarProgress>> field;
  for (const char* n : {"P", "A", "B", "C"}) field.emplace_back(&racer(n));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy puts the list back in P, A, B, C order. Sorting the previous case's result
    // instead would change which of two equal cars comes first.
    std::vector<td::Ref<CarProgress>> cars = field;
    for (size_t i = 0; i < cars.size(); ++i) {
      cars[i]->currentWaypointIndex = c.keys[i].points;
      cars[i]->distanceToNextWaypoint = c.keys[i].distance;
    }
    game::sort_standings(cars);
    std::string order;
    for (auto& car : cars) order += car->game_object().name();
    EXPECT_EQ(order, c.order);
  }
}

// The route runs along z with points at 0, 10, 20 and 30, and the index names the last point
// passed, starting at 0.
TEST_F(RaceProgressTest, OnePointPassedPerFrameUpToTheLast) {
  std::vector<td::Ref<td::GameObject>> route;
  for (float z : {0.f, 10.f, 20.f, 30.f}) {
    td::GameObject* p = engine.create_object("Point");
    p->set_position({0, 0, z});
    route.emplace_back(p);
  }
  CarProgress& car = racer("Car", {0, 0, 5});
  car.waypoints = route;
  steps();
  EXPECT_EQ(car.currentWaypointIndex, 0);      // short of point 1
  // At z = 25 two points are behind the car, yet the index goes to 1 and then 2 over two frames.
  // It stays at 2 on the third because point 3, at z = 30, is still ahead. The car is also 3 off
  // the line, so a point counts without being touched exactly.
  car.game_object().set_position({3, 0, 25});  // past points 1 and 2 at once
  steps();
  EXPECT_EQ(car.currentWaypointIndex, 1);
  steps();
  EXPECT_EQ(car.currentWaypointIndex, 2);
  steps();
  EXPECT_EQ(car.currentWaypointIndex, 2);
  // Far beyond the route and with frames to spare, the index must stop at 3, the last valid entry
  // of four.
  car.game_object().set_position({0, 0, 500});
  steps(5);
  EXPECT_EQ(car.currentWaypointIndex, 3);  // the last point ends the count
}

TEST_F(RaceProgressTest, MarkersChangeOnlyWhenThePlaceDoes) {
  CarProgress& car = racer("Car");
  std::vector<td::GameObject*> markers;
  for (int r = 0; r < 4; ++r) {
    markers.push_back(engine.create_object("Place_" + std::to_string(r)));
    // Two lit markers are a state that showing a place would not leave behind, so marker 3 still
    // being lit after progessFun(0) proves that the call touched nothing.
    markers.back()->set_active(r == 0 || r == 3);  // whatever the scene shows
    car.RankPos.emplace_back(markers.back());
  }
  car.progessFun(0);  // the place it already has: nothing changes
  EXPECT_TRUE(markers[3]->active_self());
  car.progessFun(2);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(markers[r]->active_self(), r == 2) << r;
  EXPECT_EQ(car.shown_rank(), 2);
}

// The same volume is entered twice with only its tag changed, so the tag alone decides whether the
// car has finished.
TEST_F(RaceProgressTest, OnlyFinishVolumesCount) {
  CarProgress& car = racer("Car");
  td::GameObject& gate = box({0, 0, 50}, {4, 4, 1}, "Gate");
  gate.set_tag("Chek");
  gate.get_component<td::BoxCollider>()->settings.is_trigger = true;
  car.on_trigger_enter(*gate.get_component<td::BoxCollider>());
  EXPECT_FALSE(car.isfinish);
  gate.set_tag("Finish");
  car.on_trigger_enter(*gate.get_component<td::BoxCollider>());
  EXPECT_TRUE(car.isfinish);
}

}  // namespace
}  // namespace traffic_test

namespace gameplay_test {
namespace {

using game::CarProgress;
using game::RaceManager;
constexpr int kRaceLevel = 2;

class RaceLevelTest : public GamePlayTest {
 protected:
  // Looked up on every call instead of kept, because several tests call play() again in a loop and
  // a stored reference would belong to the earlier run.
  RaceManager& manager() {
    return *engine.find("Levels/Level_3/L2_Race/L2_RaceManager")->get_component<RaceManager>();
  }
  CarProgress& progress(const std::string& path) {
    return *engine.find(path)->get_component<CarProgress>();
  }
  // Computer cars count from 0 here but from 1 in the scene, so racer(0) is RaceCar_1.
  CarProgress& racer(int i) { return progress("Levels/Level_3/RaceCar_" + std::to_string(i + 1)); }
  CarProgress& player() { return *vehicle().get_component<CarProgress>(); }
  // The manager keeps its list in standings order, so the index is the place, with 0 for first. A
  // car that is not listed gives -1.
  int place_of(const CarProgress& c) {
    auto& cars = manager().cars;
    for (size_t i = 0; i < cars.size(); ++i)
      if (cars[i].get() == &c) return static_cast<int>(i);
    return -1;
  }
  bool panel_on(size_t i) { return gp().Panels.at(i)->active_self(); }
  // Counts how often the panel was switched on according to the trace. Its active state alone
  // could not tell one showing from two.
  int panel_shows(const std::string& path) {
    int n = 0;
    for (const auto& e : trace.of("active"))
      if (e["path"] == path && e["value"] == true) ++n;
    return n;
  }
};

TEST_F(RaceLevelTest, TheChosenVehicleTakesTheFirstSlot) {
  for (int vehicle : {0, 1}) {
    SCOPED_TRACE(vehicle);
    play(kRaceLevel, vehicle);
    run_to(0.1);
    EXPECT_EQ(manager().player_car(), &player());
    EXPECT_EQ(manager().cars.size(), 4u);
    EXPECT_EQ(place_of(player()), 0);  // equal keys: entry 0 stays first
  }
}

TEST_F(RaceLevelTest, PlacesUpToThirdCompleteFourthFailsAndOnlyOnce) {
  struct Case {
    int ahead;  // computer cars past more points than the player
    bool completes;
  };
  const Case cases[] = {{0, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead);
    // Cash is reset for each case, so the 1000 from a completed race cannot pass for a reward in
    // the failing one.
    store().set_int(game::prefs::kTotalCash, 0);
    play(kRaceLevel);
    run_to(0.1);
    // Two points against the player's none puts these cars ahead. They do not set off until 15 s,
    // so the places hold while the result is decided.
    for (int i = 0; i < c.ahead; ++i) racer(i).currentWaypointIndex = 2;
    run_to(0.2);
    ASSERT_EQ(place_of(player()), c.ahead);
    player().isfinish = true;
    run_to(0.3);
    EXPECT_TRUE(player().resultCalled);
    // The long wait leaves time for the panel to appear, and for a second result to show up if one
    // were wrongly given.
    run_to(10);
    EXPECT_EQ(panel_on(1), c.completes);
    EXPECT_EQ(panel_on(0), !c.completes);
    EXPECT_EQ(store().get_int(game::prefs::kTotalCash), c.completes ? 1000 : 0);
    const int shown = panel_shows("Canvas/Complete_Panel") + panel_shows("Canvas/Failed_Panel");
    EXPECT_EQ(shown, 1);
    trace.events.clear();
  }
}

TEST_F(RaceLevelTest, WithoutAPlayerTaggedCarNoResultComes) {
  play(kRaceLevel);
  vehicle().set_tag("Untagged");  // before the manager's start
  run_to(0.1);
  EXPECT_EQ(manager().player_car(), nullptr);
  player().isfinish = true;
  // Three points should lift this car to place 0, which shows that sorting does not depend on
  // finding a player.
  racer(0).currentWaypointIndex = 3;
  run_to(8);
  EXPECT_FALSE(panel_on(0));
  EXPECT_FALSE(panel_on(1));
  EXPECT_EQ(place_of(racer(0)), 0);  // the standings still run
}

TEST_F(RaceLevelTest, AFinishedComputerCarDrivesOnTwoSecondsThenFreezes) {
  play(kRaceLevel);
  run_to(17);  // the computer cars left at 15 s
  CarProgress& car = racer(1);
  td::Rigidbody& rb = *car.get_component<td::Rigidbody>();
  ASSERT_GT(rb.velocity().length(), 1);
  car.isfinish = true;
  player().isfinish = false;
  // The checks at 1.9 s and 2.1 s after this moment bracket the two-second delay.
  const double finished = now();
  run_to(finished + 1.9);
  EXPECT_FALSE(car.hasStopped);
  EXPECT_FALSE(rb.settings.is_kinematic);
  EXPECT_GT(rb.velocity().length(), 1);
  run_to(finished + 2.1);
  EXPECT_TRUE(car.hasStopped);
  EXPECT_TRUE(rb.settings.is_kinematic);
  EXPECT_EQ(rb.velocity(), td::Vec3::zero());
  EXPECT_EQ(rb.angular_velocity(), td::Vec3::zero());
  // Kept after the freeze so that any drift over the next three seconds shows.
  const td::Vec3 at = car.game_object().position();
  run_to(finished + 5);
  EXPECT_EQ(car.game_object().position(), at);
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

TEST_F(RaceLevelTest, ThePlayerCarIsNeverStoppedByTheStandings) {
  play(kRaceLevel);
  run_to(0.1);
  player().isfinish = true;
  // Well past the two seconds after which a finished computer car would be frozen.
  run_to(5);
  EXPECT_FALSE(player().hasStopped);
  EXPECT_FALSE(body().settings.is_kinematic);
}

TEST_F(RaceLevelTest, AnOvertakenLeaderSwapsMarkers) {
  play(kRaceLevel);
  run_to(0.1);
  CarProgress& you = player();
  CarProgress& red = racer(0);
  // Writes one digit per marker, first place leftmost, so "0100" means only the second-place
  // marker is lit. A second lit marker would show up too.
  auto shown = [](const CarProgress& c) {
    std::string s;
    for (auto& m : c.RankPos) s += m->active_self() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(you), "1000");  // first from the start: the scene's own marker
  EXPECT_EQ(shown(red), "0100");
  // A one-point lead reverses the two cars, so both sets of markers have to change.
  red.currentWaypointIndex = 1;
  run_to(0.2);
  EXPECT_EQ(shown(red), "1000");
  EXPECT_EQ(shown(you), "0100");
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

TEST_F(RaceLevelTest, AFieldShortOfEntriesIsNamedInTheError) {
  struct Case {
    const char* what;
    int vehicle;
    std::string error;
  };
  const Case cases[] = {
      {"no progress for the chosen vehicle", 1, "allCars has 1 entries, none for vehicle 1"},
      {"too few place markers", 0, "RankPos has 1 markers, none for place 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.events.clear();
    play(kRaceLevel, c.vehicle);
    // The lists are cut after loading but before the first frame, so the manager starts with the
    // short ones. Vehicle 1 needs entry 1 of allCars, and the first computer car, second on equal
    // keys, needs marker 1; in both cases only entry 0 is left.
    if (c.vehicle == 1)
      manager().allCars.resize(1);
    else
      racer(0).RankPos.resize(1);
    run_to(0.1);
    const auto errors = trace.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
  }
}

}  // namespace
}  // namespace gameplay_test
