// The frame calls running behaviours in creation order, and changes made during a pass take
// effect as if each behaviour were checked when its turn comes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "core/probe.h"

namespace td::test {
namespace {

// Notes its updates; runs `during_update` (once) on its first update of the pass under test.
class Actor : public Behaviour {
  TD_BEHAVIOUR(Actor)
 public:
  Journal* journal = nullptr;
  std::string label;
  std::function<void()> during_update;
  void update() override {
    // The label is noted before the change runs, so an actor that turns itself off still appears
    // in that pass.
    journal->add(label);
    // The function is moved out and the member emptied before the call, so the next frame runs
    // without the change and shows only its after-effects.
    if (auto f = std::exchange(during_update, nullptr)) f();
  }
};

// Three started actors: a, then b and c under one parent.
struct World {
  // Declared ahead of the engine so that it is destroyed after it: the actors hold a plain pointer
  // to this journal.
  Journal journal;
  Engine engine;
  GameObject* group = nullptr;  // parent of b and c
  std::map<std::string, Actor*> actors;

  World() {
    auto make = [&](const std::string& label, GameObject* parent) {
      auto* a = engine.create_object(label, parent)->add_component<Actor>();
      a->journal = &journal;
      a->label = label;
      actors[label] = a;
    };
    make("a", nullptr);
    group = engine.create_object("group");
    make("b", group);
    make("c", group);
    // Without this frame the actors' first start would fall in the pass under test. Its journal
    // lines are dropped for the same reason.
    engine.frame(kFrame);  // everyone starts
    journal.lines.clear();
  }
  std::vector<std::string> frame() {
    journal.lines.clear();
    engine.frame(kFrame);
    return journal.lines;
  }
};

TEST(Dispatch, ChangesDuringAPassCountWhenEachTurnComes) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(World&)> before;  // before the pass under test
    const char* actor;                   // whose update makes the change
    std::function<void(World&)> change;
    Lines pass, next;
  };
  const Case cases[] = {
      {"a disables a later one",
       nullptr,
       "a",
       [](World& t) { t.actors["c"]->set_enabled(false); },
       {"a", "b"},
       {"a", "b"}},
      {"a later one leaves and comes back",
       nullptr,
       "a",
       [](World& t) {
         // Off and on again within a's turn: b must keep its place by creation order. Rejoining at
         // the end of the list would give a, c, b.
         t.actors["b"]->set_enabled(false);
         t.actors["b"]->set_enabled(true);
       },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"a later one comes back",
       [](World& t) { t.actors["c"]->set_enabled(false); },
       "a",
       [](World& t) { t.actors["c"]->set_enabled(true); },
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {"an earlier one comes back: next pass",
       [](World& t) { t.actors["a"]->set_enabled(false); },
       "c",
       [](World& t) { t.actors["a"]->set_enabled(true); },
       {"b", "c"},
       {"a", "b", "c"}},
      {"a parent of later ones goes inactive",
       nullptr,
       "a",
       [](World& t) { t.group->set_active(false); },
       {"a"},
       {"a"}},
      {"one turns itself off",
       nullptr,
       "b",
       [](World& t) { t.actors["b"]->game_object().set_active(false); },
       {"a", "b", "c"},
       {"a", "c"}},
      {"one made during the pass waits for its start",
       nullptr,
       "a",
       [](World& t) {
         // The journal pointer has to be set before d's first update, which comes in the next
         // frame; d then runs last, as the newest.
         auto* d = t.engine.create_object("d")->add_component<Actor>();
         d->journal = &t.journal;
         d->label = "d";
       },
       {"a", "b", "c"},
       {"a", "b", "c", "d"}},
      {"one destroyed during the pass still finishes it",
       nullptr,
       "a",
       [](World& t) { t.engine.destroy(&t.actors["c"]->game_object()); },
       {"a", "b", "c"},
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    World t;
    if (c.before) {
      c.before(t);
      // Runs a whole frame with the preparation in place, so the pass under test starts from a
      // settled state and not from a change made just before it.
      t.frame();
    }
    Actor* actor = t.actors[c.actor];
    // Capturing by reference is enough because both the world and the case outlive the two frames
    // below.
    actor->during_update = [&t, &c] { c.change(t); };
    EXPECT_EQ(t.frame(), c.pass) << c.what;
    EXPECT_EQ(t.frame(), c.next) << c.what;
  }
}

TEST(HandlerArguments, ConvertToWhatTheHandlerTakes) {
  struct Case {
    Arg in;
    ArgKind kind;
    std::optional<Arg> out;  // nullopt: refused
  };
  // Limits sit at the edges of 32 bits: -2147483648 is the lowest integer and fits, while
  // 2147483648 is one past the highest and is refused. A fraction such as 3.5 is refused, not
  // rounded. The minimum is spelled as a subtraction because 2147483648 itself does not fit in an
  // int. An empty argument becomes 0.
  const Case cases[] = {
      {int32_t{3}, ArgKind::integer, int32_t{3}},
      {3.0f, ArgKind::integer, int32_t{3}},
      {3.5f, ArgKind::integer, std::nullopt},
      {1e20f, ArgKind::integer, std::nullopt},  // whole, but past 32 bits
      {-2147483648.0f, ArgKind::integer, int32_t{-2147483647 - 1}},
      {2147483648.0f, ArgKind::integer, std::nullopt},
      {std::string("12"), ArgKind::integer, int32_t{12}},
      {std::string("99999999999"), ArgKind::integer, std::nullopt},
      {std::string("x"), ArgKind::integer, std::nullopt},
      {int32_t{2}, ArgKind::number, 2.0f},
      {std::string("inf"), ArgKind::number, std::nullopt},
      {std::string("true"), ArgKind::boolean, true},
      {std::string("yes"), ArgKind::boolean, std::nullopt},
      {0.5f, ArgKind::text, std::string("0.5")},
      {Arg{}, ArgKind::integer, int32_t{0}},
  };
  for (const Case& c : cases) {
    Arg out;
    std::string error;
    bool ok = convert_arg(c.in, c.kind, out, error);
    EXPECT_EQ(ok, c.out.has_value()) << arg_to_string(c.in) << " as " << arg_kind_name(c.kind);
    // Checking c.out as well avoids reading an empty optional when a conversion succeeds that
    // should have been refused; the EXPECT above has already reported that and does not stop the
    // loop.
    if (ok && c.out) {
      EXPECT_EQ(out, *c.out) << arg_to_string(c.in);
    } else if (!ok) {
      // A refusal has to name the kind that was wanted, so the message tells which type the
      // handler takes.
      EXPECT_NE(error.find(arg_kind_name(c.kind)), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace td::test
