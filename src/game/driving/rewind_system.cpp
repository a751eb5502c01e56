/*
 * Keeps a history of one car's pose and motion and feeds it back to that car. fixed_update is the
 * only place that records, and isRewinding decides whether a step adds a state or takes one away,
 * so the history does not grow during playback. Recording drops the oldest state when full, while
 * playback takes the newest. StartRewind and StopRewind flip the flag and switch engine and drag
 * around it, with DelaY_ releasing the drag later.
 */
#include "game/driving/rewind_system.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "game/driving/level_refs.h"
#include "game/menus/garage.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

namespace game {

namespace {
constexpr double kBrakeAfterRewind = 2;  // s the car stays held once a rewind ends
}  // namespace

// With 5 s, a step of 0.02 s and a frequency of 2, a state covers 0.04 s, so about 125 are kept.
int64_t rewind_capacity(double duration, double step, int32_t frequency) {
  if (frequency < 1 || !(step > 0)) return 0;
  const double states = duration / (step * frequency);
  if (!(states > 0)) return 0;  // also NaN
  // Compared as doubles before the cast, since converting a double too large for int64_t is
  // undefined.
  if (states >= static_cast<double>(kMaxRewindStates)) return kMaxRewindStates;
  return static_cast<int64_t>(std::nearbyint(states));  // the default rounding: halves to even
}

void RewindSystem::fields(td::Fields& f) {
  f("carController", carController);
  f("recordDuration", recordDuration);
  f("recordFrequency", recordFrequency);
  f("index", index);
  f("isRewinding", isRewinding);
  f("frameCounter", frameCounter);
  f.on("StartRewind", this, &RewindSystem::StartRewind);
  f.on("StopRewind", this, &RewindSystem::StopRewind);
  f.on("Rewind", this, &RewindSystem::Rewind);
}

void RewindSystem::start() {
  // Copied once, so a later change of the garage choice is not followed.
  index = Garage::_index(engine());
  if (!car())
    td::log_warning(describe(this) + ": no car at carController[" + std::to_string(index) + "] (" +
                    std::to_string(carController.size()) + " entries); nothing is recorded");
}

td::CarController* RewindSystem::car() const {
  if (index < 0 || static_cast<size_t>(index) >= carController.size()) return nullptr;
  return carController[static_cast<size_t>(index)].get();
}

void RewindSystem::fixed_update() {
  if (isRewinding) {
    // One state a step, whatever the recording rate: at a frequency of 2, 125 states span 250
    // steps but play back in 125, twice as fast.
    Rewind();
    return;
  }
  // Wraps instead of overflowing after a very long run.
  frameCounter = frameCounter == std::numeric_limits<int32_t>::max() ? 0 : frameCounter + 1;
  // Checked before the modulo below, which would divide by zero at 0.
  if (recordFrequency < 1) {
    report_once(describe(this) + ": recordFrequency " + std::to_string(recordFrequency) +
                " must be at least 1; nothing is recorded");
    return;
  }
  if (frameCounter % recordFrequency == 0) Record();
}

// The capacity follows the settings on every call; a history left longer by a lower
// recordDuration loses one state per call, so it keeps its length.
void RewindSystem::Record() {
  td::CarController* c = car();
  if (!c) return;
  const int64_t capacity =
      rewind_capacity(recordDuration, engine().time().fixed_delta_time, recordFrequency);
  if (capacity == kMaxRewindStates)
    report_once(describe(this) + ": recordDuration " + std::to_string(recordDuration) +
                " s asks for more than " + std::to_string(kMaxRewindStates) + " states; keeping " +
                std::to_string(kMaxRewindStates));
  if (capacity < 1) return;
  // Sized up front, so the ring does not reach its length by doubling from 16.
  states_.reserve(static_cast<size_t>(capacity));
  if (states_.size() >= static_cast<size_t>(capacity)) states_.pop_front();
  td::GameObject& object = c->game_object();
  td::Rigidbody& body = driving::body_of(object);
  states_.push_back(
      {object.position(), object.rotation(), body.velocity(), body.angular_velocity()});
}

void RewindSystem::report_once(const std::string& error) {
  if (reported_) return;
  reported_ = true;
  td::log_error(error);
}

void RewindSystem::Rewind() {
  if (states_.empty()) {
    StopRewind();
    return;
  }
  if (td::CarController* c = car()) {
    const CarState& s = states_.back();
    td::GameObject& object = c->game_object();
    object.set_position(s.position);
    object.set_rotation(s.rotation);
    td::Rigidbody& body = driving::body_of(object);
    body.settings.is_kinematic = false;
    body.set_velocity(s.velocity);
    body.set_angular_velocity(s.angularVelocity);
  }
  // Dropped even without a car, so playback still comes to an end.
  states_.pop_back();
}

// The flag is set before the car check; with an empty history the next physics step calls
// StopRewind through Rewind.
void RewindSystem::StartRewind() {
  isRewinding = true;
  td::CarController* c = car();
  if (!c) return;
  c->settings.engineRunning = false;
  driving::body_of(c->game_object()).settings.drag = driving::kHoldDrag;
}

// Runs on release and also when the history runs out. The hold drag stays on until DelaY_ ends.
void RewindSystem::StopRewind() {
  isRewinding = false;
  if (td::CarController* c = car()) {
    c->settings.engineRunning = true;
    driving::body_of(c->game_object()).settings.is_kinematic = false;
  }
  start(DelaY_());
}

td::Seq RewindSystem::DelaY_() {
  co_await td::wait(kBrakeAfterRewind);
  // Looked up again after the wait instead of being kept across it.
  if (td::CarController* c = car())
    driving::body_of(c->game_object()).settings.drag = driving::kDriveDrag;
}

}  // namespace game
