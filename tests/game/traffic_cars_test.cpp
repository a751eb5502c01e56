// Traffic cars giving way and sounding their hits; pedestrians stumbling when hit.
#include <string>
#include <vector>

#include "game/traffic/population.h"
#include "game/traffic/trafic_car.h"
#include "game_play_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "traffic_fixture.h"

namespace traffic_test {
namespace {

using game::TraficCar;

// Cars are built from parts here instead of being loaded from a scene, so a test controls the
// position, the sounds and the visitors. Frames last 0.02 seconds and gravity is off, which keeps
// the bodies level.
class TrafficCarsTest : public TrafficWorld {
 protected:
  // A traffic car on a long straight path along +z with a give-way volume ahead of it.
  TraficCar& traffic_car(Vec3 at, std::vector<std::string> sounds = {"hit_a", "hit_b"},
                         std::string name = "Traffic") {
    // The path is 400 long so that the car does not reach its end and turn back for the next lap
    // while a test is still timing it.
    WaypointsHolder& h = path({at, at + Vec3{0, 0, 400}}, name + "_Path");
    WaypointMover& m = mover(&h, at, FollowType::Facing, LoopType::Cycled, name);
    td::GameObject& car = m.game_object();
    car.set_tag("Car");
    auto* body = car.add_component<td::Rigidbody>();
    body->settings.is_kinematic = true;
    car.add_component<td::BoxCollider>()->settings.size = {1.8f, 1.2f, 4.2f};
    td::GameObject* volume = engine.create_object("GiveWay", &car);
    // The volume is 5 long and centred 5 ahead, so it covers 2.5 to 7.5 in front of the car's
    // centre. The car's own box ends at 2.1, which leaves the two apart.
    volume->set_local_position({0, 0, 5});
    auto* trigger = volume->add_component<td::BoxCollider>();
    trigger->settings.size = {3, 2, 5};
    trigger->settings.is_trigger = true;
    auto* source = car.add_component<td::AudioSource>();
    // Keeps the source silent at the start, so that sounds in the trace come from hits.
    source->play_on_awake = false;
    auto* t = car.add_component<TraficCar>();
    t->soundSource = source;
    t->animationController = car.add_component<td::Animator>();
    t->hitSounds = std::move(sounds);
    return *t;
  }
  // A box body tagged `tag`, far away until moved.
  td::GameObject& visitor(std::string tag, Vec3 at = {100, 0, 0}) {
    // The name is built from the tag before the tag is moved away; swapping these two lines would
    // lose the name's prefix.
    td::GameObject* o = engine.create_object(tag + "_Visitor");
    o->set_tag(std::move(tag));
    o->set_position(at);
    o->add_component<td::Rigidbody>()->settings.is_kinematic = true;
    o->add_component<td::BoxCollider>();
    return *o;
  }
  // Both the mover and the animator must be on, so a car with only one of them stopped does not
  // count as driving. The fixture never sets WPMover, so step the engine at least once before
  // calling this.
  static bool driving(const TraficCar& t) {
    return t.WPMover->enabled() && t.animationController->enabled();
  }
  // Goes through the car's transform, so the point stays in the middle of the volume however far
  // the car has driven.
  static Vec3 ahead_of(const TraficCar& t) { return t.game_object().transform_point({0, 0, 5}); }
};

TEST_F(TrafficCarsTest, WaitsWhileThePlayerIsInsideAndDrivesOnFiveSecondsAfterItLeaves) {
  TraficCar& t = traffic_car({0, 0, 0});
  td::GameObject& player = visitor("Player");
  steps(50);
  EXPECT_TRUE(driving(t));
  EXPECT_TRUE(t.WPMover == t.get_component<WaypointMover>());

  player.set_position(ahead_of(t));
  steps(2);
  ASSERT_FALSE(driving(t));
  const Vec3 stopped_at = t.game_object().position();
  const double entered = now();
  // Twenty seconds is far beyond the five-second delay, which shows that the countdown does not
  // run from the moment of entry.
  run_to(entered + 20);
  EXPECT_FALSE(driving(t));  // waits as long as the player stays
  EXPECT_EQ(t.game_object().position(), stopped_at);

  player.set_position({100, 0, 0});
  steps(2);
  // Taken two steps after the move, so the exit itself may be up to 0.04 seconds older. The car
  // then drives on between 4.96 and 5 seconds after this time, inside the checked window of 4.9 to
  // 5.1.
  const double left = now();
  run_to(left + 4.9);
  EXPECT_FALSE(driving(t));
  run_to(left + 5.1);
  EXPECT_TRUE(driving(t));
  EXPECT_EQ(t.WPMover->currentWaypoint, 1);  // picks up where it stopped
  steps(10);
  EXPECT_GT(t.game_object().position().z, stopped_at.z);
}

TEST_F(TrafficCarsTest, OneOfTwoCarsLeavingLetsItDriveOnWhileTheOtherIsStillInside) {
  TraficCar& t = traffic_car({0, 0, 0});
  td::GameObject& player = visitor("Player");
  // Parked on the opposite side from the player, so the two visitors do not start inside each
  // other.
  td::GameObject& other = visitor("Car", {-100, 0, 0});
  steps(5);
  player.set_position(ahead_of(t) + Vec3{-0.6f, 0, 0});
  other.set_position(ahead_of(t) + Vec3{0.6f, 0, 1});
  steps(2);
  EXPECT_FALSE(driving(t));
  // Only this car leaves. The countdown starts with a single exit and does not wait for the volume
  // to be empty.
  other.set_position({-100, 0, 0});
  steps(2);
  const double left = now();
  run_to(left + 4.9);
  EXPECT_FALSE(driving(t));
  run_to(left + 5.1);
  EXPECT_TRUE(driving(t));  // although the player is still in the volume
}

TEST_F(TrafficCarsTest, OnlyPlayerAndCarTagsMakeItGiveWay) {
  struct Case {
    const char* tag;
    bool gives_way;
  };
  // The lower-case "player" shows that tags are compared with regard to case.
  const Case cases[] = {{"Player", true}, {"Car", true}, {"Tree", false}, {"player", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    TraficCar& t = traffic_car({0, 0, 0});
    td::GameObject& v = visitor(c.tag);
    steps(2);
    v.set_position(ahead_of(t));
    steps(2);
    EXPECT_EQ(driving(t), !c.gives_way);
    v.set_position({100, 0, 0});
    // Six seconds outlast the five-second delay, so a car that gave way must be moving again, and
    // one that never stopped must still be.
    run_to(now() + 6);
    EXPECT_TRUE(driving(t));
    // Every case builds at the origin, so leftovers would stand in the next car's way. The volume
    // is a child of the car and goes with it.
    discard({&t.WPMover->waypointsHolder->game_object(), &t.game_object(), &v});
  }
}

TEST_F(TrafficCarsTest, HitSoundsStepThroughOneSharedIndex) {
  TraficCar& a = traffic_car({0, 0, 0}, {"hit_a", "hit_b"}, "A");
  TraficCar& b = traffic_car({20, 0, 0}, {"bump_a", "bump_b"}, "B");
  td::GameObject& player = visitor("Player");
  steps();
  td::Collision by_player;
  by_player.game_object = &player;
  td::Collision by_tree = by_player;
  td::GameObject& tree = visitor("Tree");
  by_tree.game_object = &tree;

  struct Hit {
    TraficCar* car;
    const td::Collision* by;
    std::string clip;  // "" none
  };
  // The index starts at 0. The first hit plays hit_a and moves it to 1, so B plays its own second
  // clip, bump_b, and wraps it to 0. The tree changes nothing, and two more hits on A play hit_a
  // and hit_b and end at 0 again.
  const Hit hits[] = {{&a, &by_player, "hit_a"},
                      {&b, &by_player, "bump_b"},
                      {&a, &by_tree, ""},
                      {&a, &by_player, "hit_a"},
                      {&a, &by_player, "hit_b"}};
  for (const Hit& h : hits) {
    const size_t before = trace.of("sound").size();
    // The handler is called directly, so the order of hits is exact and no physical contact is
    // needed.
    h.car->on_collision_enter(*h.by);
    const auto sounds = trace.of("sound");
    if (h.clip.empty()) {
      EXPECT_EQ(sounds.size(), before);
    } else {
      ASSERT_EQ(sounds.size(), before + 1);
      EXPECT_EQ(sounds.back()["clip"], h.clip);
      EXPECT_EQ(sounds.back()["op"], "play");
    }
  }
  EXPECT_EQ(TraficCar::soundIndex(engine), 0);
}

TEST_F(TrafficCarsTest, AShortListNeverReadsPastItsEndAndAnEmptyOneIsSilent) {
  TraficCar& long_list = traffic_car({0, 0, 0}, {"a", "b", "c"}, "Long");
  TraficCar& short_list = traffic_car({20, 0, 0}, {"x"}, "Short");
  TraficCar& silent = traffic_car({40, 0, 0}, {}, "Silent");
  steps();
  long_list.PlayNextHitSound();
  long_list.PlayNextHitSound();
  // Two plays on a list of three leave the index at 2, the position that the list of one does not
  // have.
  ASSERT_EQ(TraficCar::soundIndex(engine), 2);
  short_list.PlayNextHitSound();  // index 2 on a list of one
  EXPECT_EQ(trace.of("sound").back()["clip"], "x");
  EXPECT_EQ(TraficCar::soundIndex(engine), 0);
  const size_t played = trace.of("sound").size();
  // An empty list must neither add a sound nor move the shared index, or it would shift the clips
  // of other cars.
  silent.PlayNextHitSound();
  EXPECT_EQ(trace.of("sound").size(), played);
  EXPECT_EQ(TraficCar::soundIndex(engine), 0);
}

TEST_F(TrafficCarsTest, ARealCollisionWithThePlayerSoundsAHit) {
  TraficCar& t = traffic_car({0, 0, 0}, {"crash"});
  // With the mover paused the car stays at the origin, in the line of the player coming along x.
  t.get_component<WaypointMover>()->Pause();
  td::GameObject* player = engine.create_object("Player_Car");
  player->set_tag("Player");
  player->set_position({6, 0, 0});
  // Not set to kinematic, unlike the visitors, so that its velocity carries it into the car. At 10
  // per second the 50 steps cover up to 10 units, enough for the 6 between the centres.
  auto* body = player->add_component<td::Rigidbody>();
  player->add_component<td::BoxCollider>();
  steps();
  body->set_velocity({-10, 0, 0});
  steps(50);
  const auto sounds = trace.of("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front()["clip"], "crash");
}

// The literals in the tests below fill these flags by position, so changing their order changes
// what every expected state means.
struct State {
  bool walk, stumble, look, sound, moving;
  bool operator==(const State&) const = default;
};

class PedestrianTest : public TrafficWorld {
 protected:
  td::GameObject* walker = nullptr;
  td::AudioSource* scream = nullptr;
  td::Animator* anim = nullptr;
  WaypointMover* feet = nullptr;
  td::GameObject* player = nullptr;

  void SetUp() override {
    // The base set-up registers the components and must run before any of them is added.
    TrafficWorld::SetUp();
    WaypointsHolder& h = path({{0, 0, 0}, {0, 0, 50}}, "Pavement");
    feet = &mover(&h, {0, 0, 0}, FollowType::Facing, LoopType::PingPong, "Walker");
    feet->movementSpeed = 1.5f;
    walker = &feet->game_object();
    scream = walker->add_component<td::AudioSource>();
    scream->clip = "ouch";
    // Starts switched off: a hit has to enable it, and state() reads that flag as the sound being
    // on.
    scream->set_enabled(false);
    anim = walker->add_component<td::Animator>();
    anim->set_bool("Walk", true);
    walker->add_component<game::Population>();
    player = engine.create_object("Player_Car");
    player->set_tag("Player");
    steps();
  }
  // Calls the handler with only the other object filled in, so the start of the reaction is known
  // exactly and no contact can repeat it.
  void hit_by(td::GameObject& o) {
    td::Collision c;
    c.game_object = &o;
    walker->get_component<game::Population>()->on_collision_enter(c);
  }
  State state() const {
    return {anim->get_bool("Walk"), anim->get_bool("Stumble"), anim->get_bool("Look"),
            scream->enabled(), feet->enabled()};
  }
};

// Lets a failed comparison print the flags by name. It has to stay in the namespace of State for
// the test library to find it.
std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << "{walk " << s.walk << ", stumble " << s.stumble << ", look " << s.look << ", sound "
            << s.sound << ", mover " << s.moving << "}";
}

TEST_F(PedestrianTest, StumblesLooksAroundAndWalksOn) {
  constexpr State kWalking{true, false, false, false, true};
  constexpr State kStumbling{false, true, false, true, false};
  constexpr State kLooking{false, false, true, false, false};
  const double t0 = now();
  hit_by(*player);
  struct At {
    double t;
    State s;
  };
  // Samples 0.1 seconds either side of the changes at 3 and 6, a margin of five steps. All times
  // count from t0, so rounding to whole steps does not add up.
  const At timeline[] = {
      {0.1, kStumbling}, {2.9, kStumbling}, {3.1, kLooking}, {5.9, kLooking}, {6.1, kWalking}};
  for (const At& a : timeline) {
    run_to(t0 + a.t);
    EXPECT_EQ(state(), a.s) << "at " << a.t;
  }
  EXPECT_EQ(trace.of("sound").front()["clip"], "ouch");
}

TEST_F(PedestrianTest, TwoHitsASecondApartOverlap) {
  constexpr State kWalking{true, false, false, false, true};
  constexpr State kStumbling{false, true, false, true, false};
  constexpr State kLooking{false, false, true, false, false};
  const double t0 = now();
  hit_by(*player);
  run_to(t0 + 1);
  hit_by(*player);
  struct At {
    double t;
    State s;
  };
  // The first sequence moves on at 3 and 6, the second at 4 and 7: the pedestrian walks at 6
  // while the second one still runs, and that one's last step changes nothing more.
  const At timeline[] = {{2.9, kStumbling}, {3.1, kLooking}, {4.1, kLooking},
                         {6.1, kWalking},   {6.9, kWalking}, {7.1, kWalking}};
  for (const At& a : timeline) {
    run_to(t0 + a.t);
    EXPECT_EQ(state(), a.s) << "at " << a.t;
  }
}

TEST_F(PedestrianTest, OtherTagsAreIgnored) {
  td::GameObject* car = engine.create_object("Traffic");
  car->set_tag("Car");
  const Vec3 before = walker->position();
  hit_by(*car);
  // One second at a speed of 1.5 is enough for a clear move along z, which proves that the walk
  // went on and not just that the flags stayed unchanged.
  run_to(now() + 1);
  EXPECT_TRUE(feet->enabled());
  EXPECT_FALSE(anim->get_bool("Stumble"));
  EXPECT_GT(walker->position().z, before.z);
}

}  // namespace
}  // namespace traffic_test

namespace gameplay_test {
namespace {

// The hit-sound index belongs to the run, not to a scene: a replayed level goes on from it.
TEST_F(GamePlayTest, HitSoundIndexCarriesOverASceneReload) {
  constexpr const char* kCar = "Levels/Level_2/L1_Traffic/L1_TrafficCar_1";
  play(1);
  run_to(0.1);
  engine.find(kCar)->get_component<game::TraficCar>()->PlayNextHitSound();
  // The car is looked up again by its path after this, because the pointer from the first run
  // belongs to the old scene.
  play(1);
  run_to(0.1);
  engine.find(kCar)->get_component<game::TraficCar>()->PlayNextHitSound();
  const auto sounds = trace.of("sound");
  std::vector<std::string> clips;
  for (const auto& e : sounds)
    if (e["path"] == kCar) clips.push_back(e["clip"]);
  EXPECT_EQ(clips, (std::vector<std::string>{"car_hit_1", "car_hit_2"}));
}

}  // namespace
}  // namespace gameplay_test
