// The volumes the player car drives into: what each tag does on entry, the closing scene of the
// finish in each level, the pick-ups, and the stay and exit rules.
#include "driving_fixture.h"
#include "platform/anim/animation.h"

namespace gameplay_test {
namespace {

TEST_F(DrivingTest, AHurdleVolumeCostsAChanceButShowsNoFace) {
  play(1);
  gp().totalChances = 2;
  volume("Hurdel");
  step();
  EXPECT_EQ(gp().totalChances, 1);
  EXPECT_EQ(chance_label(), " 1");
  EXPECT_FALSE(gp().Emo_Hurdel->active_self());
  EXPECT_EQ(endings(), 0u);
  volume("Hurdel");
  step();
  EXPECT_EQ(gp().totalChances, 0);
  EXPECT_EQ(endings(), 1u);
  // A tree's lock-out does not cover volumes.
  bump("Tree");
  volume("Hurdel");
  step();
  EXPECT_EQ(gp().totalChances, -1);
  EXPECT_EQ(endings(), 2u);
}

// Volumes whose work is done on entry: the collider goes off and the markers switch. The first
// child starts on, the second off.
struct Marker {
  const char* tag;
  bool first_after, second_after;
  bool collider_off;
};

const Marker kMarkers[] = {
    {"Chek", true, true, true},   {"OBJ", false, true, true},
    {"chek", true, false, false},  // tags match exactly, case included
    {"Obj", true, false, false},  {"Untagged", true, false, false},
};

TEST_F(DrivingTest, CheckpointAndObjectVolumesSwitchTheirMarkers) {
  for (const Marker& c : kMarkers) {
    SCOPED_TRACE(c.tag);
    play(1);
    td::GameObject* v = volume(c.tag, 2);
    v->child(1)->set_active(false);
    step();
    EXPECT_EQ(v->child(0)->active_self(), c.first_after);
    EXPECT_EQ(v->child(1)->active_self(), c.second_after);
    EXPECT_EQ(!v->get_component<td::BoxCollider>()->enabled(), c.collider_off);
    EXPECT_EQ(gp().totalChances, 20);
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

// The finish of each level: when the level completes after the car drives in, and what the
// music does. Entered at 40 s, once every opening is over.
struct Closing {
  int level;
  std::optional<double> completes_after;  // s after entry; none: the level ends elsewhere
  double camera_off_after;                // s after entry
  bool music_stopped;
  float music_volume;  // after the closing scene, if it runs
};

const Closing kClosings[] = {
    {0, 4, 0, false, 0},
    {1, 4, 0, false, 0},
    {3, 4, 0, false, 0},
    {4, 22, 14, false, 0.2f},  // the music plays on under the door scene
    {6, 18.34, 1, true, kSceneMusicVolume},
    {7, 22, 14, true, kSceneMusicVolume},
    {2, std::nullopt, 0, false, 0.2f},
    {5, std::nullopt, 0, false, 0.5f},
};

TEST_F(DrivingTest, TheFinishRunsTheClosingSceneOfItsLevel) {
  constexpr double kEntry = 40;
  for (const Closing& c : kClosings) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    play(c.level);
    run_to(kEntry - 0.1);
    ASSERT_TRUE(ui_on());
    td::GameObject* finish = volume("Finish", 2);
    finish->child(0)->set_active(false);
    const int32_t paid = completions();
    const auto entered = when([&] { return !ui_on(); }, kEntry + 0.1);
    ASSERT_TRUE(entered);
    EXPECT_FALSE(finish->child(1)->active_self());

    if (!c.completes_after) {
      const bool camera = camera_on();
      run_to(*entered + 30);
      EXPECT_EQ(completions(), paid);
      EXPECT_EQ(camera_on(), camera);
      EXPECT_TRUE(finish->get_component<td::BoxCollider>()->enabled());
      EXPECT_FALSE(finish->child(0)->active_self());
      EXPECT_NEAR(gp().BG_Music->volume(), c.music_volume, 1e-6);
      continue;
    }
    run_to(*entered + c.camera_off_after + kFrame);
    EXPECT_FALSE(camera_on());
    EXPECT_NEAR(body().settings.drag, 12, 1e-6);
    EXPECT_FALSE(finish->get_component<td::BoxCollider>()->enabled());
    const auto done = when([&] { return completions() > paid; }, *entered + 30);
    ASSERT_TRUE(done);
    EXPECT_NEAR(*done - *entered, *c.completes_after, 0.03);
    EXPECT_TRUE(finish->child(0)->active_self());
    EXPECT_EQ(!gp().BG_Music->is_playing(), c.music_stopped);
    EXPECT_NEAR(gp().BG_Music->volume(), c.music_volume, 1e-6);
    EXPECT_EQ(completions(), paid + 1);
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

// Level 4 parks the car at its finish spot and swaps the door scenes half a second in.
TEST_F(DrivingTest, LevelFourFinishParksTheCarForTheDoorScene) {
  play(4);
  run_to(30);
  game::Player& p = player();
  p.L4_Dooor_Open->set_active(true);
  volume("Finish", 2);
  step();
  const td::GameObject& spot = *gp().other_Dat.at(4);
  EXPECT_NEAR(td::distance(vehicle().position(), spot.position()), 0, 0.05);
  EXPECT_TRUE(p.L4_Dooor_Open->active_self());
  run_to(30.55);
  EXPECT_FALSE(p.L4_Dooor_Open->active_self());
  EXPECT_TRUE(p.L4_Door_Close->active_self());
}

// Entering a finish and then leaving the car's object ends its closing scene with it.
TEST_F(DrivingTest, DeactivatingTheCarStopsItsTriggerSequences) {
  play(1);
  volume("Finish", 2);
  step();
  run_to(1);
  vehicle().set_active(false);
  run_to(10);
  EXPECT_EQ(completions(), 0);
}

// Two volumes entered in the same step run side by side.
TEST_F(DrivingTest, TwoVolumesAtOnceRunTwoSequences) {
  play(1);
  td::GameObject* a = volume("Finish", 2);
  td::GameObject* b = volume("Finish", 2);
  a->child(0)->set_active(false);
  b->child(0)->set_active(false);
  step();
  run_to(4.1);
  EXPECT_EQ(completions(), 2);
  EXPECT_TRUE(a->child(0)->active_self());
  EXPECT_TRUE(b->child(0)->active_self());
}

// Notes whether the car was kinematic when the level controller hid the level.
class KinematicProbe : public td::Behaviour {
  TD_BEHAVIOUR(KinematicProbe)
 public:
  td::Rigidbody* body = nullptr;
  std::optional<bool> kinematic_when_hidden;
  void on_disable() override { kinematic_when_hidden = body->settings.is_kinematic; }
};

// The car is made kinematic before the level fails, so it stays where it failed.
TEST_F(DrivingTest, AFailVolumeHoldsTheCarBeforeFailing) {
  play(1);
  auto* probe = gp().Levels_Game.at(1)->add_component<KinematicProbe>();
  probe->body = &body();
  td::GameObject* fail = volume("Fail");
  EXPECT_FALSE(body().settings.is_kinematic);
  step();
  ASSERT_TRUE(probe->kinematic_when_hidden);  // failing hides the level first
  EXPECT_TRUE(*probe->kinematic_when_hidden);
  EXPECT_FALSE(fail->get_component<td::BoxCollider>()->enabled());
  EXPECT_EQ(endings(), 1u);
}

// Entering a "Frez" volume levels the car and locks its rotation; leaving frees every axis,
// whatever was locked before.
TEST_F(DrivingTest, LeavingAFreezeVolumeFreesEveryConstraint) {
  const td::Constraints kBefore[] = {td::Constraints::none(),
                                     td::Constraints::freeze_position(),
                                     td::Constraints::freeze_all(),
                                     {false, true, false, false, false, true}};
  for (const td::Constraints& before : kBefore) {
    play(1);
    body().settings.constraints = before;
    vehicle().set_euler_angles({8, 30, 2});
    td::GameObject* frez = volume("Frez");
    step();
    EXPECT_EQ(body().settings.constraints, td::Constraints::freeze_rotation());
    const td::Vec3 euler = vehicle().euler_angles();
    EXPECT_NEAR(std::remainder(euler.x, 360.0f), 0, 0.5);
    EXPECT_NEAR(euler.y, 30, 0.5);
    frez->set_active(false);  // the car is out
    EXPECT_EQ(body().settings.constraints, td::Constraints::none());
  }
}

TEST_F(DrivingTest, RewindZonesAnimateTheHintWhileInside) {
  play(1);
  td::Animation& hint = *gp().Rewind_Animd;
  td::GameObject* zone = volume("rewind");
  EXPECT_FALSE(hint.enabled());
  step();
  EXPECT_TRUE(hint.enabled());
  hint.set_enabled(false);
  step();  // every step inside switches it on again
  EXPECT_TRUE(hint.enabled());
  zone->set_active(false);
  EXPECT_FALSE(hint.enabled());
}

// Level 6's pick-up volume hands the car to the level controller's pick-up scene.
TEST_F(DrivingTest, LevelSixPickUpHidesTheCarForTheControllersScene) {
  play(6);
  run_to(1);
  volume("L7_pick");
  step();
  EXPECT_FALSE(player().Driver_->active_self());
  EXPECT_TRUE(on(gp().L7, 3));
  EXPECT_FALSE(on(gp().L7, 2));
  EXPECT_NEAR(body().settings.drag, 12, 1e-6);
  EXPECT_FALSE(vehicle().active_self());
  EXPECT_TRUE(on(gp().Panels, 4));  // the controller's sequence has begun
  run_to(1.3);
  EXPECT_TRUE(vehicle().active_self());
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

// The two door pick-ups: park, play the door scene for 13 s, hand the car back.
struct PickUpCase {
  const char* tag;
  int level;
  bool volume_object_off;
  const char* spot;  // where the car is parked
};

const PickUpCase kPickUps[] = {
    {"L4_Pick", 4, false, "Levels/Level_5/L4_PickPoint"},
    {"L8_Pick", 7, true, "Levels/Level_8/L7_DrivingRules/L8_AfterPick"},
};

TEST_F(DrivingTest, PickUpsParkTheCarPlayTheDoorSceneAndHandItBack) {
  for (const PickUpCase& c : kPickUps) {
    SCOPED_TRACE(c.tag);
    play(c.level);
    run_to(30);
    game::Player& p = player();
    td::GameObject* v = volume(c.tag, 4);
    const auto held = when([&] { return body().settings.drag > 1; }, 31);
    ASSERT_TRUE(held);
    const double entered = *held;
    if (c.volume_object_off) {
      EXPECT_FALSE(v->active_self());
    } else {
      EXPECT_TRUE(v->active_self());
      EXPECT_FALSE(v->get_component<td::BoxCollider>()->enabled());
      EXPECT_FALSE(v->child(0)->active_self());
      EXPECT_TRUE(v->child(1)->active_self());
      EXPECT_FALSE(v->child(3)->active_self());
    }
    run_to(entered + 0.5 + kFrame);
    EXPECT_NEAR(td::distance(vehicle().position(), engine.find(c.spot)->position()), 0, 0.05);
    EXPECT_TRUE(camera_on());
    run_to(entered + 1 + kFrame);
    EXPECT_TRUE(body().settings.is_kinematic);
    EXPECT_FALSE(ui_on());
    EXPECT_FALSE(camera_on());
    EXPECT_FALSE(p.Dummy_Door->active_self());
    EXPECT_TRUE((c.level == 4 ? p.L4_Dooor_Open : p.L8_Dooor_Open)->active_self());
    run_to(entered + 14 - kFrame);
    EXPECT_TRUE(body().settings.is_kinematic);
    run_to(entered + 14 + kFrame);
    EXPECT_FALSE(body().settings.is_kinematic);
    EXPECT_TRUE(camera_on());
    EXPECT_TRUE(ui_on());
    EXPECT_NEAR(body().settings.drag, 0.01, 1e-6);
    EXPECT_EQ(on(gp().other_Dat, 17), c.level == 7);
    EXPECT_EQ(on(gp().other_Dat, 16), false);  // never on before, off after the second
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

}  // namespace
}  // namespace gameplay_test
