#include "game/driving/player_health_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/driving/driving_tags.h"
#include "game/driving/level_refs.h"
#include "game/menus/level_selection.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"

namespace game {

namespace {
constexpr int32_t kTimedLevel = 5;
}  // namespace

void PlayerHealthTimer::fields(td::Fields& f) {
  f("maxHealth", maxHealth);
  f("currentHealth", currentHealth);
  f("damagePerHit", damagePerHit);
  f("healthBar", healthBar);
  f("startTime", startTime);
  f("currentTime", currentTime);
  f("timerText", timerText);
  f("startDelay", startDelay);
  f("aiCars", aiCars);
  f("gameEnded", gameEnded);
  f.on("ResetLevel", this, &PlayerHealthTimer::ResetLevel);
  f.on("TakeDamage", this, &PlayerHealthTimer::TakeDamage);
}

// ResetLevel schedules the countdown and so does start: both end in the same frame, so it is
// switched on once.
void PlayerHealthTimer::start() {
  if (LevelSelection::LevelNo(engine()) != kTimedLevel) return;
  ResetLevel();
  start(StartTimerAfterDelay());
}

void PlayerHealthTimer::ResetLevel() {
  gameEnded = false;
  currentHealth = maxHealth;
  currentTime = startTime;
  timerActive(engine()) = false;
  UpdateHealthUI();
  UpdateTimerUI();
  start(StartTimerAfterDelay());
}

// Pausing during the delay does not hold it back: the switch comes on when the delay ends.
td::Seq PlayerHealthTimer::StartTimerAfterDelay() {
  timerActive(engine()) = false;
  co_await td::wait(startDelay);
  timerActive(engine()) = true;
}

void PlayerHealthTimer::update() {
  if (gameEnded || !timerActive(engine())) return;
  currentTime = std::max(currentTime - static_cast<float>(engine().time().delta_time), 0.0f);
  UpdateTimerUI();
  if (currentTime > 0) return;
  GamePlay& gp = driving::level_controller(engine());
  if (currentHealth > 0) {
    gp.Game_Completed();
  } else {
    gp.Game_Fail();
  }
  EndGame();
}

// Idle outside the timed level: health is only filled there, so a bump elsewhere would fail
// the level at the first touch of a traffic car.
void PlayerHealthTimer::on_collision_enter(const td::Collision& c) {
  if (LevelSelection::LevelNo(engine()) != kTimedLevel) return;
  if (c.game_object && c.game_object->compare_tag(tags::kCar)) TakeDamage(damagePerHit);
}

void PlayerHealthTimer::TakeDamage(float damage) {
  if (gameEnded) return;
  currentHealth = std::max(std::min(currentHealth - damage, maxHealth), 0.0f);
  UpdateHealthUI();
  if (currentHealth > 0) return;
  driving::level_controller(engine()).Game_Fail();
  EndGame();
}

void PlayerHealthTimer::UpdateHealthUI() {
  if (healthBar) healthBar->set_fill_amount(currentHealth / maxHealth);
}

// Whole seconds, rounded up: 59.2 s left shows 60, 0.4 shows 1, only 0 shows 0.
void PlayerHealthTimer::UpdateTimerUI() {
  if (!timerText) return;
  char whole[64];
  std::snprintf(whole, sizeof whole, "%.0f", std::ceil(currentTime));
  timerText->text = whole;
}

void PlayerHealthTimer::EndGame() {
  gameEnded = true;
  timerActive(engine()) = false;
  StopAICars();
}

// Only the first child goes; the cars' own controllers are left running.
void PlayerHealthTimer::StopAICars() {
  for (const td::Ref<td::GameObject>& car : aiCars) {
    td::GameObject* object = car.get();
    if (object && object->child_count() > 0) object->child(0)->set_active(false);
  }
}

}  // namespace game
