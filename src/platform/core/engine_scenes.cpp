// Scene changes: a requested load at the end of the frame, or one at once.
#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"
#include "platform/core/scene_file.h"

namespace td {

// --- scenes ------------------------------------------------------------------

void Engine::load_scene(std::string_view name) {
  // Resolving the name now reports a bad one to the caller's frame; the request itself is just
  // this index, so a later call replaces an earlier one. A name that is not found leaves any
  // earlier request pending.
  auto index = scenes_.index_of(name);
  if (!index) {
    log_error("no scene named '" + std::string(name) + "' in the build");
    return;
  }
  pending_scene_ = *index;
}

void Engine::load_scene(int build_index) {
  if (!scenes_.at(build_index)) {
    log_error("no scene with build index " + std::to_string(build_index));
    return;
  }
  pending_scene_ = build_index;
}

// Reads, builds and resolves the new scene first, so an exception from those steps leaves before
// any root of the old scene is destroyed.
void Engine::load_scene_now(std::string_view name) {
  auto index = scenes_.index_of(name);
  if (!index) throw std::runtime_error("no scene named '" + std::string(name) + "' in the build");
  const SceneEntry* entry = scenes_.at(*index);
  SceneDocument file = read_scene_document(*entry);
  SceneBuilder builder(*this, file.label, entry->name);
  builder.build_scene(file.doc);
  builder.resolve();

  for (auto& s : systems_) s->before_scene_change();
  tearing_down_ = true;
  // Walks a copy, so that roots_ can change while objects are destroyed. Roots with keep_ set stay
  // for the next scene.
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->keep_) destroy_now(r);
  tearing_down_ = false;
  prefabs_ = builder.prefabs();
  active_scene_ = entry->name;
  active_scene_index_ = *index;
  ++scene_generation_;
  trace({{"ev", "scene"}, {"name", entry->name}, {"index", *index}});
  // The prefabs, active scene and generation are already those of the new scene when this runs.
  builder.commit();
  for (auto& s : systems_) s->after_scene_change();
}

// Builds just the survivors of a scene beside what is already there: nothing is torn down, the
// active scene stays the same and the systems get no scene-change calls.
void Engine::add_survivors_of(std::string_view name) {
  const SceneEntry* entry = scenes_.find(name);
  if (!entry) throw std::runtime_error("no scene named '" + std::string(name) + "' in the build");
  SceneDocument file = read_scene_document(*entry);
  SceneBuilder builder(*this, file.label, entry->name);
  builder.build_scene(file.doc, SceneBuilder::Roots::survivors);
  builder.resolve();
  builder.commit();
}

void Engine::change_scene(int index) {
  const SceneEntry* entry = scenes_.at(index);
  if (!entry) return;
  try {
    // Any std::exception ends here as a log line instead of reaching the caller.
    load_scene_now(entry->name);
  } catch (const std::exception& e) {
    log_error(std::string("scene '") + entry->name + "' not loaded: " + e.what());
  }
}

}  // namespace td
