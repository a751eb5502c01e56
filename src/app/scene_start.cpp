/*
 * Chooses the opening scene: an empty name, or the start scene's own, loads that scene with no
 * survivors added.
 */
#include "app/scene_start.h"

namespace app {

void load_first_scene(td::Engine& engine, const std::string& scene) {
  const td::SceneEntry* start = engine.scenes().at(0);
  if (!start) throw std::runtime_error("the build has no scenes");
  if (!scene.empty() && scene != start->name) engine.add_survivors_of(start->name);
  engine.load_scene_now(scene.empty() ? start->name : scene);
}

}  // namespace app
