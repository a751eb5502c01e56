// Sphere sweeps and rays: nearest hit, own colliders skipped, layers and triggers filtered.
#include "physics/physics_fixture.h"

namespace td::test {
namespace {

struct QueryTest : PhysicsFixture {
  GameObject* mover = nullptr;
  void SetUp() override {
    // The caster: a kinematic body at the origin with a bumper 3 m ahead of it.
    mover = box("Mover", {0, 0, 0}, {1, 1, 1});
    body(mover, 1, true);
    GameObject* bumper = engine.create_object("Bumper", mover);
    bumper->set_local_position({0, 0, 3});
    bumper->add_component<BoxCollider>()->settings.size = {1, 1, 1};  // near face at z 2.5
    box("Zone", {0, 0, 5}, {4, 4, 1}, true);                          // near face at z 4.5
    GameObject* wall = box("Wall", {0, 0, 10}, {4, 4, 1});            // near face at z 9.5
    wall->set_layer(3);
    steps(1);
  }
};

// Sweeps of a 0.5 m sphere from the origin along +z (radius 0: a ray).
struct SweepCase {
  const char* name;
  float radius;
  float max_distance;
  bool ignore_mover;
  uint32_t layers;
  TriggerQuery triggers;
  const char* hit;  // object name, or null for no hit
  float distance;   // travel to the hit
};

const SweepCase kSweeps[] = {
    {"own colliders are skipped", 0.5f, 20, true, kAllLayers, TriggerQuery::ignore, "Wall", 9.0f},
    {"without ignore it meets its own bumper", 0.5f, 20, false, kAllLayers, TriggerQuery::ignore,
     "Mover", 2.0f},
    {"triggers can be asked for", 0.5f, 20, true, kAllLayers, TriggerQuery::hit, "Zone", 4.0f},
    {"a layer mask leaves the wall out", 0.5f, 20, true, ~layer_bit(3), TriggerQuery::ignore,
     nullptr, 0},
    {"too short to reach", 0.5f, 8.9f, true, kAllLayers, TriggerQuery::ignore, nullptr, 0},
    {"a ray stops at the face", 0, 20, true, kAllLayers, TriggerQuery::ignore, "Wall", 9.5f},
    {"a ray meets the bumper", 0, 20, false, kAllLayers, TriggerQuery::ignore, "Mover", 2.5f},
};

TEST_F(QueryTest, SweepsFindTheNearestAllowedHit) {
  for (const SweepCase& c : kSweeps) {
    SCOPED_TRACE(c.name);
    QueryFilter f{c.ignore_mover ? mover : nullptr, c.layers, c.triggers};
    auto hit = c.radius > 0 ? world.sphere_cast({0, 0, 0}, c.radius, {0, 0, 1}, c.max_distance, f)
                            : world.raycast({0, 0, 0}, {0, 0, 1}, c.max_distance, f);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    ASSERT_NE(hit->game_object(), nullptr);
    EXPECT_EQ(hit->game_object()->name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    float face = c.distance + c.radius;
    EXPECT_NEAR(hit->point.z, face, 0.02f);
  }
}

TEST_F(QueryTest, HitNamesTheColliderAndItsBody) {
  auto hit = world.sphere_cast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, nullptr);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, mover->find_child("Bumper")->get_component<BoxCollider>());
  EXPECT_EQ(hit->rigidbody, mover->get_component<Rigidbody>());
}

TEST_F(QueryTest, ShapesOverlappingTheStartAreNotReported) {
  auto hit = world.sphere_cast({0, 0, 10}, 0.5f, {0, 0, 1}, 5, nullptr);  // inside the wall
  EXPECT_FALSE(hit.has_value());
}

TEST_F(QueryTest, CollidersAddedThisFrameAreQueryable) {
  box("Late", {0, 0, 7}, {4, 4, 1});
  auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, 20, QueryFilter{mover});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->game_object()->name(), "Late");
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

// A ground slab two kilometres wide is ordinary scene content; queries must stay exact on it.
TEST_F(PhysicsFixture, QueriesStayExactOnAHugeGroundSlab) {
  box("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
  for (float x : {-0.8f, 0.0f, 0.8f, 37.3f, -512.0f}) {
    SCOPED_TRACE(x);
    auto ray = world.raycast({x, 0.566f, 1.3f}, {0, -1, 0}, 0.65f);
    ASSERT_TRUE(ray.has_value());
    EXPECT_NEAR(ray->distance, 0.566f, 1e-3f);
    auto sweep = world.sphere_cast({x, 5, 1.3f}, 0.5f, {0, -1, 0}, 10, nullptr);
    ASSERT_TRUE(sweep.has_value());
    EXPECT_NEAR(sweep->distance, 4.5f, 0.01f);
    EXPECT_NEAR(sweep->point.y, 0, 0.01f);
  }
}

}  // namespace
}  // namespace td::test

namespace td::test {
namespace {

// Rays against boxes turned and shifted every which way: the exact answer is known.
TEST_F(PhysicsFixture, RaysMeetTurnedAndOffsetBoxesExactly) {
  struct Case {
    const char* name;
    Vec3 euler;      // the box's rotation
    Vec3 center;     // its collider's offset
    Vec3 from, dir;  // the ray
    float distance;  // expected travel, or < 0 for a miss
    Vec3 normal;
  } cases[] = {
      {"straight down on top", {0, 0, 0}, {0, 0, 0}, {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"offset collider", {0, 0, 0}, {0, 2, 0}, {0, 5, 0}, {0, -1, 0}, 2, {0, 1, 0}},
      {"turned 45 degrees about z",
       {0, 0, 45},
       {0, 0, 0},
       {0, 5, 0},
       {0, -1, 0},
       5 - 1.41421356f,
       {0, 1, 0}},  // an edge points up; the normal is one of two faces
      {"sideways into a yawed box", {0, 90, 0}, {0, 0, 0}, {-5, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
      {"passing beside it", {0, 0, 0}, {0, 0, 0}, {3, 5, 0}, {0, -1, 0}, -1, {}},
      {"starting inside it", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -1, 0}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = box("Box", {0, 0, 0}, {2, 2, 2});
    o->set_euler_angles(c.euler);
    o->get_component<BoxCollider>()->settings.center = c.center;
    steps(1);
    auto hit = world.raycast(c.from, c.dir, 10);
    if (c.distance < 0) {
      EXPECT_FALSE(hit.has_value());
    } else {
      ASSERT_TRUE(hit.has_value());
      EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
      Vec3 expected_point = c.from + c.dir * c.distance;
      EXPECT_LT(distance(hit->point, expected_point), 1e-3f);
      if (c.euler.z == 0) {
        EXPECT_LT(distance(hit->normal, c.normal), 1e-3f);
      }
    }
    engine.destroy(o);
    steps(1);
  }
}

}  // namespace
}  // namespace td::test
