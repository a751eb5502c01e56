/*
 * Loads a small scene and checks what ends up in the draw list and where moving objects are drawn.
 * The scene gives one object for each rule: one moved in physics steps, one moved in frames, one
 * inactive and one far away. Position tests compare the pose history's drawn pose with the
 * object's actual position after chosen frame lengths.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_history.h"

namespace td {
namespace {

// Moves its object along +x in physics steps, or in frames when `in_frames` is set.
class Mover : public Behaviour {
  TD_BEHAVIOUR(Mover)
 public:
  float speed = 10;  // m/s
  bool in_frames = false;
  void fields(Fields& f) override {
    f("speed", speed);
    f("in_frames", in_frames);
  }
  void fixed_update() override {
    // Both callbacks run on every Mover, and the flag lets just one of them move it. Without the
    // opposite checks the object would travel at double speed.
    if (!in_frames) step(static_cast<float>(engine().time().fixed_delta_time));
  }
  void update() override {
    if (in_frames) step(static_cast<float>(engine().time().delta_time));
  }
  void step(float dt) {
    game_object().set_position(game_object().position() + Vec3{speed * dt, 0, 0});
  }
};

// The ground must stay the first object, because the tiling test takes the first draw item as the
// road. The far sphere lies at 900 m, outside the 300 m reach used below, and the car keeps
// Mover's default of 10 m/s.
constexpr const char* kScene = R"({"objects": [
  {"id": "ground", "name": "Ground", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "box", "size": [100, 1, 40], "texture": "road"}}]},
  {"id": "car", "name": "Car", "position": [0, 0, 0], "components": [
    {"type": "Mover"}, {"type": "MeshRenderer", "fields": {"mesh": "car", "variant": 3}}]},
  {"id": "walker", "name": "Walker", "position": [5, 0, 5], "components": [
    {"type": "Mover", "fields": {"in_frames": true}}, {"type": "MeshRenderer", "fields": {"mesh": "pedestrian"}}]},
  {"id": "hidden", "name": "Hidden", "active": false, "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "tree"}}]},
  {"id": "far", "name": "Far", "position": [900, 0, 0], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]}
]})";

struct DrawListTest : ::testing::Test {
  Engine engine;
  std::vector<DrawItem> items;

  void SetUp() override {
    // Component types are registered before the scene is loaded, since the scene text refers to
    // them by name.
    register_render_components(engine.registry());
    engine.registry().add<Mover>();
    engine.scenes().add_text("Town", kScene);
    // The result is dropped. Calling this before the scene loads means a history that begins on
    // first use still sees the first step.
    pose_history(engine);
    engine.load_scene_now("Town");
  }
  size_t count(Primitive mesh) const {
    return static_cast<size_t>(std::count_if(items.begin(), items.end(),
                                             [&](const DrawItem& d) { return d.mesh == mesh; }));
  }
  Vec3 drawn_origin(const std::string& path) {
    // The path must name an object in the scene, as the found pointer is dereferenced unchecked.
    return pose_history(engine).drawn_pose(*engine.find(path)).position;
  }
};

TEST_F(DrawListTest, ActiveRenderersWithinReachAreDrawnAndTheRestAreNot) {
  DrawListOptions opts;
  opts.reach = 300;
  collect_draw_items(engine, opts, items);
  // The expected sizes come from the model builder itself, so a model may gain parts without
  // breaking this test. The 1 added below is the ground's single box.
  size_t car_parts = build_model("car", 3, Vec3::one())->size();
  size_t walker_parts = build_model("pedestrian", 0, Vec3::one())->size();
  EXPECT_EQ(items.size(), 1 + car_parts + walker_parts)
      << "the inactive tree and the far sphere stay out";
  EXPECT_EQ(count(Primitive::sphere), 2u) << "the walker's shoulders and head only";

  engine.find("Hidden")->set_active(true);
  // The sphere at 900 m is now within reach, which alone raises the count above the walker's two.
  opts.reach = 1e9f;
  collect_draw_items(engine, opts, items);
  EXPECT_GT(count(Primitive::sphere), 2u);
}

TEST_F(DrawListTest, RoadTilingRunsAlongTheLongerSide) {
  collect_draw_items(engine, {}, items);
  // The road is 100 by 40 m, so the texture runs along x. It repeats every 6 m that way, 100 / 6
  // or about 16.7 times, and once across.
  const DrawItem& road = items.front();
  ASSERT_EQ(road.texture, TextureKind::road);
  EXPECT_TRUE(road.swap_uv) << "100 m along x, 40 across";
  EXPECT_FLOAT_EQ(road.tile_u, 1);
  EXPECT_NEAR(road.tile_v, 100.0f / 6, 1e-3);
}

TEST_F(DrawListTest, BadRendererFieldsAreSceneErrors) {
  struct Case {
    const char* fields;
    const char* message;
  } cases[] = {{R"({"mesh": "teapot"})", "unknown mesh 'teapot'"},
               {R"({"texture": "marble"})", "unknown texture 'marble'"},
               {R"({"variant": 500})", "variant must be 0 to 99"},
               {R"({"size": [1, -2, 1]})", "size must not be negative"}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own scene name, so one engine can hold them all.
    std::string name = "Bad" + std::to_string(n++);
    engine.scenes().add_text(
        name,
        std::string(
            R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "fields": )") +
            c.fields + "}]}]}");
    try {
      engine.load_scene_now(name);
      // Reached only when loading did not throw. It records a failure without leaving the loop, so
      // the other cases still run.
      ADD_FAILURE() << c.fields << " loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A 50 Hz step seen at 60 frames a second: the car is drawn between its last two steps, so the
// drawn position grows by the same amount every frame even when a frame has no step.
TEST_F(DrawListTest, MovingObjectsAreDrawnBetweenTheLastTwoSteps) {
  std::vector<float> drawn;
  for (int f = 0; f < 30; ++f) {
    engine.frame(1.0 / 60);
    drawn.push_back(drawn_origin("Car").x);
    float actual = engine.find("Car")->position().x;
    // One step covers 10 m/s times 0.02 s, or 0.2 m. The drawn place must lie within that distance
    // behind the actual one, give or take rounding.
    EXPECT_LE(drawn.back(), actual + 1e-4f);
    EXPECT_GE(drawn.back(), actual - 10 * 0.02f - 1e-4f) << "never more than one step behind";
  }
  // The first frames are skipped because there are not yet two steps to draw between. After that
  // each frame should add 10 / 60, about 0.167 m. Drawing the raw position would add 0.2 m or
  // nothing, and both fall outside the 0.02 tolerance.
  for (size_t i = 5; i < drawn.size(); ++i)
    EXPECT_NEAR(drawn[i] - drawn[i - 1], 10.0f / 60, 0.02f) << "frame " << i;
}

TEST_F(DrawListTest, TeleportsAndFrameMovesAreDrawnWhereTheObjectIs) {
  engine.run_for(0.5);
  engine.frame(1.0 / 60);
  GameObject* walker = engine.find("Walker");
  EXPECT_EQ(drawn_origin("Walker"), walker->position()) << "moved in frames, not steps";

  engine.frame(1.0 / 60);
  GameObject* car = engine.find("Car");
  // This moves the car from about 5 m to 50 m outside any step, so the history's last step no
  // longer matches the object.
  car->set_position({50, 0, 0});
  EXPECT_EQ(drawn_origin("Car"), car->position()) << "set by a script since the last step";
  // At 0.021 s the frame is longer than a 0.02 s step, so a step is sure to fall in it. Blending
  // across it would draw the car somewhere between 5 and 50 m.
  engine.frame(0.021);  // one step: from the old place to 50 m on is a jump, not a motion
  EXPECT_EQ(drawn_origin("Car"), car->position());
}

}  // namespace
}  // namespace td
