#pragma once
// The engine's UI service: the canvas size, pointer input routed to the element under the
// pointer, and which text field has the keyboard. Reached through ui(engine).
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/pointer.h"
#include "platform/ui/vec2.h"

namespace td {

class InputField;

class UiSystem : public EngineSystem {
 public:
  static constexpr Vec2 kReferenceSize{1920, 1080};

  explicit UiSystem(Engine& engine) : engine_(engine) {}

  // The canvas in reference pixels. The windowed front end keeps the height at 1080 and
  // widens or narrows it to the window's shape.
  Vec2 canvas_size() const { return canvas_size_; }
  void set_canvas_size(Vec2 size) { canvas_size_ = size; }

  Rect rect_of(const GameObject& object) const;
  std::vector<UiNode> draw_order() const { return td::draw_order(engine_, canvas_size_); }
  GameObject* hit_test(Vec2 point) const { return td::hit_test(engine_, canvas_size_, point); }
  // The object whose pointer handlers get events for a press at `point`: the hit element or
  // its nearest ancestor with an enabled handler. Null when the press lands on nothing.
  GameObject* pointer_target(Vec2 point) const;

  // Pointer input in canvas reference pixels.
  void pointer_down(Vec2 point);
  void pointer_move(Vec2 point);
  void pointer_up(Vec2 point);
  bool pointer_pressed() const { return static_cast<bool>(pressed_); }
  GameObject* pressed_object() const { return pressed_.get(); }

  // Down, up and click on one object's handlers, at its centre, whatever lies over it.
  // False when it has no enabled pointer handler.
  bool press_object(GameObject& object);

  InputField* focused() const { return focus_.get(); }
  // Gives the keyboard to `field` (null: to nobody), ending the previous field's edit.
  void set_focus(InputField* field);

  void before_scene_change() override;

 private:
  void send(GameObject* target, void (PointerHandler::*fn)(const PointerEvent&),
            const PointerEvent& e, const char* what);

  Engine& engine_;
  Vec2 canvas_size_ = kReferenceSize;
  Ref<GameObject> pressed_;
  Vec2 last_;
  Ref<InputField> focus_;
};

// The engine's UiSystem, added on first use.
UiSystem& ui(Engine& engine);

// All enabled pointer handlers on the object.
std::vector<PointerHandler*> pointer_handlers(const GameObject& object);

}  // namespace td
