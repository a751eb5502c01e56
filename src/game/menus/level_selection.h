#pragma once
// The level-selection screen. At start it opens the level buttons whose levels the player has
// earned; a press records the chosen level, shows the loading panel and, after the adverts,
// loads the gameplay scene with it.
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "platform/core/behaviour.h"

namespace game {

class LevelSelection : public td::Behaviour {
  TD_BEHAVIOUR(LevelSelection)
 public:
  // "Blue" holds this once level 7 has been completed; it also uncovers UnLockbtn2[4].
  static constexpr int32_t kLastLevelDone = 7;
  static constexpr int kBlueOverlay = 4;

  // One entry per list position p; position p opens once level p has been completed.
  std::vector<td::Ref<td::GameObject>> Lockbtn;
  std::vector<td::Ref<td::GameObject>> UnLockbtn;  // each carries the level's Button
  std::vector<td::Ref<td::GameObject>> UnLockbtn2;
  td::Ref<td::GameObject> LevelPanel;
  td::Ref<td::GameObject> LoadingPanel;

  // The level to play, counted from 0. Starts at 0 with the engine and is never stored.
  static int32_t& LevelNo(td::Engine& engine) { return game_state(engine).level_no; }

  void fields(td::Fields& f) override;
  void on_enable() override;

  void UnlockLevels();
  void LevelSelect(int32_t No);

 private:
  td::Seq Delay_Laod1();
  bool started_ = false;
};

}  // namespace game
