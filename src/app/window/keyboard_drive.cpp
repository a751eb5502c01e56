/*
 * Turns SDL key events into driving state and immediate actions. The drive keys only set flags on
 * press and clear them on release, and held() reads those flags as full or zero values; the
 * indicator, rewind and autopilot keys act as soon as their event arrives.
 */
#include "app/window/keyboard_drive.h"

namespace app::window {

namespace {
// R held rewinds, like holding the on-screen rewind button.
void hold_rewind(td::Engine& engine, bool held) {
  td::Behaviour* rewind = engine.find_behaviour("RewindSystem");
  if (!rewind) return;
  if (auto handler = rewind->find_handler(held ? "StartRewind" : "StopRewind"))
    engine.guarded(rewind, "rewind key", [&] { handler.fn({}); });
}
}  // namespace

void KeyboardDrive::on_event(td::Engine& engine, const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
  bool down = e.type == SDL_KEYDOWN;
  switch (e.key.keysym.sym) {
    case SDLK_UP:
    case SDLK_w:
      up_ = down;
      break;
    case SDLK_DOWN:
    case SDLK_s:
      down_ = down;
      break;
    case SDLK_LEFT:
    case SDLK_a:
      left_ = down;
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      right_ = down;
      break;
    case SDLK_SPACE:
      space_ = down;
      break;
    case SDLK_q:
      if (down) set_indicator(engine, Indicator::left);
      break;
    case SDLK_e:
      if (down) set_indicator(engine, Indicator::right);
      break;
    case SDLK_x:
      if (down) set_indicator(engine, Indicator::all);
      break;
    case SDLK_z:
      if (down) set_indicator(engine, Indicator::off);
      break;
    case SDLK_r:
      // Holding a key sends repeated key-downs; dropping them makes one press start the rewind
      // once, and the release stop it.
      if (!e.key.repeat) hold_rewind(engine, down);
      break;
    case SDLK_p:  // the autopilot, on and off
      // The flag flips only when the switch reports done, so after a refusal the next press asks
      // for the same state again.
      if (down && !e.key.repeat && set_autopilot(engine, !autopilot_).effect == Effect::done)
        autopilot_ = !autopilot_;
      break;
    default:
      break;
  }
}

DriveInput KeyboardDrive::held() const {
  DriveInput in;
  in.throttle = up_ ? 1.0f : 0.0f;
  in.brake = down_ ? 1.0f : 0.0f;
  // Opposite keys cancel: left and right together give 0.
  in.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  in.handbrake = space_ ? 1.0f : 0.0f;
  return in;
}

}  // namespace app::window
