/*
 * Assembles a car on a new engine object: tag and pose first, then body and collider, and last the
 * controller, whose pointer is returned.
 */
#include "platform/vehicle/saloon.h"

#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

namespace td {

CarController* spawn_saloon(Engine& engine, const std::string& name, Vec3 pos, float yaw_degrees,
                            const std::string& tag) {
  GameObject* o = engine.create_object(name);
  o->set_tag(tag);
  o->set_position(pos);
  o->set_euler_angles({0, yaw_degrees, 0});
  auto* rb = o->add_component<Rigidbody>();
  rb->settings.mass = 1200;
  rb->settings.drag = 0.01f;
  rb->settings.center_of_mass = {0, 0.5f, 0};
  auto* box = o->add_component<BoxCollider>();
  box->settings.size = {1.8f, 0.9f, 4.2f};
  // Centred at 0.85 and 0.9 high, the box spans 0.4 to 1.3 m above the car's origin.
  box->settings.center = {0, 0.85f, 0};
  return o->add_component<CarController>();
}

}  // namespace td
