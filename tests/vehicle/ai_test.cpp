// The computer driver: follows a road loop, stays on it, waits while disabled, stops for what
// is in its way, at a stop it is given and at the end of an open route.
#include "vehicle/vehicle_fixture.h"

namespace td::test {
namespace {

// A 120 x 60 m rounded rectangle, driven clockwise seen from above (right turns).
std::vector<Vec3> road_loop() {
  std::vector<Vec3> pts;
  const float hx = 60, hz = 30, r = 15;
  const Vec3 corners[4] = {
      {hx - r, 0, hz - r}, {hx - r, 0, -hz + r}, {-hx + r, 0, -hz + r}, {-hx + r, 0, hz - r}};
  const float start[4] = {0, 90, 180, 270};  // degrees, measured from +z towards +x
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k <= 6; ++k) {
      float a = (start[c] + k * 15) * kDegToRad;
      pts.push_back(corners[c] + Vec3{std::sin(a) * r, 0, std::cos(a) * r});
    }
  }
  return pts;
}

struct AITest : VehicleFixture {
  CarController* driven(Vec3 pos, float yaw, std::vector<Vec3> route, bool loop, float kmh) {
    CarController* c = car("Rival", pos, yaw, "Car");
    auto* ai = c->game_object().add_component<AICarController>();
    ai->settings.points = std::move(route);
    ai->settings.loop = loop;
    ai->settings.target_speed = kmh;
    return c;
  }
};

TEST_F(AITest, FollowsTheRoadLoopWithoutLeavingIt) {
  struct Case {
    const char* name;
    float kmh;
    double seconds;
    int laps;
  } cases[] = {
      {"town pace", 40, 40, 1},
      {"racing pace", 90, 60, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pts = road_loop();
    CarController* car = driven(pts[0], 90, pts, true, c.kmh);
    auto* ai = car->game_object().get_component<AICarController>();
    float worst = 0, top = 0;
    run(c.seconds, [&] {
      worst = std::max(worst, ai->off_route());
      top = std::max(top, car->speed());
    });
    EXPECT_GE(ai->laps(), c.laps);
    EXPECT_LT(worst, 2.5f);  // half a lane
    EXPECT_LT(top, c.kmh + 6);
    EXPECT_GT(top, c.kmh * 0.8f);
    engine.destroy(&car->game_object());
    run(0.05);
  }
}

TEST_F(AITest, WaitsDisabledAndKinematicThenStartsLikeARaceCar) {
  auto pts = road_loop();
  CarController* car = driven(pts[0], 90, pts, true, 60);
  auto* ai = car->game_object().get_component<AICarController>();
  ai->set_enabled(false);
  car->set_enabled(false);
  car->rigidbody()->settings.is_kinematic = true;
  Vec3 start = car->game_object().position();
  run(3);
  EXPECT_EQ(car->game_object().position(), start);
  ai->set_enabled(true);
  car->set_enabled(true);
  car->rigidbody()->settings.is_kinematic = false;
  run(5);
  EXPECT_GT(car->speed(), 30);
}

TEST_F(AITest, FollowsWaypointObjectsToo) {
  auto pts = road_loop();
  CarController* car = this->car("Rival", pts[0], 90, "Car");
  auto* ai = car->game_object().add_component<AICarController>();
  for (Vec3 p : pts) {
    GameObject* w = engine.create_object("Waypoint");
    w->set_position(p);
    ai->settings.waypoints.emplace_back(w);
  }
  ai->settings.target_speed = 50;
  run(20);
  EXPECT_GT(ai->segment(), 6);
  EXPECT_LT(ai->off_route(), 2.5f);
}

TEST_F(AITest, StopsShortOfAnObstacleAndAtTheEndOfAnOpenRoute) {
  // A straight open road, 150 m; a parked lorry across it at 80 m.
  std::vector<Vec3> line = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}};
  GameObject* lorry = engine.create_object("Lorry");
  lorry->set_position({0, 1.5f, 80});
  lorry->add_component<BoxCollider>()->settings.size = {4, 3, 3};
  CarController* car = driven({0, 0, 0}, 0, line, false, 60);
  auto* ai = car->game_object().get_component<AICarController>();
  run(20);
  float gap = (80 - 1.5f) - (car->game_object().position().z + 2.1f);
  EXPECT_GT(gap, 0.5f);
  EXPECT_LT(gap, 8);
  EXPECT_LT(car->speed(), 1);
  // The lorry leaves; the car goes on and halts at the end of the road.
  engine.destroy(lorry);
  run(25);
  EXPECT_TRUE(ai->finished());
  EXPECT_NEAR(car->game_object().position().z, 150, 4);
  EXPECT_LT(car->speed(), 1);
}

// A stop set along the route: from speed the car halts with its origin at the stop, stays
// there, and goes on once it is cleared; a stop behind it holds it where it is.
TEST_F(AITest, HaltsAtAStopAlongTheRouteUntilItIsCleared) {
  std::vector<Vec3> line = {{0, 0, 0}, {0, 0, 200}};
  CarController* car = driven({0, 0, 0}, 0, line, false, 50);
  auto* ai = car->game_object().get_component<AICarController>();
  run(4);
  ai->stop_at(ai->along_route() + 40);
  const float stop = ai->along_route() + 40;
  run(12);
  EXPECT_LT(car->speed(), 1);
  EXPECT_NEAR(car->game_object().position().z, stop, 1.5f);
  EXPECT_NEAR(ai->along_route(), car->game_object().position().z, 0.1f);
  ai->clear_stop();
  run(4);
  EXPECT_GT(car->game_object().position().z, stop + 10);
  ai->stop_at(0);
  run(8);
  const float held = car->game_object().position().z;
  run(3);
  EXPECT_NEAR(car->game_object().position().z, held, 0.2f);
}

}  // namespace
}  // namespace td::test
