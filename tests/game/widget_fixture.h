#pragma once
// A small scene of menu widgets, given as JSON text, on a fresh engine.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/game_test_support.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace widget_test {

class WidgetTest : public ::testing::Test {
 protected:
  td::Engine engine;
  game::test::Events trace;

  void SetUp() override {
    game::test::register_everything(engine.registry());
    engine.set_trace(&trace);
  }
  // Each load is a scene of its own name, so a test may load several.
  void load(const std::string& scene_json) {
    const std::string name = "Widgets_" + std::to_string(++loads_);
    engine.scenes().add_text(name, scene_json);
    engine.load_scene_now(name);
  }
  td::GameObject& object(std::string_view path) {
    td::GameObject* o = engine.find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& get(std::string_view path) {
    T* t = object(path).get_component<T>();
    if (!t)
      throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + std::string(path));
    return *t;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.run_for(1.0 / 60);
  }

 private:
  int loads_ = 0;
};

}  // namespace widget_test
