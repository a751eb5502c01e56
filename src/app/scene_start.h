#pragma once
// The first scene of a run: build index 0, or (--scene) the start scene's surviving objects
// followed at once by the named scene.
#include <string>

#include "platform/core/engine.h"

namespace app {

// Loads before the first frame; throws td::SceneError (or std::runtime_error) on a bad file.
void load_first_scene(td::Engine& engine, const std::string& scene);

}  // namespace app
