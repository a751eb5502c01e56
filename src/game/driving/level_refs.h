#pragma once
// What the driving rules reach through the live level controller, checked: an unset or gone
// reference or a short list throws, which ends the running handler or sequence at that step
// with an error naming what was missing.
#include "game/flow/game_play.h"
#include "game/flow/level_checks.h"
#include "platform/core/object.h"

namespace td {
class Rigidbody;
class BoxCollider;
class Collider;
}  // namespace td

namespace game::driving {

// Rigid-body drag that brings a car to a halt, and the driving value.
inline constexpr float kHoldDrag = 12;
inline constexpr float kDriveDrag = 0.01f;

GamePlay& level_controller(td::Engine& engine);
// Entry `Garage::_index` of the level controller's vehicle list.
td::GameObject& selected_vehicle(td::Engine& engine);

// The object of a volume the car entered; it may have gone while a sequence waited.
td::GameObject& volume_object(const td::Ref<td::Collider>& volume);
td::Rigidbody& body_of(const td::GameObject& object);
td::BoxCollider& box_of(const td::GameObject& object);
// Moves `object` to the position, then the rotation, of `point`.
void place_at(td::GameObject& object, const td::GameObject& point);
// Switches an object reference's target on or off.
void set_shown(const td::Ref<td::GameObject>& object, const char* field, bool shown);
// Switches entry `index` of a list of objects on or off.
void set_shown(const std::vector<td::Ref<td::GameObject>>& list, int index, const char* field,
               bool shown);

}  // namespace game::driving
