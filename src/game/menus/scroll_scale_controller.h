#pragma once
// The avatar carousel: the item nearest the centre grows to full size, the others shrink with
// their distance from it, and the centred item's index is published for the profile preview.
#include <cstdint>

#include "game/game_state.h"
#include "platform/core/behaviour.h"

namespace td {
class RectTransform;
class Text;
}  // namespace td

namespace game {

class ScrollScaleController : public td::Behaviour {
  TD_BEHAVIOUR(ScrollScaleController)
 public:
  td::Ref<td::RectTransform> contentPanel;     // its children are the items, in order
  td::Ref<td::RectTransform> centerReference;  // marks the centre
  td::Ref<td::Text> indexDisplayText;          // optional
  float maxScale = 1;                          // of the centred item
  float minScale = 0.8f;                       // at distanceThreshold and beyond
  float distanceThreshold = 250;               // canvas pixels, > 0
  float scaleSpeed = 10;                       // fraction per second towards the target, >= 0

  // The index of the centred item, for the whole run.
  static int32_t& currentSelectedIndex(td::Engine& engine) {
    return game_state(engine).avatar_index;
  }

  void fields(td::Fields& f) override;
  void update() override;
  void UpdateUI();

  // The scale an item `distance` pixels from the centre settles at.
  float target_scale(float distance) const;
};

}  // namespace game
