/*
 * Follows one engine through changes to two cameras and checks after each which one is current,
 * null when none qualifies.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"

namespace td {
namespace {

// Which camera the front end draws through as cameras come and go.
TEST(CameraTest, HighestDepthThenNewestEnabledWins) {
  Engine engine;
  EXPECT_EQ(current_camera(engine), nullptr);
  auto* driving = engine.create_object("Driving")->add_component<Camera>();
  auto* cut = engine.create_object("CutScene")->add_component<Camera>();
  EXPECT_EQ(current_camera(engine), cut) << "equal depth: the one switched on last";
  // Off and on again makes this the camera enabled last, although it was created first.
  driving->set_enabled(false);
  driving->set_enabled(true);
  EXPECT_EQ(current_camera(engine), driving);
  cut->settings.depth = 1;
  EXPECT_EQ(current_camera(engine), cut);
  // The camera component itself stays enabled; its inactive object is enough to rule it out, even
  // with the greater depth.
  cut->game_object().set_active(false);
  EXPECT_EQ(current_camera(engine), driving);
  driving->set_enabled(false);
  EXPECT_EQ(current_camera(engine), nullptr);
}

}  // namespace
}  // namespace td
