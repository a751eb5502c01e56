/*
 * Builds the renderer's view for this frame from choose_view, the current camera's clip distances
 * and a correction for the car's drawn pose.
 */
#include "app/window/world_view.h"

#include "app/window/world_painter.h"
#include "platform/render/camera.h"
#include "platform/render/pose_history.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"

namespace app::window {

td::gl::RenderView world_view(td::Engine& engine, int width, int height) {
  View v = choose_view(engine, static_cast<float>(width), static_cast<float>(height));
  td::gl::RenderView r;
  r.eye = v.eye;
  r.rotation = v.rotation;
  r.fov_degrees = v.fov_degrees;
  r.width = width;
  r.height = height;
  // Without a current camera the clip distances keep RenderView's own defaults.
  if (td::Camera* c = td::current_camera(engine)) {
    r.near_clip = c->settings.near_clip;
    r.far_clip = c->settings.far_clip;
  }
  auto* chase = engine.find_object_of_type<td::ChaseCamera>();
  bool chasing = chase && chase->is_active_and_enabled() && chase->following();
  if (td::CarController* car = td::active_player_car(engine); car && chasing) {
    const td::GameObject& o = car->game_object();
    // Shift the eye by the gap between the car's drawn and actual positions. A car drawn at x =
    // 9.7 but standing at 10 moves the eye by -0.3, so their distance on screen holds steady.
    r.eye += td::pose_history(engine).drawn_pose(o).position - o.position();
  }
  return r;
}

}  // namespace app::window
