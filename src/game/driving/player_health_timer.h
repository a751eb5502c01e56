#pragma once
// Level 5's health and countdown, on the player car: every bump into a car tagged "Car" costs
// health; after a start delay the countdown runs, and the level is won if the car still has
// health when it reaches zero, lost as soon as health is gone. In other levels it stays idle.
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/core/behaviour.h"

namespace td {
class Image;
class Text;
}  // namespace td

namespace game {

class PlayerHealthTimer : public td::Behaviour {
  TD_BEHAVIOUR(PlayerHealthTimer)
 public:
  // The countdown runs only while this is true; one value for every timer, which the level
  // controller's pause and resume also set.
  static bool& timerActive(td::Engine& engine) { return game_state(engine).timer_active; }

  float maxHealth = 100;                        // > 0
  float currentHealth = 0;                      // [0, maxHealth], set by ResetLevel
  float damagePerHit = 10;                      // health lost per bump into a car
  td::Ref<td::Image> healthBar;                 // optional: fill = currentHealth / maxHealth
  float startTime = 60;                         // s, length of the countdown
  float currentTime = 0;                        // s left, >= 0, set by ResetLevel
  td::Ref<td::Text> timerText;                  // optional: whole seconds left, rounded up
  float startDelay = 16;                        // s before the countdown starts
  std::vector<td::Ref<td::GameObject>> aiCars;  // computer cars, each loses its first child
  bool gameEnded = false;                       // the level is decided

  void fields(td::Fields& f) override;
  void start() override;
  void update() override;
  void on_collision_enter(const td::Collision& c) override;

  // Full health and time, countdown off until the start delay has passed.
  void ResetLevel();
  // Lowers health (a negative amount heals, up to full); none left fails the level.
  void TakeDamage(float damage);

 private:
  td::Seq StartTimerAfterDelay();
  void UpdateHealthUI();
  void UpdateTimerUI();
  void EndGame();
  void StopAICars();
};

}  // namespace game
