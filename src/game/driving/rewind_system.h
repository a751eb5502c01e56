#pragma once
// Winds the player car back over its last seconds. Each physics step it either records the
// car's state into a bounded history or, while a rewind runs, plays the history back newest
// first, one state a step, until it is empty or the rewind is stopped. A UI control held down
// rewinds (StartRewind on press, StopRewind on release).
#include <cstdint>
#include <string>
#include <vector>

#include "game/driving/state_ring.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace td {
class CarController;
}

namespace game {

// One recorded moment of the car.
struct CarState {
  td::Vec3 position;         // world, m
  td::Quat rotation;         // world
  td::Vec3 velocity;         // m/s
  td::Vec3 angularVelocity;  // rad/s
};

// The most states a history may hold, whatever the settings ask (about 15 MB).
inline constexpr int64_t kMaxRewindStates = 1 << 18;

// States kept for `duration` seconds, one every `frequency` steps of `step` seconds: the
// nearest whole number, halves to the even neighbour. 0 when nothing can be kept (a frequency
// below 1, a duration that is not positive). Above kMaxRewindStates it returns that limit.
int64_t rewind_capacity(double duration, double step, int32_t frequency);

class RewindSystem : public td::Behaviour {
  TD_BEHAVIOUR(RewindSystem)
 public:
  std::vector<td::Ref<td::CarController>> carController;  // one per vehicle, in garage order
  float recordDuration = 5;                               // s of history, > 0
  int32_t recordFrequency = 2;                            // physics steps per recorded state, >= 1
  int32_t index = 0;                                      // the selected vehicle, copied at start
  bool isRewinding = false;
  int32_t frameCounter = 0;  // physics steps counted while not rewinding

  // The history, oldest first.
  const driving::StateRing<CarState>& states() const { return states_; }

  void fields(td::Fields& f) override;
  void start() override;
  void fixed_update() override;

  void StartRewind();
  void StopRewind();
  // Plays back the newest state and drops it; an empty history ends the rewind.
  void Rewind();

 private:
  void Record();
  td::Seq DelaY_();
  // carController[index], or null when the list has no car there.
  td::CarController* car() const;

  driving::StateRing<CarState> states_;
  // A setting that keeps the history from working is reported once, not every step.
  void report_once(const std::string& error);
  bool reported_ = false;
};

}  // namespace game
