/*
 * Gives game code its handle on a simulated body. Enabling registers the component with the
 * physics world and disabling withdraws it; the Bullet body appears later, so velocities set
 * before then are kept in the runtime record. Forces go straight to Bullet, and calls that work at
 * a point first let the body follow a pose set by code. Mass and the kinematic flag are read from
 * the applied settings, which can lag behind the public ones.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace td {

using phys::to_bt;
using phys::to_td;

void Constraints::fields(Fields& f) {
  f("freeze_position_x", freeze_position_x);
  f("freeze_position_y", freeze_position_y);
  f("freeze_position_z", freeze_position_z);
  f("freeze_rotation_x", freeze_rotation_x);
  f("freeze_rotation_y", freeze_rotation_y);
  f("freeze_rotation_z", freeze_rotation_z);
}

void RigidbodySettings::fields(Fields& f) {
  f("mass", mass);
  f("drag", drag);
  f("angular_drag", angular_drag);
  f("use_gravity", use_gravity);
  f("is_kinematic", is_kinematic);
  f("constraints", constraints);
  f("center_of_mass", center_of_mass);
}

Rigidbody::Rigidbody() : rt_(std::make_unique<phys::BodyRuntime>()) {}

// remove_body clears the world pointer, so a body already disabled is not removed twice.
Rigidbody::~Rigidbody() {
  if (rt_->world) rt_->world->remove_body(this);
}

void Rigidbody::on_enable() {
  physics(engine()).impl().add_body(this);
}

void Rigidbody::on_disable() {
  if (rt_->world) rt_->world->remove_body(this);
}

Vec3 Rigidbody::velocity() const {
  return rt_->body ? to_td(rt_->body->getLinearVelocity()) : rt_->velocity;
}

void Rigidbody::set_velocity(Vec3 v) {
  if (!rt_->body) {
    rt_->velocity = v;
    return;
  }
  rt_->body->setLinearVelocity(to_bt(v));
  // Bullet does not move a sleeping body, so a nonzero velocity has to wake it. Setting zero lets
  // it sleep on.
  if (v.length_squared() > 0) rt_->body->activate(true);
}

Vec3 Rigidbody::angular_velocity() const {
  return rt_->body ? to_td(rt_->body->getAngularVelocity()) : rt_->angular_velocity;
}

void Rigidbody::set_angular_velocity(Vec3 w) {
  if (!rt_->body) {
    rt_->angular_velocity = w;
    return;
  }
  rt_->body->setAngularVelocity(to_bt(w));
  if (w.length_squared() > 0) rt_->body->activate(true);
}

Vec3 Rigidbody::point_velocity(Vec3 p) const {
  if (!rt_->body) return rt_->velocity;
  follow_object();
  const btRigidBody& b = *rt_->body;
  // Adds the spin's share to the linear velocity. With 10 m/s along z, a spin of 2 rad/s about y
  // and a point 3 m out along x, the spin adds -6 and the result is 4 m/s along z.
  return to_td(b.getVelocityInLocalPoint(to_bt(p) - b.getCenterOfMassPosition()));
}

Vec3 Rigidbody::world_center_of_mass() const {
  follow_object();
  if (rt_->body) return to_td(rt_->body->getCenterOfMassPosition());
  // Without a Bullet body the centre comes from the settings, rotated but not scaled with the
  // object.
  return game_object().position() + game_object().rotation() * settings.center_of_mass;
}

namespace {
// Only a simulated body takes forces; kinematic ones ignore them.
btRigidBody* simulated(const phys::BodyRuntime& rt) {
  if (!rt.body || !rt.in_world || rt.applied.is_kinematic) return nullptr;
  return rt.body.get();
}
}  // namespace

// A pose set by code since the last step must count before pushing at a point of the body.
void Rigidbody::follow_object() const {
  if (rt_->world) rt_->world->follow_object(*this);
}

// The mass felt when pushing at p along the direction, that is, the impulse needed per unit of
// speed gained there. Through the centre of mass of an unconstrained 1000 kg body it is 1000; off
// centre it is less, because the body also turns. Callers must expect 0 for a body that is not
// simulated or a zero direction.
float Rigidbody::mass_at(Vec3 p, Vec3 direction) const {
  follow_object();
  const btRigidBody* b = simulated(*rt_);
  Vec3 d = direction.normalized();
  if (!b || d.length_squared() == 0) return 0;
  float denom = b->computeImpulseDenominator(to_bt(p), to_bt(d));
  return denom > 0 ? 1.0f / denom : 0;
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
  btRigidBody* b = simulated(*rt_);
  if (!b) return;
  if (!b->isActive()) b->activate(true);  // wakes a sleeper; keeps an awake one's sleep timer
  float mass = rt_->applied.mass;
  switch (mode) {
    case ForceMode::force:
      b->applyCentralForce(to_bt(force));
      break;
    case ForceMode::acceleration:
      // Multiplying by the mass cancels Bullet's division by it: 2 m/s^2 on 1000 kg becomes a
      // force of 2000 N. Forces act over the next step, whereas impulses change the velocity at
      // once.
      b->applyCentralForce(to_bt(force * mass));
      break;
    case ForceMode::impulse:
      b->applyCentralImpulse(to_bt(force));
      break;
    case ForceMode::velocity_change:
      b->applyCentralImpulse(to_bt(force * mass));
      break;
  }
}

void Rigidbody::add_force_at_position(Vec3 force, Vec3 p, ForceMode mode) {
  // Must come before the offset below is taken, or the lever arm would be measured from an
  // outdated centre of mass.
  follow_object();
  btRigidBody* b = simulated(*rt_);
  if (!b) return;
  if (!b->isActive()) b->activate(true);  // wakes a sleeper; keeps an awake one's sleep timer
  btVector3 rel = to_bt(p) - b->getCenterOfMassPosition();
  float mass = rt_->applied.mass;
  switch (mode) {
    case ForceMode::force:
      b->applyForce(to_bt(force), rel);
      break;
    case ForceMode::acceleration:
      b->applyForce(to_bt(force * mass), rel);
      break;
    case ForceMode::impulse:
      b->applyImpulse(to_bt(force), rel);
      break;
    case ForceMode::velocity_change:
      b->applyImpulse(to_bt(force * mass), rel);
      break;
  }
}

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = simulated(*rt_);
  if (!b) return;
  if (!b->isActive()) b->activate(true);  // wakes a sleeper; keeps an awake one's sleep timer
  btVector3 t = to_bt(torque);
  switch (mode) {
    case ForceMode::force:
      b->applyTorque(t);
      break;
    case ForceMode::impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::acceleration:
      // Changes the spin directly, so the inertia plays no part: 5 rad/s^2 over a 0.02 s step adds
      // 0.1 rad/s. The angular factor keeps locked axes from turning.
      b->setAngularVelocity(b->getAngularVelocity() +
                            t * b->getAngularFactor() *
                                static_cast<float>(engine().time().fixed_delta_time));
      break;
    case ForceMode::velocity_change:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
}

void Rigidbody::move_position(Vec3 p) {
  // Both flags are needed because a change to settings may not have reached Bullet yet. Until they
  // agree, the object is moved directly; once they do, the target is stored and the object stays
  // put for now.
  if (rt_->body && settings.is_kinematic && rt_->applied.is_kinematic) {
    rt_->move_to = p;
  } else {
    game_object().set_position(p);
  }
}

void Rigidbody::move_rotation(Quat q) {
  if (rt_->body && settings.is_kinematic && rt_->applied.is_kinematic) {
    rt_->turn_to = q.normalized();
  } else {
    game_object().set_rotation(q);
  }
}

bool Rigidbody::is_sleeping() const {
  // A body not yet built counts as awake.
  return rt_->body && !rt_->body->isActive();
}

void Rigidbody::wake_up() {
  if (rt_->body) rt_->body->activate(true);
}

}  // namespace td
