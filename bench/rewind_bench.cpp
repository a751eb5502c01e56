// Cost of one physics step of the rewind system while it records with a full history, at the
// game's 125 states and at 12,500, against a history kept in a vector that drops its oldest
// state by erasing the front. The ring should cost the same at both sizes; the vector grows
// with the history.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/driving/rewind_system.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/saloon.h"

namespace {

using game::CarState;
using game::RewindSystem;

// A car and a rewind system recording it every step, its history full.
struct Recording {
  td::Engine engine;
  td::CarController* car = nullptr;
  RewindSystem* rewind = nullptr;

  explicit Recording(int64_t capacity) {
    car = td::spawn_saloon(engine, "Player", {0, 0, 0});
    rewind = engine.create_object("Rewind")->add_component<RewindSystem>();
    rewind->carController = {car};
    rewind->recordFrequency = 1;
    rewind->recordDuration =
        static_cast<float>(static_cast<double>(capacity) * engine.time().fixed_delta_time);
    for (int64_t i = 0; i < capacity + 10; ++i) rewind->fixed_update();
  }
};

CarState state_of(const td::CarController& car) {
  const td::GameObject& o = car.game_object();
  const td::Rigidbody& body = *car.rigidbody();
  return {o.position(), o.rotation(), body.velocity(), body.angular_velocity()};
}

void BM_RewindStepRing(benchmark::State& state) {
  Recording r(state.range(0));
  if (r.rewind->states().size() != static_cast<size_t>(state.range(0)))
    state.SkipWithError("the history is not at its capacity");
  for (auto _ : state) r.rewind->fixed_update();
  state.counters["states"] = static_cast<double>(r.rewind->states().size());
}
BENCHMARK(BM_RewindStepRing)->Arg(125)->Arg(12500);

// The same step with the history in a vector whose oldest state is erased from the front.
void BM_RewindStepFrontErasingVector(benchmark::State& state) {
  Recording r(1);
  const auto capacity = static_cast<size_t>(state.range(0));
  std::vector<CarState> states(capacity, state_of(*r.car));
  for (auto _ : state) {
    if (states.size() >= capacity) states.erase(states.begin());
    states.push_back(state_of(*r.car));
    benchmark::DoNotOptimize(states.data());
  }
  state.counters["states"] = static_cast<double>(states.size());
}
BENCHMARK(BM_RewindStepFrontErasingVector)->Arg(125)->Arg(12500);

}  // namespace

BENCHMARK_MAIN();
