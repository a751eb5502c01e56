/*
 * Turns the camera by the pointer's movement since the last event, not since the drag began, so
 * StartDrag has to record a position before Drag can measure from it. EndDrag restores the pose
 * that awake saved.
 */
#include "game/menus/camera_controller.h"

#include "game/flow/level_checks.h"

namespace game {

void CameraController::fields(td::Fields& f) {
  f("pivotPoint", pivotPoint);
  f("rotationSpeed", rotationSpeed);
  f("uiPanel", uiPanel);
  f("lastPosition", lastPosition);
  f("startPosition", startPosition);
  f("startRotation", startRotation);
  f("isDragging", isDragging);
  f.on("EndDrag", this, &CameraController::EndDrag);
}

void CameraController::awake() {
  startPosition = game_object().position();
  startRotation = game_object().rotation();
}

void CameraController::StartDrag(td::Vec3 position) {
  lastPosition = position;
  isDragging = true;
  if (uiPanel) uiPanel->set_active(false);
}

// Only the horizontal movement turns the camera.
void CameraController::Drag(td::Vec3 currentPosition) {
  if (!isDragging) return;
  // At 0.2 degrees per pixel, 50 pixels to the right give 10 degrees.
  const float degrees = (currentPosition.x - lastPosition.x) * rotationSpeed;
  rotate_around_vertical(game_object(), checks::get(pivotPoint, "pivotPoint").position(), degrees);
  lastPosition = currentPosition;
}

void CameraController::EndDrag() {
  isDragging = false;
  if (uiPanel) uiPanel->set_active(true);
  game_object().set_position(startPosition);
  game_object().set_rotation(startRotation);
}

void rotate_around_vertical(td::GameObject& object, td::Vec3 pivot, float degrees) {
  const td::Quat turn = td::Quat::axis_angle(td::Vec3::up(), degrees * td::kDegToRad);
  // The offset from the pivot is turned and added back, so distance and height stay the same.
  object.set_position(pivot + turn * (object.position() - pivot));
  // Normalizing keeps rounding errors from building up over many small turns.
  object.set_rotation((turn * object.rotation()).normalized());
}

}  // namespace game
