/*
 * Turns the state of the active player car into sound once a frame. The constructor installs the
 * SDL output in the engine's audio system; update() then sets the group volumes, keeps two looping
 * voices, engine and squeal, in step with the car, and fires a one-shot when its velocity jumps.
 * Voice ids come from the audio system, and a stored id of 0 means that loop is not playing.
 */
#include "app/window/game_sounds.h"

#include <algorithm>
#include <cmath>

#include "game/menus/prefs_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store_service.h"
#include "platform/vehicle/car_controller.h"

namespace app::window {
namespace {

constexpr float kSquealSlip = 0.92f;  // share of the grip in use that makes tyres squeal
constexpr float kSquealSpeed = 15;    // km/h: below this they do not
constexpr float kHitJolt = 4;         // m/s of speed lost in one frame: a hit
constexpr double kHitGap = 0.4;       // s between thuds
constexpr float kIdleRate = 0.55f;    // engine note at a standstill, as made = 1
// At 90 km/h without throttle the engine plays at 0.55 + 1 = 1.55 times its made rate.
constexpr float kRatePerKmh = 1.0f / 90;

}  // namespace

GameSounds::GameSounds(td::Engine& engine)
    : engine_(engine), out_([](const std::string& line) { td::log_info(line); }) {
  td::AudioSystem& audio = td::audio(engine);
  for (std::string_view name : td::synthesized_clip_names())
    audio.set_clip_length(std::string(name), out_.clip_seconds(std::string(name)));
  audio.set_output(&out_);
}

GameSounds::~GameSounds() {
  // Detaches only if this output is still the installed one: another set since then stays, and the
  // audio system is not left pointing at a destroyed member.
  if (td::audio(engine_).output() == &out_) td::audio(engine_).set_output(nullptr);
}

void GameSounds::one_shot(const char* clip, float volume) {
  uint64_t v = td::audio(engine_).next_voice();
  out_.start_voice(v, clip, volume, false);
}

void GameSounds::click() {
  one_shot("click", 0.6f);
}

void GameSounds::update() {
  td::Store& store = td::store(engine_);
  out_.set_group_volume(td::SoundGroup::music, game::prefs::music_volume().get(store));
  out_.set_group_volume(td::SoundGroup::effects, game::prefs::sound_volume().get(store));

  td::CarController* car = td::active_player_car(engine_);
  bool live = car && car->is_active_and_enabled() && car->settings.engineRunning &&
              !engine_.suspended() && engine_.time().time_scale > 0;
  td::AudioSystem& audio = td::audio(engine_);
  if (!live) {
    if (engine_voice_) out_.stop_voice(engine_voice_), engine_voice_ = 0;
    if (squeal_voice_) out_.stop_voice(squeal_voice_), squeal_voice_ = 0;
    // Without this, the first frame after a pause would be compared with a stale velocity and
    // could sound like a hit.
    have_velocity_ = false;
    return;
  }
  if (!engine_voice_) {
    engine_voice_ = audio.next_voice();
    out_.start_voice(engine_voice_, "engine", 0.3f, true);
  }
  float kmh = car->speed();
  float throttle = std::fabs(car->inputs().throttle);
  out_.set_voice_rate(engine_voice_, kIdleRate + kmh * kRatePerKmh + 0.15f * throttle);
  out_.set_voice_volume(engine_voice_, 0.22f + 0.18f * throttle);

  float slip = 0;
  for (const td::WheelState& w : car->wheels())
    if (w.grounded) slip = std::max(slip, w.slip);
  double now = engine_.time().real_time;
  // Each frame over both limits moves the end to 0.15 s from now, so slip that flickers around the
  // threshold does not stop and restart the loop.
  if (slip > kSquealSlip && kmh > kSquealSpeed) squeal_until_ = now + 0.15;
  bool squealing = now < squeal_until_;
  if (squealing && !squeal_voice_) {
    squeal_voice_ = audio.next_voice();
    out_.start_voice(squeal_voice_, "squeal", 0.35f, true);
  } else if (!squealing && squeal_voice_) {
    out_.stop_voice(squeal_voice_);
    squeal_voice_ = 0;
  }

  if (td::Rigidbody* rb = car->rigidbody()) {
    td::Vec3 v = rb->velocity();
    // This is the length of the velocity difference, so a sharp change of direction counts as well
    // as a loss of speed.
    if (have_velocity_ && (last_velocity_ - v).length() > kHitJolt && now - last_hit_ > kHitGap) {
      last_hit_ = now;
      // Poles crackle; everything else thuds.
      bool pole = false;
      for (td::GameObject* p : engine_.find_with_tag("Poll"))
        pole = pole || (p->active_in_hierarchy() &&
                        distance(p->position(), car->game_object().position()) < 4);
      // The volume grows with the jolt and is full from 15 m/s: a jolt of 6 plays at 0.4.
      one_shot(pole ? "spark" : "hit", std::min(1.0f, (last_velocity_ - v).length() / 15));
    }
    last_velocity_ = v;
    have_velocity_ = true;
  }
}

}  // namespace app::window
