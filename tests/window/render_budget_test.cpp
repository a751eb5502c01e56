// The software renderer's dynamic resolution, fed made-up frame costs.
#include <gtest/gtest.h>

#include <algorithm>

#ifdef TD_HAVE_WINDOW
#include "app/window/render_budget.h"

namespace {

using app::window::RenderBudget;
using app::window::RenderBudgetSettings;

// Each case feeds `seconds` of 60 Hz frames costing `cpu_ms` each, starting from `start`.
TEST(RenderBudgetTest, ScaleFollowsFrameCostWithinItsRange) {
  struct Case {
    const char* what;
    float start;
    double cpu_ms;
    double seconds;
    float expected;
  } cases[] = {
      {"over budget steps down once a second", 0.7f, 30, 2.05, 0.6f},
      {"and stops at the floor", 0.7f, 60, 20, 0.5f},
      {"well under budget steps up to the ceiling", 0.5f, 10, 20, 0.75f},
      {"just under budget holds", 0.6f, 20, 10, 0.6f},
      {"nothing changes before a period has passed", 0.6f, 60, 0.9, 0.6f},
      {"a start outside the range is brought into it", 0.95f, 20, 0, 0.75f},
  };
  const RenderBudgetSettings settings;  // 24 ms, up below 18 ms, 0.5 to 0.75 in 0.05 steps
  for (const Case& c : cases) {
    RenderBudget budget(settings, c.start);
    for (int frame = 0; frame < static_cast<int>(c.seconds * 60 + 0.5); ++frame)
      budget.update(c.cpu_ms, 1.0 / 60);
    EXPECT_NEAR(budget.scale(), c.expected, 1e-4) << c.what;
  }
}

// A slow spell and a quick one: the scale comes down, then goes back, without overshooting.
TEST(RenderBudgetTest, RecoversAfterASlowSpell) {
  RenderBudget budget(RenderBudgetSettings{}, 0.6f);
  for (int frame = 0; frame < 3 * 30; ++frame) budget.update(45, 1.0 / 30);
  EXPECT_NEAR(budget.scale(), 0.5f, 1e-4);
  float highest = 0;
  for (int frame = 0; frame < 10 * 60; ++frame)
    highest = std::max(highest, budget.update(12, 1.0 / 60));
  EXPECT_NEAR(highest, 0.75f, 1e-4);
  EXPECT_NEAR(budget.scale(), 0.75f, 1e-4);
}

}  // namespace
#endif
