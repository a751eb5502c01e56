// Services plugged into the engine, and its clocks without a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/probe.h"

namespace td::test {
namespace {

// Notes each frame it sees under its own name.
struct Noting : EngineSystem {
  Noting(std::vector<std::string>& seen, std::string name) : seen(seen), name(std::move(name)) {}
  std::vector<std::string>& seen;
  std::string name;
  void frame_begin() override { seen.push_back(name); }
  void suspended_frame() override { seen.push_back(name + " (no frame)"); }
};
struct First : Noting {
  using Noting::Noting;
};
struct Second : Noting {
  using Noting::Noting;
};

TEST(EngineSystems, InstallingOneOfTheSameTypeReplacesItInItsPlace) {
  std::vector<std::string> seen;
  Engine engine;
  engine.add_system(std::make_unique<First>(seen, "first"));
  engine.add_system(std::make_unique<Second>(seen, "second"));
  First* again = engine.add_system(std::make_unique<First>(seen, "first again"));
  EXPECT_EQ(engine.system<First>(), again);
  engine.frame(kFrame);
  EXPECT_EQ(seen, (std::vector<std::string>{"first again", "second"}));
}

TEST(EngineClocks, RealTimeAdvancesWithoutAFrame) {
  Journal journal;  // outlives the engine, whose teardown still reports
  std::vector<std::string> seen;
  Engine engine;
  engine.add_system(std::make_unique<First>(seen, "first"));
  Probe* p = engine.create_object("p")->add_component<Probe>(&journal, "p");
  p->log_frames = true;
  engine.advance_real_time(0.5);
  engine.advance_real_time(-1);  // never backwards
  EXPECT_DOUBLE_EQ(engine.time().real_time, 0.5);
  EXPECT_EQ(engine.time().time, 0);
  EXPECT_EQ(engine.time().frame_count, 0u);
  EXPECT_EQ(journal.count("p.update"), 0u);
  // Told as in a frame skipped while suspended, so real-time watchers still see the clock.
  EXPECT_EQ(seen, (std::vector<std::string>{"first (no frame)", "first (no frame)"}));
  engine.suspend();
  engine.frame(kFrame);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(engine.time().frame_count, 0u);
}

}  // namespace
}  // namespace td::test
