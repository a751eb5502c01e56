// How the saloon feels, in figures a driver would notice: pull-away, top speed, braking,
// coasting, turning circle, body roll and pitch, and a car at rest that stays at rest.
#include <cstdio>

#include "vehicle/vehicle_fixture.h"

namespace td::test {
namespace {

constexpr float kG = 9.81f;
constexpr double kFrame = 1.0 / 60.0;

float pitch_degrees(const GameObject& o) {
  return std::asin(std::clamp(o.forward().y, -1.0f, 1.0f)) * kRadToDeg;
}
float roll_side_degrees(const GameObject& o) {
  return std::asin(std::clamp(o.right().y, -1.0f, 1.0f)) * kRadToDeg;
}

struct FeelFixture : VehicleFixture {
  CarController* saloon = nullptr;

  // A saloon on the flat with no speed cap, settled on its springs, far from any edge.
  void SetUp() override {
    VehicleFixture::SetUp();
    saloon = car("Saloon", {0, 0, -2900});
    saloon->settings.maxspeed = 400;
    run(1);
  }
  GameObject& body() { return saloon->game_object(); }

  // Full throttle until `kmh`; returns the seconds it took (or -1 past `limit`).
  double accelerate_to(float kmh, double limit = 60) {
    saloon->set_inputs({1, 0, 0, 0});
    double t = 0;
    while (saloon->speed() < kmh) {
      if (t > limit) return -1;
      engine.frame(kFrame);
      t += kFrame;
    }
    return t;
  }
  // Holds `in` for `seconds`, returning the mean deceleration (m/s^2, + slowing) over that time.
  float mean_deceleration(const DriveInputs& in, double seconds) {
    float v0 = saloon->forward_speed();
    saloon->set_inputs(in);
    double t = 0;
    while (t < seconds && saloon->forward_speed() > 0.5f) {
      engine.frame(kFrame);
      t += kFrame;
    }
    return (v0 - saloon->forward_speed()) / static_cast<float>(t);
  }
};

TEST_F(FeelFixture, PullsAwayLikeASaloonAndReachesTopSpeedGradually) {
  double t50 = accelerate_to(50);
  double t100 = t50 + accelerate_to(100);
  std::printf("0-50 km/h %.1f s, 0-100 km/h %.1f s\n", t50, t100);
  EXPECT_GE(t100, 9.0);
  EXPECT_LE(t100, 12.0);
  EXPECT_LT(t50, t100 / 2) << "stronger at low speed";
  // Each further 20 km/h takes longer than the last.
  double previous = 0;
  for (float kmh : {120.0f, 140.0f, 160.0f}) {
    double step = accelerate_to(kmh);
    std::printf("to %.0f km/h: %.1f s more\n", kmh, step);
    ASSERT_GT(step, 0) << kmh;
    EXPECT_GT(step, previous) << kmh;
    previous = step;
  }
}

TEST_F(FeelFixture, BrakesAtSevenToNineMetresPerSecondSquaredAndTheNoseDips) {
  for (float from : {50.0f, 100.0f}) {
    SCOPED_TRACE(from);
    ASSERT_GT(accelerate_to(from), 0);
    float level = pitch_degrees(body());
    saloon->set_inputs({0, 1, 0, 0});
    run(0.4);
    float dip = level - pitch_degrees(body());
    float decel = mean_deceleration({0, 1, 0, 0}, 10);
    std::printf("braking from %.0f km/h: %.2f m/s^2, nose down %.2f deg\n", from, decel, dip);
    EXPECT_GE(decel, 7.0f);
    EXPECT_LE(decel, 9.0f);
    EXPECT_GT(dip, 0.8f) << "the nose dips under braking";
    run(3);
  }
}

TEST_F(FeelFixture, CoastingSlowsGentlyAndFasterAtHighSpeed) {
  struct Case {
    float from_kmh;
    float min, max;  // m/s^2 over three seconds
  } cases[] = {{50, 0.3f, 1.0f}, {120, 0.6f, 1.8f}};
  float slower = 0;
  for (const Case& c : cases) {
    ASSERT_GT(accelerate_to(c.from_kmh), 0);
    float decel = mean_deceleration({0, 0, 0, 0}, 3);
    std::printf("coasting from %.0f km/h: %.2f m/s^2\n", c.from_kmh, decel);
    EXPECT_GE(decel, c.min);
    EXPECT_LE(decel, c.max);
    EXPECT_GT(decel, slower) << "air drag grows with speed";
    slower = decel;
  }
}

TEST_F(FeelFixture, TurnsInAboutFiveMetresAtWalkingPace) {
  // Full lock, the throttle feathered to hold walking pace.
  auto hold = [&] {
    saloon->set_inputs({std::clamp((5 - saloon->speed()) * 0.1f, 0.0f, 0.3f), 0, 1, 0});
  };
  run(5, hold);  // into the circle
  // The circle's size from the extremes of the car's origin over more than a full turn.
  std::vector<Vec3> path;
  run(16, [&] {
    hold();
    path.push_back(body().position());
  });
  Vec3 lo = path.front(), hi = path.front();
  for (Vec3 p : path) {
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  float radius = ((hi.x - lo.x) + (hi.z - lo.z)) / 4;
  std::printf("turning radius %.2f m at %.1f km/h\n", radius, saloon->speed());
  EXPECT_LT(saloon->speed(), 8);
  EXPECT_GE(radius, 4.0f);
  EXPECT_LE(radius, 6.0f);
}

TEST_F(FeelFixture, LeansThreeToSixDegreesPerGInACorner) {
  ASSERT_GT(accelerate_to(60), 0);
  // Hold the speed with a little throttle on a steady arc; read roll and sideways pull.
  saloon->set_inputs({0.35f, 0, 0.35f, 0});
  run(3);
  Vec3 v0 = saloon->rigidbody()->velocity();
  run(0.5);
  Vec3 v1 = saloon->rigidbody()->velocity();
  float lateral = std::fabs(dot((v1 - v0) / 0.5f, body().right())) / kG;
  float roll = std::fabs(roll_side_degrees(body()));
  std::printf("cornering %.2f g at %.0f km/h: roll %.2f deg, %.2f deg/g\n", lateral,
              saloon->speed(), roll, roll / lateral);
  ASSERT_GT(lateral, 0.4f);
  EXPECT_GE(roll / lateral, 3.0f);
  EXPECT_LE(roll / lateral, 6.0f);
  EXPECT_LT(roll, 8.0f) << "nowhere near tipping";
}

TEST_F(FeelFixture, AParkedCarDoesNotJitter) {
  run(2);
  Vec3 p0 = body().position();
  Quat q0 = body().rotation();
  float worst_move = 0, worst_turn = 0;
  run(5, [&] {
    worst_move = std::max(worst_move, distance(body().position(), p0));
    worst_turn = std::max(worst_turn, angle_degrees(body().rotation(), q0));
  });
  EXPECT_LT(worst_move, 0.001f);
  EXPECT_LT(worst_turn, 0.05f);
}

}  // namespace
}  // namespace td::test
