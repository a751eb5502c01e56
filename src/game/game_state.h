#pragma once
// The game's process-wide values, one set per engine: the engine owns this as a system, so a
// new engine (each test, each run) starts from the values a fresh process has.
#include <chrono>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace game {

class GamePlay;
class AdmobAdManager;

struct GameState : td::EngineSystem {
  // The level to play, counted from 0; never stored.
  int32_t level_no = 0;
  // Position of the selected vehicle in the garage's list and every per-vehicle list; never stored.
  int32_t vehicle_index = 0;
  // The level-5 countdown runs only while this is true.
  bool timer_active = false;
  // The avatar carousel's centred item, shared by every carousel; never stored.
  int32_t avatar_index = 0;
  // The next hit sound of the traffic cars, shared by all of them and kept across scenes.
  int32_t trafic_sound_index = 0;
  // The live level controller and the run's ad manager; both read as null once gone.
  td::Ref<GamePlay> game_play;
  td::Ref<AdmobAdManager> ad_manager;
  // Local time at which an ad manager was last constructed.
  std::chrono::system_clock::time_point ad_manager_started{};
};

// The engine's game state, made on first use.
GameState& game_state(td::Engine& engine);

}  // namespace game
