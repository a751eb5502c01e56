#pragma once
// A two-state switch between a front and a back picture. Each state lets one of the two mode
// buttons be pressed and grows it a little, so the player sees which one is live.
#include "platform/core/behaviour.h"

namespace td {
class Button;
class Image;
}  // namespace td

namespace game {

class ImageSwitcher : public td::Behaviour {
  TD_BEHAVIOUR(ImageSwitcher)
 public:
  static constexpr float kLiveScale = 1.1f;      // the button that can be pressed
  static constexpr double kScaleSeconds = 0.15;  // game time of one scale animation

  td::Ref<td::Image> frontImage, frontImage_False, backImage, backImage_Flase;
  td::Ref<td::Button> nextButton, prevButton, Btn_Mode_1, Btn_Mode_2;

  void fields(td::Fields& f) override;
  void awake() override;

  void OnNextClick();
  void OnPrevClick();
  void UpdateButtonScaleSmooth();

 private:
  // Shared by both states; `front` picks which picture goes on top and which buttons work.
  void show(bool front);
  td::Seq ScaleButton(td::Ref<td::GameObject> target, float final_scale);
};

}  // namespace game
