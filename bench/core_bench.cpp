// Per-frame cost of the engine loop. The dispatch pair compares calling N trivial behaviours
// through the engine with a plain loop over N std::function, in the same run: the engine's
// "ratio" counter is its cost per call over the loop's. Every benchmark also counts heap
// allocations per frame through the replaced operator new below.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "app/options.h"
#include "app/scene_start.h"
#include "app/startup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees these frees paired with `new` at inlined call sites and warns; they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class Ticker : public td::Behaviour {
  TD_BEHAVIOUR(Ticker)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void late_update() override { ++ticks; }
  td::Seq long_wait() { co_await td::wait(1e9); }
};

using Clock = std::chrono::steady_clock;

double elapsed_ns(Clock::time_point since) {
  return std::chrono::duration<double, std::nano>(Clock::now() - since).count();
}

// Times the state loop and reports allocations and nanoseconds per call.
template <class Body>
void measure(benchmark::State& state, int64_t calls_per_iteration, Body&& body) {
  uint64_t allocs_before = g_allocations.load();
  auto t0 = Clock::now();
  for (auto _ : state) body();
  double ns = elapsed_ns(t0);
  auto iterations = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - allocs_before) / iterations;
  state.counters["ns_per_call"] = ns / (iterations * static_cast<double>(calls_per_iteration));
  state.SetItemsProcessed(state.iterations() * calls_per_iteration);
}

// The engine's frame against its baseline, timed in turns within one run so that load on the
// machine hits both alike. The baseline is one std::function per call making the engine's calls:
// the same callbacks (through the base class, as a loop over arbitrary behaviours would hold
// them) of behaviours made the same way, so their memory is laid out alike, in the same order.
// "ratio" is the engine's time over the baseline's; "allocs_per_frame" counts the engine only.
void BM_DispatchRatio(benchmark::State& state) {
  const int64_t n = state.range(0);
  td::Engine engine;
  engine.set_fixed_delta_time(0);  // no physics steps: update and late_update only
  td::Engine other;                // holds the baseline's behaviours; never runs a frame
  std::vector<std::function<void()>> updates, late_updates;
  for (int64_t i = 0; i < n; ++i) {
    engine.create_object("b")->add_component<Ticker>();
    td::Behaviour* b = other.create_object("b")->add_component<Ticker>();
    updates.emplace_back([b] { b->update(); });
    late_updates.emplace_back([b] { b->late_update(); });
  }
  for (int warm = 0; warm < 3; ++warm) engine.frame(1.0 / 60);
  double engine_ns = 0, loop_ns = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (auto& f : updates) f();
    for (auto& f : late_updates) f();
    loop_ns += elapsed_ns(t0);
    uint64_t before = g_allocations.load();
    t0 = Clock::now();
    engine.frame(1.0 / 60);
    engine_ns += elapsed_ns(t0);
    allocs += g_allocations.load() - before;
  }
  auto frames = static_cast<double>(state.iterations());
  state.counters["ratio"] = engine_ns / loop_ns;
  state.counters["engine_ns_per_call"] = engine_ns / (frames * 2 * static_cast<double>(n));
  state.counters["loop_ns_per_call"] = loop_ns / (frames * 2 * static_cast<double>(n));
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
}
BENCHMARK(BM_DispatchRatio)->Arg(10000);

// The floor of any loop: std::function bumping counters packed in one array.
void BM_PackedCounterLoop(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<int> ticks(n);
  std::vector<std::function<void()>> calls;
  for (size_t i = 0; i < n; ++i) calls.emplace_back([&ticks, i] { ++ticks[i]; });
  measure(state, state.range(0), [&] {
    for (auto& f : calls) f();
    benchmark::DoNotOptimize(ticks.data());
  });
}
BENCHMARK(BM_PackedCounterLoop)->Arg(10000);

// Behaviours under inactive and active parents: only the active ones cost anything.
void BM_FrameWithHalfInactive(benchmark::State& state) {
  td::Engine engine;
  engine.set_fixed_delta_time(0);
  td::GameObject* on = engine.create_object("on");
  td::GameObject* off = engine.create_object("off");
  off->set_active(false);
  for (int64_t i = 0; i < state.range(0); ++i)
    engine.create_object("b", i % 2 ? on : off)->add_component<Ticker>();
  for (int warm = 0; warm < 3; ++warm) engine.frame(1.0 / 60);
  measure(state, state.range(0), [&] { engine.frame(1.0 / 60); });
}
BENCHMARK(BM_FrameWithHalfInactive)->Arg(10000);

void BM_FrameWithBehaviours(benchmark::State& state) {
  td::Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) engine.create_object("b")->add_component<Ticker>();
  for (int warm = 0; warm < 3; ++warm) engine.frame(1.0 / 60);
  measure(state, state.range(0), [&] { engine.frame(1.0 / 60); });
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(0)->Arg(10)->Arg(1000)->Arg(100000);

// One owner, N waiting sequences: the frame must cost the same for every N.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
  td::Engine engine;
  auto* owner = engine.create_object("owner")->add_component<Ticker>();
  for (int64_t i = 0; i < state.range(0); ++i) owner->start(owner->long_wait());
  for (int warm = 0; warm < 3; ++warm) engine.frame(1.0 / 60);
  measure(state, 1, [&] { engine.frame(1.0 / 60); });
  state.counters["sequences"] = static_cast<double>(engine.sequencer().count());
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(10)->Arg(1000)->Arg(100000);

// A level as the headless runner plays it, nobody at the wheel: allocations per frame once the
// opening has played out (the computer cars drive, lights change, the timer runs).
void BM_LevelFrame(benchmark::State& state) {
  app::Options o;
  o.headless = true;
  o.scene = "GM_PLay";
  o.level = static_cast<int>(state.range(0));
  o.assets = TD_ASSETS_DIR;
  td::set_log_echo(false);
  td::Engine engine;
  try {
    app::prepare_engine(engine, o, {});  // no data folder: progress in memory
    app::load_first_scene(engine, o.scene);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  engine.run_for(20);
  measure(state, 1, [&] { engine.frame(1.0 / 60); });
  td::set_log_echo(true);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 8)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
