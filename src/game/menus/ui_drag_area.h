#pragma once
// An invisible screen area over the garage: a press, every move while pressed and the release
// drive the garage camera.
#include "platform/core/behaviour.h"
#include "platform/ui/pointer.h"

namespace game {

class CameraController;

class UIDragArea : public td::Behaviour, public td::PointerHandler {
  TD_BEHAVIOUR(UIDragArea)
 public:
  td::Ref<CameraController> cameraController;

  void fields(td::Fields& f) override;
  void on_pointer_down(const td::PointerEvent& e) override;
  void on_drag(const td::PointerEvent& e) override;
  void on_pointer_up(const td::PointerEvent& e) override;
};

}  // namespace game
