/*
 * On each frame, sizes the carousel items by their distance from the centre reference and records
 * the nearest one as selected. The index is kept with the engine, where ProfileManger reads it for
 * its avatar preview.
 */
#include "game/menus/scroll_scale_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/flow/level_checks.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace game {

void ScrollScaleController::fields(td::Fields& f) {
  f("contentPanel", contentPanel);
  f("centerReference", centerReference);
  f("indexDisplayText", indexDisplayText);
  f("maxScale", maxScale);
  f("minScale", minScale);
  f("distanceThreshold", distanceThreshold);
  f("scaleSpeed", scaleSpeed);
  // target_scale divides by this value. The negated test also refuses a NaN.
  if (!(distanceThreshold > 0)) f.invalid("distanceThreshold", "must be above 0");
  if (!(minScale <= maxScale)) f.invalid("minScale", "must not be above maxScale");
  f.on("UpdateUI", this, &ScrollScaleController::UpdateUI);
}

float ScrollScaleController::target_scale(float distance) const {
  // With maxScale 1.2, minScale 0.8 and a threshold of 200, a distance of 50 gives t = 0.25 and a
  // scale of 1.1; from 200 on it stays 0.8.
  const float t = std::clamp(distance / distanceThreshold, 0.0f, 1.0f);
  return std::clamp(maxScale + (minScale - maxScale) * t, minScale, maxScale);
}

// Distances are across the screen only: the carousel scrolls sideways.
void ScrollScaleController::update() {
  const td::UiSystem& ui = td::ui(engine());
  const td::GameObject& content = checks::get(contentPanel, "contentPanel").game_object();
  const float centre =
      ui.rect_of(checks::get(centerReference, "centerReference").game_object()).center().x;
  // The share of the remaining way covered this frame: 0.02 s at speed 5 gives 0.1. The upper
  // limit keeps a long frame from overshooting.
  const float k =
      std::clamp(static_cast<float>(engine().time().delta_time) * scaleSpeed, 0.0f, 1.0f);

  float best = std::numeric_limits<float>::max();
  // Stays 0 when the panel has no children.
  int32_t selected = 0;
  for (size_t i = 0; i < content.child_count(); ++i) {
    td::GameObject& item = *content.child(i);
    const float d = std::abs(ui.rect_of(item).center().x - centre);
    const float target = target_scale(d);
    item.set_local_scale(td::lerp(item.local_scale(), {target, target, 1}, k));
    if (d < best) {  // a tie keeps the earlier item
      selected = static_cast<int32_t>(i);
      best = d;
    }
  }
  int32_t& current = currentSelectedIndex(engine());
  if (selected != current) {
    current = selected;
    UpdateUI();
  }
}

void ScrollScaleController::UpdateUI() {
  // The label is optional, unlike the two references update needs.
  if (indexDisplayText)
    indexDisplayText->text = "Index: " + std::to_string(currentSelectedIndex(engine()));
}

}  // namespace game
