// The test town scene file: it loads, its cars drive the loop, and its props do what their tags
// promise.
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_kit.h"
#include "vehicle/vehicle_fixture.h"

namespace td::test {
namespace {

// Counts trigger entries and collisions seen by the object it sits on.
class Tally : public Behaviour {
  TD_BEHAVIOUR(Tally)
 public:
  int entered = 0;
  std::vector<std::string> hit_tags;
  void on_trigger_enter(Collider&) override { ++entered; }
  void on_collision_enter(const Collision& c) override { hit_tags.push_back(c.game_object->tag()); }
};

struct TestTown : ::testing::Test {
  Engine engine;
  void SetUp() override {
    register_physics_components(engine.registry());
    register_vehicle_components(engine.registry());
    register_render_components(engine.registry());  // the town's looks
    engine.scenes().add_file("test_town", TD_ASSETS_DIR "/scenes/test_town.json");
    engine.load_scene_now("test_town");
  }
  GameObject& find(const char* path) {
    GameObject* o = engine.find(path);
    if (!o) throw std::runtime_error(std::string("no ") + path);
    return *o;
  }
};

TEST_F(TestTown, AutopilotAndRivalLapTheLoopThroughTheCheckpoint) {
  CarController* player = active_player_car(engine);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->game_object().name(), "PlayerCar");
  auto* tally = find("Checkpoint").add_component<Tally>();
  auto* pilot = player->game_object().get_component<AICarController>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_FALSE(pilot->enabled());
  pilot->set_enabled(true);
  auto* rival = find("RivalCar").get_component<AICarController>();
  float worst = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    engine.frame(1.0 / 60.0);
    worst = std::max({worst, pilot->off_route(), rival->off_route()});
  }
  EXPECT_GE(pilot->laps(), 1);
  EXPECT_GE(rival->laps(), 1);
  EXPECT_LT(worst, 3.0f);        // the road is 8 m wide
  EXPECT_GE(tally->entered, 3);  // both cars, at least once each (the player twice)
  auto* cam = find("MainCamera").get_component<ChaseCamera>();
  EXPECT_EQ(cam->following(), &player->game_object());
}

TEST_F(TestTown, DrivingIntoATreeReportsTheTreeTag) {
  CarController* player = active_player_car(engine);
  GameObject& car = player->game_object();
  auto* tally = car.add_component<Tally>();
  car.set_position({0, 0, 27});  // tree2 stands at (0, 3, 36.5)
  car.set_euler_angles({0, 0, 0});
  engine.run_for(0.5);
  player->set_inputs({0.6f, 0, 0, 0});
  engine.run_for(4);
  ASSERT_FALSE(tally->hit_tags.empty());
  EXPECT_NE(std::find(tally->hit_tags.begin(), tally->hit_tags.end(), "Tree"),
            tally->hit_tags.end());
}

}  // namespace
}  // namespace td::test
