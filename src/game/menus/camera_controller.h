#pragma once
// The garage camera: while the player drags across the screen it orbits the shown vehicle
// about the vertical axis through a pivot; when the drag ends it jumps back to where it was.
#include "platform/core/behaviour.h"

namespace game {

class CameraController : public td::Behaviour {
  TD_BEHAVIOUR(CameraController)
 public:
  td::Ref<td::GameObject> pivotPoint;
  float rotationSpeed = 0.2f;       // degrees per screen pixel of horizontal drag, >= 0
  td::Ref<td::GameObject> uiPanel;  // optional: hidden while dragging
  td::Vec3 lastPosition;            // pointer, screen pixels
  td::Vec3 startPosition;           // the camera's pose when created
  td::Quat startRotation;
  bool isDragging = false;

  void fields(td::Fields& f) override;
  void awake() override;

  void StartDrag(td::Vec3 position);
  void Drag(td::Vec3 currentPosition);
  void EndDrag();
};

// Turns `object` by `degrees` about the vertical axis through `pivot`, moving and rotating it.
void rotate_around_vertical(td::GameObject& object, td::Vec3 pivot, float degrees);

}  // namespace game
