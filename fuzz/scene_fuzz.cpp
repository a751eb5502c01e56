// Any bytes as a scene file, with every component of the game registered: the scene loads and
// runs a few frames, or the load is refused with an error.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "app/module_seams.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  td::set_log_echo(false);
  td::Engine engine;
  app::register_platform_components(engine.registry());
  game::register_game_components(engine.registry());
  engine.scenes().add_text("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  try {
    engine.load_scene_now("Fuzz");
  } catch (const std::exception&) {
    return 0;
  }
  for (int frame = 0; frame < 3; ++frame) engine.frame(1.0 / 60.0);
  return 0;
}
