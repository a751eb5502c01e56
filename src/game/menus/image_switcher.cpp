/*
 * Both click handlers swap the two "False" pictures and then call show, which raises one picture
 * above its siblings, sets which buttons accept a press and restarts the scale animations. The
 * animations take their goal from the buttons' interactable flags, so those must be set before
 * UpdateButtonScaleSmooth runs.
 */
#include "game/menus/image_switcher.h"

#include <algorithm>

#include "game/flow/level_checks.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace game {

namespace {
// Last among its siblings, so it is drawn over them.
void put_on_top(td::GameObject& o) {
  // Sibling positions count from 0: with 4 children the last is 3. An object without a parent is
  // left where it is.
  if (td::GameObject* parent = o.parent()) o.set_sibling_index(parent->child_count() - 1);
}
}  // namespace

void ImageSwitcher::fields(td::Fields& f) {
  f("frontImage", frontImage);
  f("frontImage_False", frontImage_False);
  f("backImage", backImage);
  f("backImage_Flase", backImage_Flase);
  f("nextButton", nextButton);
  f("prevButton", prevButton);
  f("Btn_Mode_1", Btn_Mode_1);
  f("Btn_Mode_2", Btn_Mode_2);
  f.on("OnNextClick", this, &ImageSwitcher::OnNextClick);
  f.on("OnPrevClick", this, &ImageSwitcher::OnPrevClick);
  f.on("UpdateButtonScaleSmooth", this, &ImageSwitcher::UpdateButtonScaleSmooth);
}

// Starts on the front; the two "False" pictures keep what the scene gives them until the
// first switch.
void ImageSwitcher::awake() {
  show(true);
}

void ImageSwitcher::OnNextClick() {
  checks::get(frontImage_False, "frontImage_False").game_object().set_active(false);
  checks::get(backImage_Flase, "backImage_Flase").game_object().set_active(true);
  show(false);
}

void ImageSwitcher::OnPrevClick() {
  checks::get(frontImage_False, "frontImage_False").game_object().set_active(true);
  checks::get(backImage_Flase, "backImage_Flase").game_object().set_active(false);
  show(true);
}

void ImageSwitcher::show(bool front) {
  put_on_top(checks::get(front ? frontImage : backImage, front ? "frontImage" : "backImage")
                 .game_object());
  // With the front shown, nextButton and Btn_Mode_2 work, so Btn_Mode_2 grows to 1.1 while
  // Btn_Mode_1 goes to 1.
  checks::get(nextButton, "nextButton").set_interactable(front);
  checks::get(prevButton, "prevButton").set_interactable(!front);
  checks::get(Btn_Mode_1, "Btn_Mode_1").set_interactable(!front);
  checks::get(Btn_Mode_2, "Btn_Mode_2").set_interactable(front);
  UpdateButtonScaleSmooth();
}

void ImageSwitcher::UpdateButtonScaleSmooth() {
  // Ends animations still under way, so that two never pull the same button towards different
  // sizes.
  stop_all();
  for (const td::Ref<td::Button>* b : {&Btn_Mode_1, &Btn_Mode_2}) {
    td::Button& button = checks::get(*b, b == &Btn_Mode_1 ? "Btn_Mode_1" : "Btn_Mode_2");
    start(ScaleButton(&button.game_object(), button.interactable() ? kLiveScale : 1.0f));
  }
}

td::Seq ImageSwitcher::ScaleButton(td::Ref<td::GameObject> target, float final_scale) {
  // Read when the animation begins, so a quick second switch carries on from the present size
  // instead of jumping.
  const td::Vec3 from = target->local_scale();
  const td::Vec3 to{final_scale, final_scale, final_scale};
  double t = 0;
  while (t < kScaleSeconds) {
    t += engine().time().delta_time;
    // The last step may carry t past 0.15; the clamp stops the scale from overshooting. Steps of
    // 0.1 s give about 0.67, then 1.
    const float k = static_cast<float>(std::clamp(t / kScaleSeconds, 0.0, 1.0));
    target->set_local_scale(td::lerp(from, to, k));
    co_await td::next_frame();
  }
  target->set_local_scale(to);
}

}  // namespace game
