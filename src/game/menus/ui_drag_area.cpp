/*
 * Forwards each press, move and release to the camera controller's StartDrag, Drag and EndDrag,
 * giving the screen position as a point with z 0; the controller is looked up through checks::get
 * on every event, and no drag state is kept here.
 */
#include "game/menus/ui_drag_area.h"

#include "game/flow/level_checks.h"
#include "game/menus/camera_controller.h"

namespace game {

namespace {
td::Vec3 screen_point(const td::PointerEvent& e) {
  return {e.position.x, e.position.y, 0};
}
}  // namespace

void UIDragArea::fields(td::Fields& f) {
  f("cameraController", cameraController);
}

void UIDragArea::on_pointer_down(const td::PointerEvent& e) {
  checks::get(cameraController, "cameraController").StartDrag(screen_point(e));
}

void UIDragArea::on_drag(const td::PointerEvent& e) {
  checks::get(cameraController, "cameraController").Drag(screen_point(e));
}

void UIDragArea::on_pointer_up(const td::PointerEvent&) {
  checks::get(cameraController, "cameraController").EndDrag();
}

}  // namespace game
