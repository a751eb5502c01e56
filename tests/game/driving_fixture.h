#pragma once
// The driving rules in the gameplay scene: the selected car's behaviours, and volumes and bumps
// made on the spot where a test needs them. Times are game seconds since the level loaded.
#include <optional>
#include <string>
#include <string_view>

#include "game/ads/remote_switches.h"
#include "game/driving/player.h"
#include "game/driving/player_health_timer.h"
#include "game/driving/rewind_system.h"
#include "game/driving/traffic_signal_controller.h"
#include "game/menus/prefs_keys.h"
#include "game_play_fixture.h"
#include "platform/physics/primitive_colliders.h"

namespace gameplay_test {

class DrivingTest : public GamePlayTest {
 protected:
  void SetUp() override {
    GamePlayTest::SetUp();
    set_switch(game::remote_switch::kBottomLeftRectangle, true);  // every ending asks for it
  }

  game::Player& player() { return *vehicle().get_component<game::Player>(); }
  game::TrafficSignalController& signals() {
    return *vehicle().get_component<game::TrafficSignalController>();
  }
  game::PlayerHealthTimer& timer() { return *vehicle().get_component<game::PlayerHealthTimer>(); }
  game::RewindSystem& rewind() {
    return *static_cast<game::RewindSystem*>(engine.find_behaviour("RewindSystem"));
  }

  // A trigger volume tagged `tag` around the car (or at `at`), with `children` child objects,
  // all active. The car is inside it from the next physics step.
  td::GameObject* volume(std::string_view tag, int children = 0, td::Vec3 size = {6, 4, 8}) {
    return volume_at(tag, vehicle().position() + td::Vec3{0, 1, 0}, children, size);
  }
  td::GameObject* volume_at(std::string_view tag, td::Vec3 at, int children = 0,
                            td::Vec3 size = {6, 4, 8}) {
    td::GameObject* v = engine.create_object(std::string(tag) + "_Volume");
    v->set_tag(std::string(tag));
    v->set_position(at);
    auto* box = v->add_component<td::BoxCollider>();
    box->settings.is_trigger = true;
    box->settings.size = size;
    for (int i = 0; i < children; ++i) engine.create_object("Child" + std::to_string(i), v);
    return v;
  }
  // Puts the car (at rest) where a volume's box sits on the ground, or back at the start.
  void move_car_to(const td::GameObject& where) {
    vehicle().set_position(where.position() - td::Vec3{0, 1, 0});
    body().set_velocity({});
  }
  // One physics step at least, so contacts are delivered.
  void step() { engine.run_for(0.021); }

  // The car bumps into an object tagged `tag` at `point`, as the physics would report it.
  td::GameObject* bump(std::string_view tag, td::Vec3 point = {1, 0.5f, 2}) {
    td::GameObject* hit = engine.create_object(std::string(tag) + "_Thing");
    hit->set_tag(std::string(tag));
    hit->set_position(point + td::Vec3{0, 0, 1});
    td::Collision c;
    c.game_object = hit;
    c.this_collider = vehicle().get_component<td::BoxCollider>();
    c.contacts.push_back({point, {0, 0, -1}, -0.01f});
    for (auto* b : vehicle().get_components<td::Behaviour>()) b->on_collision_enter(c);
    return hit;
  }

  // How often the level has been failed or completed: each asks for the bottom-left banner.
  size_t endings() const { return trace.ads("ShowAdMobRectangleBannerBottomLeft").size(); }
  int32_t completions() { return store().get_int(game::prefs::kTotalCash) / 1000; }
  // Runs frame by frame until `happened` holds, at most until `until`; the time it first held.
  template <class F>
  std::optional<double> when(F happened, double until) {
    while (now() < until) {
      if (happened()) return now();
      engine.frame(1.0 / 60);
    }
    return happened() ? std::optional<double>(now()) : std::nullopt;
  }
  std::string chance_label() { return gp().chanceText->text; }
};

}  // namespace gameplay_test
