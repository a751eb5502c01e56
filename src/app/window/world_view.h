#pragma once
// The view the window draws the world from this frame.
#include "platform/core/engine.h"
#include "platform/render/gl/gl_renderer.h"

namespace app::window {

// The scene's camera (or the chase camera's object, or behind the player's car), moved with the
// player's car between physics steps so that the car does not judder against the town.
td::gl::RenderView world_view(td::Engine& engine, int width, int height);

}  // namespace app::window
