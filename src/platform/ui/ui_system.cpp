/*
 * Turns pointer positions into calls on PointerHandler behaviours and keeps track of the focused
 * text field. A press picks its target by hit test and a walk up the parents; that object then
 * gets the drags and the release wherever the pointer goes. pressed_ and last_ carry the gesture
 * between calls, so a move or release with no live pressed object sends nothing. press_object()
 * takes the same send() path but leaves that state alone.
 */
#include "platform/ui/ui_system.h"

#include <memory>

#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"

namespace td {

UiSystem& ui(Engine& engine) {
  if (UiSystem* s = engine.system<UiSystem>()) return *s;
  return *engine.add_system(std::make_unique<UiSystem>(engine));
}

std::vector<PointerHandler*> pointer_handlers(const GameObject& object) {
  std::vector<PointerHandler*> out;
  for (auto& b : object.behaviours()) {
    if (b->gone() || !b->is_active_and_enabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(b.get())) out.push_back(h);
  }
  return out;
}

Rect UiSystem::rect_of(const GameObject& object) const {
  return layout_rect(object, canvas_size_);
}

GameObject* UiSystem::pointer_target(Vec2 point) const {
  for (GameObject* o = hit_test(point); o; o = o->parent())
    if (!pointer_handlers(*o).empty()) return o;
  return nullptr;
}

void UiSystem::send(GameObject* target, void (PointerHandler::*fn)(const PointerEvent&),
                    const PointerEvent& e, const char* what) {
  if (!target) return;
  // Handlers may deactivate or destroy things: hold the behaviours by handle.
  std::vector<Ref<Behaviour>> receivers;
  for (PointerHandler* h : pointer_handlers(*target))
    receivers.emplace_back(dynamic_cast<Behaviour*>(h));
  for (auto& r : receivers) {
    Behaviour* b = r.get();
    // Checked again per receiver: the list was built before any handler ran, and an earlier one
    // may have disabled or destroyed this one.
    if (!b || !b->is_active_and_enabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(b);
    engine_.guarded(b, what, [&] { (h->*fn)(e); });
  }
}

void UiSystem::pointer_down(Vec2 point) {
  GameObject* target = pointer_target(point);
  // A press anywhere but on the focused field, empty space included, ends its edit before the new
  // target hears of the press.
  if (InputField* f = focused(); f && (!target || &f->game_object() != target)) set_focus(nullptr);
  pressed_ = target;
  last_ = point;
  send(target, &PointerHandler::on_pointer_down, {point, {}}, "on_pointer_down");
}

void UiSystem::pointer_move(Vec2 point) {
  if (!pressed_) return;
  // The delta counts from the previous event, not from the press: down at x 100, then moves to 110
  // and 130, give 10 and 20.
  PointerEvent e{point, point - last_};
  last_ = point;
  send(pressed_.get(), &PointerHandler::on_drag, e, "on_drag");
}

void UiSystem::pointer_up(Vec2 point) {
  GameObject* pressed = pressed_.get();
  // Cleared before the handlers run, so one that asks pointer_pressed() already sees the pointer
  // as up.
  pressed_.reset();
  if (!pressed) return;
  PointerEvent e{point, point - last_};
  Ref<GameObject> keep(pressed);
  send(pressed, &PointerHandler::on_pointer_up, e, "on_pointer_up");
  // The target is looked up afresh after on_pointer_up, so sliding off the object before release,
  // or a handler destroying it, means no click.
  if (keep && pointer_target(point) == keep.get())
    send(keep.get(), &PointerHandler::on_pointer_click, e, "on_pointer_click");
}

bool UiSystem::press_object(GameObject& object) {
  if (pointer_handlers(object).empty()) return false;
  Ref<GameObject> keep(&object);
  PointerEvent e{rect_of(object).center(), {}};
  send(&object, &PointerHandler::on_pointer_down, e, "on_pointer_down");
  if (keep) send(keep.get(), &PointerHandler::on_pointer_up, e, "on_pointer_up");
  if (keep) send(keep.get(), &PointerHandler::on_pointer_click, e, "on_pointer_click");
  return true;
}

void UiSystem::set_focus(InputField* field) {
  InputField* previous = focus_.get();
  // Switched before lose_focus(), so code run from there sees the new focus. Setting the same
  // field again does not end its edit.
  focus_ = field;
  if (previous && previous != field) previous->lose_focus(true);
}

void UiSystem::before_scene_change() {
  pressed_.reset();
}

}  // namespace td
