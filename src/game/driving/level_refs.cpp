/*
 * Turns nullable references, list entries and component lookups into plain C++ references,
 * throwing where one is absent. The vehicle lookup goes through the controller lookup, and the
 * placing and switching helpers act on what such lookups return. Nothing is cached, so a sequence
 * that calls again after a wait sees the controller and the selected index as they are then.
 */
#include "game/driving/level_refs.h"

#include "game/menus/garage.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace game::driving {

GamePlay& level_controller(td::Engine& engine) {
  return checks::get(GamePlay::Instance(engine), "GamePlay::Instance");
}

// A missing vehicle is reported under the label "Player", although the list read is vehicles.
td::GameObject& selected_vehicle(td::Engine& engine) {
  return checks::get(level_controller(engine).vehicles, Garage::_index(engine), "Player");
}

td::GameObject& volume_object(const td::Ref<td::Collider>& volume) {
  return checks::get(volume, "the volume entered").game_object();
}

td::Rigidbody& body_of(const td::GameObject& object) {
  auto* body = object.get_component<td::Rigidbody>();
  if (!body) throw td::MissingReference(object.path() + " has no Rigidbody");
  return *body;
}

td::BoxCollider& box_of(const td::GameObject& object) {
  auto* box = object.get_component<td::BoxCollider>();
  if (!box) throw td::MissingReference(object.path() + " has no BoxCollider");
  return *box;
}

void place_at(td::GameObject& object, const td::GameObject& point) {
  object.set_position(point.position());
  object.set_rotation(point.rotation());
}

void set_shown(const td::Ref<td::GameObject>& object, const char* field, bool shown) {
  checks::get(object, field).set_active(shown);
}

void set_shown(const std::vector<td::Ref<td::GameObject>>& list, int index, const char* field,
               bool shown) {
  checks::get(list, index, field).set_active(shown);
}

}  // namespace game::driving
