#pragma once
// Shared pieces of the UI tests: a behaviour whose handlers record their calls, a game-style
// pointer receiver, a log catcher and a fixture that builds canvases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "support/log_capture.h"

namespace td::test {

class Recorder : public Behaviour {
  TD_BEHAVIOUR(Recorder)
 public:
  std::vector<std::string> calls;
  void fields(Fields& f) override {
    f.on("Ping", this, &Recorder::Ping);
    f.on("Take", this, &Recorder::Take);
    f.on("TakeFloat", this, &Recorder::TakeFloat);
    f.on("TakeText", this, &Recorder::TakeText);
  }
  void Ping() { calls.push_back("Ping"); }
  void Take(int32_t n) { calls.push_back("Take:" + std::to_string(n)); }
  void TakeFloat(float v) { calls.push_back("TakeFloat:" + std::to_string(v)); }
  void TakeText(const std::string& s) { calls.push_back("TakeText:" + s); }
};

// Receives pointer events the way a game drag area does.
class DragProbe : public Behaviour, public PointerHandler {
  TD_BEHAVIOUR(DragProbe)
 public:
  std::vector<std::string> events;
  std::vector<Vec2> deltas;
  void on_pointer_down(const PointerEvent& e) override { note("down", e); }
  void on_drag(const PointerEvent& e) override {
    note("drag", e);
    deltas.push_back(e.delta);
  }
  void on_pointer_up(const PointerEvent& e) override { note("up", e); }
  void on_pointer_click(const PointerEvent& e) override { note("click", e); }

 private:
  void note(const char* what, const PointerEvent& e) {
    events.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(e.position.x)) +
                     "," + std::to_string(static_cast<int>(e.position.y)));
  }
};

using LogCatcher = LogCapture;

// An engine with the UI types registered, and helpers to build canvases.
struct UiWorld {
  Engine engine;

  UiWorld() {
    register_ui_components(engine.registry());
    engine.registry().add<Recorder>();
  }

  GameObject* canvas(const std::string& name = "Canvas", int32_t sort_order = 0) {
    GameObject* o = engine.create_object(name);
    o->add_component<Canvas>()->sort_order = sort_order;
    return o;
  }
  // An element of the given size, centred in its parent and moved by `position`.
  GameObject* element(const std::string& name, GameObject* parent, Vec2 size,
                      Vec2 position = {0, 0}) {
    GameObject* o = engine.create_object(name, parent);
    auto* rt = o->add_component<RectTransform>();
    rt->size = size;
    rt->position = position;
    return o;
  }
  Recorder* recorder() {
    if (!recorder_) recorder_ = engine.create_object("Handlers")->add_component<Recorder>();
    return recorder_;
  }
  Binding bind(const std::string& method, Arg arg = {}) {
    return Binding{Ref<GameObject>(&recorder()->game_object()), "Recorder", method, std::move(arg)};
  }

 private:
  Recorder* recorder_ = nullptr;
};

struct UiTest : ::testing::Test, UiWorld {};

}  // namespace td::test
