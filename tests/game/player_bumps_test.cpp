// The player car's start rule and its bumps: trees and poles lock out collisions for a while,
// hurdles cost the level's chances, and each bump leaves its effect where it happened.
#include "driving_fixture.h"
#include "platform/anim/particle_system.h"

namespace gameplay_test {
namespace {

TEST_F(DrivingTest, StartShowsTheRacePanelOrHealthBarOfItsLevel) {
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    play(level);
    run_to(0.1);
    EXPECT_EQ(player().Racing_Canvas->active_self(), level == 2);
    EXPECT_EQ(player().Health_Bar->active_self(), level == 5);
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

// A first bump, then a hurdle some time later: within the lock-out it is ignored.
struct LockOut {
  const char* first;  // tag of the first bump
  double hurdle_at;   // s after it
  int chances_lost;   // by the hurdle
};

const LockOut kLockOuts[] = {
    {"Tree", 2.9, 0}, {"Tree", 3.1, 1},   {"Poll", 1.9, 0},
    {"Poll", 2.1, 1}, {"Hurdel", 0.1, 1},  // a hurdle locks nothing: the second costs too
    {"Car", 0.1, 1},                       // other bumps are not the player's business
};

TEST_F(DrivingTest, HurdlesWithinTheLockOutAfterATreeOrPoleCostNothing) {
  for (const LockOut& c : kLockOuts) {
    SCOPED_TRACE(std::string(c.first) + " then a hurdle " + std::to_string(c.hurdle_at) +
                 " s later");
    play(1);
    run_to(1);
    bump(c.first);
    const int32_t before = gp().totalChances;
    run_to(1 + c.hurdle_at);
    bump("Hurdel");
    EXPECT_EQ(before - gp().totalChances, c.chances_lost);
    EXPECT_EQ(chance_label(), " " + std::to_string(gp().totalChances));
  }
}

TEST_F(DrivingTest, EachHurdleBumpShowsTheHurdleFaceForTwoSeconds) {
  play(1);
  run_to(1);
  bump("Hurdel");
  EXPECT_TRUE(gp().Emo_Hurdel->active_self());
  run_to(2);
  bump("Hurdel");
  EXPECT_EQ(gp().totalChances, 18);
  EXPECT_EQ(chance_label(), " 18");
  run_to(3 - kFrame);
  EXPECT_TRUE(gp().Emo_Hurdel->active_self());
  run_to(3 + kFrame);  // the first bump's two seconds are over, whatever came since
  EXPECT_FALSE(gp().Emo_Hurdel->active_self());
  gp().Emo_Hurdel->set_active(true);
  run_to(4 + kFrame);
  EXPECT_FALSE(gp().Emo_Hurdel->active_self());
}

// The last chance fails the level, and so does every hurdle after it.
TEST_F(DrivingTest, HurdlesPastTheLastChanceFailAgainAndAgain) {
  play(1);
  gp().totalChances = 2;
  bump("Hurdel");
  EXPECT_EQ(endings(), 0u);
  bump("Hurdel");
  EXPECT_EQ(endings(), 1u);
  EXPECT_FALSE(on(gp().Levels_Game, 1));
  bump("Hurdel");
  EXPECT_EQ(gp().totalChances, -1);
  EXPECT_EQ(chance_label(), " -1");
  EXPECT_EQ(endings(), 2u);
}

// Where each effect goes, how small it is and how long it lasts.
struct Effect {
  const char* tag;
  const char* copy_of;  // the template's object
  float scale;
  double life;
  const char* sound;  // one-shot played on the car, or null
};

const Effect kEffects[] = {
    {"Tree", "DrivingRules/Tree_Hit_Effect", 0.00405f, 6, "tree_thud"},
    {"Poll", "DrivingRules/Pole_Hit_Effect", 1, 2, nullptr},
};

TEST_F(DrivingTest, BumpEffectsSitAboveTheContactOnTheThingHit) {
  for (const Effect& c : kEffects) {
    SCOPED_TRACE(c.tag);
    play(1);
    run_to(1);
    const size_t sounds_before = trace.of("sound").size();
    const td::Vec3 contact{101, 0.7f, 3};
    td::GameObject* hit = bump(c.tag, contact);
    ASSERT_EQ(hit->child_count(), 1u);
    td::Ref<td::GameObject> effect = hit->child(0);
    EXPECT_EQ(effect->name(), std::string(engine.find(c.copy_of)->name()) + "(Clone)");
    EXPECT_NEAR(td::distance(effect->position(), contact + td::Vec3{0, 0.5f, 0}), 0, 1e-5);
    EXPECT_NEAR(td::angle_degrees(effect->rotation(), td::Quat{}), 0, 1e-3);
    EXPECT_EQ(effect->local_scale(), (td::Vec3{c.scale, c.scale, c.scale}));
    EXPECT_TRUE(effect->get_component<td::ParticleSystem>()->is_playing());
    EXPECT_FALSE(player().canHit);

    auto sounds = trace.of("sound");
    sounds.erase(sounds.begin(), sounds.begin() + static_cast<long>(sounds_before));
    if (c.sound) {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0]["clip"], c.sound);
      EXPECT_EQ(sounds[0]["path"], "Vehicles/Car_1/Sounds");
    } else {
      EXPECT_TRUE(sounds.empty());
    }

    run_to(1 + c.life - kFrame);
    EXPECT_TRUE(effect);
    run_to(1 + c.life + kFrame);
    EXPECT_FALSE(effect);
    EXPECT_TRUE(player().canHit);
    EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
  }
}

// A tree the car really drives into: the bump comes from the physics and leaves its effect at
// the bark, half a metre above where the car touched it.
TEST_F(DrivingTest, DrivingIntoATreeBumpsIt) {
  play(1);
  td::GameObject* tree = engine.create_object("Roadside_Tree");
  tree->set_tag("Tree");
  tree->set_position(vehicle().position() + vehicle().forward() * 12 + td::Vec3{0, 3, 0});
  auto* trunk = tree->add_component<td::CapsuleCollider>();
  trunk->settings.radius = 0.4f;
  trunk->settings.height = 6;
  car().set_inputs({1, 0, 0, 0});
  ASSERT_TRUE(when([&] { return tree->child_count() > 0; }, 6));
  EXPECT_FALSE(player().canHit);
  const td::Vec3 spark = tree->child(0)->position();
  EXPECT_LT(td::distance({spark.x, 0, spark.z}, {tree->position().x, 0, tree->position().z}), 0.6f);
  EXPECT_GT(spark.y, 0.5f);
}

TEST_F(DrivingTest, OrderedSoundsPlayInTurnAndWrap) {
  play(1);
  game::Player& p = player();
  for (int i = 0; i < 4; ++i) p.PlayOrderedSound();
  std::vector<std::string> clips;
  for (const auto& e : trace.of("sound"))
    if (e["path"] == "Vehicles/Car_1/Sounds") clips.push_back(e["clip"]);
  EXPECT_EQ(clips, (std::vector<std::string>{"hit_1", "hit_2", "hit_3", "hit_1"}));
  EXPECT_EQ(p.soundIndex, 1);

  // Without clips or a source nothing plays and nothing fails.
  const size_t played = trace.of("sound").size();
  p.audioSource = nullptr;
  p.PlayOrderedSound();
  p.hitSounds.clear();
  p.PlayOrderedSound();
  EXPECT_EQ(trace.of("sound").size(), played);
  EXPECT_TRUE(trace.errors().empty()) << trace.errors().front();
}

}  // namespace
}  // namespace gameplay_test
