// Per-frame cost of the engine loop: N updating behaviours, and N sequences that merely wait.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

class Ticker : public td::Behaviour {
  TD_BEHAVIOUR(Ticker)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  td::Seq long_wait() { co_await td::wait(1e9); }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  td::Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) engine.create_object("b")->add_component<Ticker>();
  engine.frame(1.0 / 60);
  for (auto _ : state) engine.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10)->Arg(1000)->Arg(100000);

// One owner, N waiting sequences: the frame must cost the same for every N.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
  td::Engine engine;
  auto* owner = engine.create_object("owner")->add_component<Ticker>();
  for (int64_t i = 0; i < state.range(0); ++i) owner->start(owner->long_wait());
  engine.frame(1.0 / 60);
  for (auto _ : state) engine.frame(1.0 / 60);
  state.counters["sequences"] = static_cast<double>(engine.sequencer().count());
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
