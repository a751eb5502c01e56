#pragma once
// The main-menu scene as the game reaches it: the build's scenes, the start scene's ad manager,
// then "Main". Times are game seconds since the menu's last load (scene_start).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/ads/remote_switches.h"
#include "game/menus/garage.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_sript.h"
#include "game/menus/prefs_keys.h"
#include "game_play_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace menu_test {

using gameplay_test::at_times;
using gameplay_test::kFrame;
using nlohmann::json;

// Where Main.json puts the menu's panels in MainSript::Panels_.
constexpr int kSettingsPanel = 1;
constexpr int kLevelPanel = 2;
constexpr int kGaragePanel = 3;

class MenuTest : public gameplay_test::GamePlayTest {
 protected:
  void SetUp() override {
    GamePlayTest::SetUp();
    // The menu's own advert switches, off unless a test turns them on.
    for (size_t k : {6, 8, 9, 10, 11, 12, 13, 25, 26, 27}) set_switch(k, false);
    // Saved-progress writes reach the trace, as in a run of the game.
    store().set_observer([this](const std::string& key, const json& value) {
      engine.trace({{"ev", "store"}, {"key", key}, {"value", value}});
    });
  }

  // Runs frames until `t` game seconds after the menu loaded, whatever the time scale.
  void run_to(double t) {
    while (now() < t) engine.run_for(1.0 / 60);
  }

  // (Re)loads the menu scene, as coming from the policy screen or a level does.
  void open_menu() {
    engine.load_scene_now("Main");
    level_start = engine.time().time;
  }
  game::MainSript& menu() { return *find<game::MainSript>(); }

  template <class T>
  T* find() {
    auto* b = dynamic_cast<T*>(engine.find_behaviour(T::kTypeName));
    if (!b) ADD_FAILURE() << "no " << T::kTypeName << " in the scene";
    return b;
  }
  td::GameObject& object(std::string_view path) {
    td::GameObject* o = engine.find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  bool panel_on(int i) { return menu().Panels_.at(i)->active_self(); }
  // Opens panel P as the menu's buttons do.
  void open_panel(int p) { menu().Slect_Btns(p); }

  // The store's writes to `key`, in order.
  std::vector<json> writes(std::string_view key) const {
    std::vector<json> out;
    for (const auto& e : trace.of("store"))
      if (e["key"] == key) out.push_back(e["value"]);
    return out;
  }
  bool logged(std::string_view text) const {
    for (const auto& e : trace.of("log"))
      if (e["msg"] == text) return true;
    return false;
  }
};

}  // namespace menu_test
