/*
 * Checks when a button click goes through, what it calls and how refusals and errors are reported,
 * for buttons built in code and one loaded from scene text. ButtonWorld binds a button to
 * Recorder.Ping, and the recorder's calls list shows which handlers ran and in what order. Clicks
 * arrive by three routes: click() directly, press() with a UiResult that explains a refusal, and
 * pointer events that pass through the hit test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/ui/button.h"
#include "platform/ui/player_input.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_test_support.h"

namespace td::test {
namespace {

using Calls = std::vector<std::string>;

// A canvas with a panel holding one button bound to Recorder.Ping.
struct ButtonWorld : UiWorld {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  Button* button = nullptr;
  ButtonWorld() {
    root = canvas();
    panel = element("Panel", root, {800, 600});
    GameObject* o = element("Accept", panel, {200, 80});
    button = o->add_component<Button>();
    button->on_click.push_back(bind("Ping"));
  }
};

// ButtonWorld's constructor does the setup, and gtest makes a new fixture for each test, so no
// test sees another's bindings or calls.
struct ButtonTest : ::testing::Test, ButtonWorld {};

TEST_F(ButtonTest, ClickRunsOnlyWhenActiveEnabledAndInteractable) {
  struct Case {
    const char* name;
    std::function<void(ButtonWorld&)> setup;
    bool clicks;
  };
  const Case cases[] = {
      {"usable", [](ButtonWorld&) {}, true},
      {"not interactable", [](ButtonWorld& t) { t.button->set_interactable(false); }, false},
      {"disabled", [](ButtonWorld& t) { t.button->set_enabled(false); }, false},
      {"own object inactive", [](ButtonWorld& t) { t.button->game_object().set_active(false); },
       false},
      {"parent inactive", [](ButtonWorld& t) { t.panel->set_active(false); }, false},
      {"canvas inactive", [](ButtonWorld& t) { t.root->set_active(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world per case instead of the fixture's own, so that an inactive panel or recorded calls
    // don't carry over into the next case.
    ButtonWorld t;
    c.setup(t);
    EXPECT_EQ(t.button->click(), c.clicks);
    EXPECT_EQ(t.recorder()->calls, c.clicks ? Calls{"Ping"} : Calls{});

    UiResult r = press(t.button->game_object());
    EXPECT_EQ(r.done, c.clicks);
    EXPECT_EQ(r.why.empty(), c.clicks) << r.why;
    // The count is 2 because the direct click() above has already recorded one Ping.
    EXPECT_EQ(t.recorder()->calls.size(), c.clicks ? 2u : 0u) << "press goes through click()";
  }
}

TEST_F(ButtonTest, RefusalsSayWhy) {
  button->set_interactable(false);
  EXPECT_NE(press(button->game_object()).why.find("not interactable"), std::string::npos);
  panel->set_active(false);
  // The button is still not interactable at this point, yet the reason must mention that it is not
  // active.
  EXPECT_NE(press(button->game_object()).why.find("not active"), std::string::npos);
  // Placed under root because panel is inactive by now, which could be given as the reason instead
  // of the missing button.
  GameObject* plain = element("Label", root, {10, 10});
  EXPECT_NE(press(*plain).why.find("no button"), std::string::npos);
}

TEST_F(ButtonTest, PassesEachBindingItsStoredArgumentInOrder) {
  // Ping was bound by the constructor, so it heads the expected list.
  button->on_click.push_back(bind("Take", int32_t{4}));
  button->on_click.push_back(bind("TakeText", std::string("https://example.com/policy")));
  button->on_click.push_back(bind("TakeFloat", 2.5f));
  button->click();
  EXPECT_EQ(recorder()->calls,
            (Calls{"Ping", "Take:4", "TakeText:https://example.com/policy", "TakeFloat:2.500000"}));
}

TEST_F(ButtonTest, ABrokenBindingIsLoggedAndTheOthersStillRun) {
  LogCatcher log;
  // The broken bindings sit on both sides of Ping. The first names a method that does not exist;
  // the last names a real one but stores a string where Take is given an int32_t elsewhere.
  button->on_click.insert(button->on_click.begin(), bind("NoSuchHandler"));
  button->on_click.push_back(bind("Take", std::string("not a number")));
  button->click();
  EXPECT_EQ(recorder()->calls, Calls{"Ping"});
  EXPECT_TRUE(log.has(LogLevel::error, "NoSuchHandler"));
  EXPECT_TRUE(log.has(LogLevel::error, "Recorder.Take"));
}

TEST_F(ButtonTest, CodeListenersRunAfterBindingsAndEndWithTheirOwner) {
  std::vector<std::string> order;
  Recorder* owner = engine.create_object("Owner")->add_component<Recorder>();
  button->clicked.add(owner, [&] { order.push_back("owned"); });
  // A null owner ties the listener to no object, so it outlives the destroy below.
  button->clicked.add(nullptr, [&] { order.push_back("free"); });
  button->click();
  EXPECT_EQ(order, (Calls{"owned", "free"}));
  EXPECT_EQ(recorder()->calls, Calls{"Ping"});

  engine.destroy(&owner->game_object());
  // The next click comes after a whole frame, so this test says nothing about a click made between
  // destroy and that frame.
  engine.frame(1.0 / 60);
  order.clear();
  button->click();
  EXPECT_EQ(order, Calls{"free"}) << "a destroyed owner's listener must not run";
}

TEST_F(ButtonTest, AThrowingListenerEndsOnlyItself) {
  LogCatcher log;
  Recorder* owner = engine.create_object("Owner")->add_component<Recorder>();
  bool later_ran = false;
  button->clicked.add(owner, [] { throw MissingReference("missing reference"); });
  // Both listeners have the same owner, so this also shows that a throw does not drop the owner's
  // other listeners. click() still returns true.
  button->clicked.add(owner, [&] { later_ran = true; });
  EXPECT_TRUE(button->click());
  EXPECT_TRUE(later_ran);
  EXPECT_TRUE(log.has(LogLevel::error, "missing reference"));
}

TEST_F(UiTest, SceneFileBindsButtonHandlersWithArguments) {
  // A binding's target is the scene id "h", not the object's name "Handlers", which is what find
  // uses below. The second binding has no arg, as Ping takes none.
  engine.scenes().add_text("Menu", R"({"objects": [
    {"id": "h", "name": "Handlers", "components": [{"type": "Recorder"}]},
    {"id": "c", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"sort_order": 2}}],
     "children": [
      {"id": "b", "name": "Play", "components": [
        {"type": "RectTransform", "fields": {"size": [300, 90], "position": [0, 200]}},
        {"type": "Image", "fields": {"sprite": "btn_play"}},
        {"type": "Button", "fields": {"interactable": true, "on_click": [
          {"target": "h", "component": "Recorder", "method": "Take", "arg": 7},
          {"target": "h", "component": "Recorder", "method": "Ping"}]}}]}]}]})");
  engine.load_scene_now("Menu");
  GameObject* play = engine.find("Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(press(*play).done);
  auto* rec = engine.find("Handlers")->get_component<Recorder>();
  EXPECT_EQ(rec->calls, (Calls{"Take:7", "Ping"}));

  // A tap on the button's centre reaches it through the hit test too.
  UiSystem& u = ui(engine);
  Vec2 centre = u.rect_of(*play).center();
  // Taking away the button's position of [0, 200] leaves (960, 540), the middle of a 1920 by 1080
  // area.
  EXPECT_EQ(centre, (Vec2{960, 740}));
  u.pointer_down(centre);
  u.pointer_up(centre);
  // Each click adds two calls, Take and Ping, so the press and the tap together make four.
  EXPECT_EQ(rec->calls.size(), 4u);
}

}  // namespace
}  // namespace td::test
