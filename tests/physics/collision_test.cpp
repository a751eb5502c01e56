// Collision begin events: once per touching pair, with contact points the game can use.
#include "physics/physics_fixture.h"

namespace td::test {
namespace {

TEST_F(PhysicsFixture, DroppedCrateReportsOneLandingWithAnUpwardNormal) {
  GameObject* g = ground();
  log_on(g);
  GameObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate, 10);
  ContactLog* log = log_on(crate);
  engine.run_for(2);
  EXPECT_EQ(count("Crate.collision:Ground"), 1u);
  EXPECT_EQ(count("Ground.collision:Crate"), 1u);
  ASSERT_EQ(log->collisions.size(), 1u);
  const Collision& c = log->collisions[0];
  EXPECT_EQ(c.game_object, g);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.this_collider, crate->get_component<BoxCollider>());
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);  // from the ground towards the crate
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
  EXPECT_LT(c.relative_velocity.y, -3.0f);  // it was falling onto the ground
}

// A car body drives into a tree trunk. The collider may sit on the body's object or on a child
// (a shell); both objects hear the collision, and the tree sees the car's root and body.
TEST_F(PhysicsFixture, CarHittingATreeGetsOneBeginWithTheContactOnTheTrunk) {
  for (bool shell : {false, true}) {
    SCOPED_TRACE(shell ? "collider on a child shell" : "collider on the car");
    lines.clear();
    GameObject* g = ground();
    GameObject* tree = engine.create_object("Tree");
    tree->set_tag("Tree");
    tree->set_position({0, 3, 10});
    auto* trunk = tree->add_component<CapsuleCollider>();
    trunk->settings.radius = 0.4f;
    trunk->settings.height = 6;
    ContactLog* tree_log = log_on(tree);

    GameObject* car = engine.create_object("Car");
    car->set_position({0, 0.6f, 0});
    Rigidbody* rb = body(car, 1200);
    GameObject* holder = car;
    if (shell) {
      holder = engine.create_object("Shell", car);
      log_on(holder);
    }
    holder->add_component<BoxCollider>()->settings.size = {1.8f, 1, 4};
    car->add_component<Cruise>()->velocity = {0, 0, 6};
    ContactLog* car_log = log_on(car);
    engine.run_for(3);  // keeps pushing against the trunk all the while

    EXPECT_EQ(count("Car.collision:Tree"), 1u);
    EXPECT_EQ(count("Shell.collision:Tree"), shell ? 1u : 0u);
    auto with_tree = std::find_if(car_log->collisions.begin(), car_log->collisions.end(),
                                  [&](const Collision& c) { return c.game_object == tree; });
    ASSERT_NE(with_tree, car_log->collisions.end());
    const Collision& hit = *with_tree;
    EXPECT_EQ(hit.game_object, tree);
    EXPECT_TRUE(hit.game_object->compare_tag("Tree"));
    ASSERT_FALSE(hit.contacts.empty());
    Vec3 p = hit.contacts[0].point;
    EXPECT_NEAR(p.z, 10 - 0.4f, 0.1f);  // on the trunk's near side
    EXPECT_NEAR(p.x, 0, 0.5f);
    EXPECT_LT(hit.contacts[0].normal.z, -0.9f);  // from the tree back towards the car

    ASSERT_EQ(tree_log->collisions.size(), 1u);
    EXPECT_EQ(tree_log->collisions[0].game_object, car);
    EXPECT_EQ(tree_log->collisions[0].rigidbody, rb);
    EXPECT_GT(tree_log->collisions[0].contacts[0].normal.z, 0.9f);
    engine.destroy(tree);
    engine.destroy(car);
    engine.destroy(g);
    engine.run_for(0.05);
  }
}

TEST_F(PhysicsFixture, SeparatingAndTouchingAgainBeginsAgain) {
  ground();
  GameObject* ball = engine.create_object("Ball");
  ball->set_position({0, 3, 0});
  ball->add_component<SphereCollider>()->settings.radius = 0.5f;
  Rigidbody* rb = body(ball, 1);
  log_on(ball);
  engine.run_for(1.5);
  rb->set_velocity({0, 8, 0});
  engine.run_for(2.5);
  EXPECT_EQ(count("Ball.collision:Ground"), 2u);
}

TEST_F(PhysicsFixture, KinematicOrStaticPairsNeverCollide) {
  GameObject* a = box("A", {0, 0, 0}, {2, 2, 2});
  body(a, 1, true);
  log_on(a);
  GameObject* b = box("B", {0.5f, 0, 0}, {2, 2, 2});  // static, overlapping A
  log_on(b);
  engine.run_for(0.5);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace td::test
