#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace td {

void ColliderSettings::fields(Fields& f) {
  f("is_trigger", is_trigger);
  f("center", center);
  f("friction", friction);
  f("bounciness", bounciness);
}

Collider::Collider() : rt_(std::make_unique<phys::ColliderRuntime>()) {}

Collider::~Collider() {
  // on_disable has normally taken us out; this covers a world torn down around us.
  if (rt_->world) rt_->world->remove_collider(this, false);
}

Rigidbody* Collider::attached_rigidbody() const {
  return rt_->placement == phys::Placement::part || rt_->placement == phys::Placement::trigger
             ? rt_->body
             : nullptr;
}

void Collider::refresh_shape() {
  if (!rt_->world) return;
  rt_->rebuild = true;
  rt_->world->dirty = true;
}

void Collider::on_enable() {
  physics(engine()).impl().add_collider(this);
}

void Collider::on_disable() {
  if (!rt_->world) return;
  // Torn down with its scene or the engine: the objects around it are going too, so nobody is
  // told, survivors of a scene change included. Anything else (disabled, deactivated,
  // destroyed by the game) sends its exits. This is the one place that decides it.
  rt_->world->remove_collider(this, !engine().tearing_down());
}

}  // namespace td
