// Bodies in Bullet: created on first need, given their settings and compound shape, and put
// back into the world after every change that needs it.
#include <algorithm>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td::phys {

namespace {

btEmptyShape& empty_shape() {
  static btEmptyShape shape;  // immutable; shared by bodies without colliders
  return shape;
}

}  // namespace

// Builds the body but leaves it out of the world. The flags set at the end make the next settle()
// run configure(), which builds the real compound, and only then is the body added.
void WorldImpl::ensure_body(Rigidbody* b) {
  auto& br = b->runtime();
  if (br.body) return;
  br.applied = b->settings;
  btTransform t = body_target(b);
  br.motion = std::make_unique<btDefaultMotionState>(t);
  br.compound = std::make_unique<btCompoundShape>(false);
  // Bullet takes a mass of zero to mean a static body, hence the small floor.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(b->settings.mass, 1e-4f), br.motion.get(),
                                                br.compound.get());
  info.m_linearDamping = 0;  // drag is ours, applied the documented way
  info.m_angularDamping = 0;
  info.m_linearSleepingThreshold = settings.sleep_linear_speed;
  info.m_angularSleepingThreshold = settings.sleep_angular_speed;
  br.body = std::make_unique<btRigidBody>(info);
  br.tag = {ObjectKind::dynamic_body, b->game_object().layer(), b, nullptr};
  br.body->setUserPointer(&br.tag);
  br.body->setLinearVelocity(to_bt(br.velocity));
  br.body->setAngularVelocity(to_bt(br.angular_velocity));
  br.pose_version = b->game_object().pose_version();
  br.applied_valid = false;
  br.compound_dirty = true;
}

// Does nothing for a body already out, so callers need not check. settle() puts the body back.
void WorldImpl::take_out(Rigidbody* b) {
  auto& br = b->runtime();
  if (!br.in_world) return;
  world.removeRigidBody(br.body.get());
  br.in_world = false;
}

void WorldImpl::rebuild_compound(Rigidbody* b) {
  auto& br = b->runtime();
  if (!br.body) return;
  take_out(b);  // Bullet caches per-pair data on the old shape
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(br.parts.size()));
  // Bullet's body origin is the center of mass, so children shift the other way: with the center
  // at (0, 1, 0), a shape at the object's origin becomes a child at (0, -1, 0).
  btTransform to_com(btQuaternion::getIdentity(), -to_bt(br.applied.center_of_mass));
  for (Collider* c : br.parts)
    compound->addChildShape(to_com * c->runtime().local, c->runtime().shape.shape.get());
  if (br.parts.empty()) {
    br.body->setCollisionShape(&empty_shape());
  } else {
    br.body->setCollisionShape(compound.get());
    // A Bullet body holds one friction and one bounciness, so the first part supplies both.
    const ColliderSettings& first = br.parts.front()->runtime().key.common;
    br.body->setFriction(first.friction);
    br.body->setRestitution(first.bounciness);
  }
  // The old compound is freed here, which is why the body was pointed at its new shape first.
  br.compound = std::move(compound);
  br.compound_dirty = false;
  br.applied_valid = false;  // inertia follows the shape
  dirty = true;
}

// Brings the body in line with the settings. Needs ensure_body() to have run. The shape is brought
// up to date before the mass, because inertia is computed from it, and `applied` is stored last so
// that the comparisons above the changes still see the old values.
void WorldImpl::configure(Rigidbody* b) {
  auto& br = b->runtime();
  RigidbodySettings s = b->settings;
  s.mass = std::max(s.mass, 1e-4f);
  bool com_changed = !br.applied_valid || s.center_of_mass != br.applied.center_of_mass;
  bool kind_changed = !br.applied_valid || s.is_kinematic != br.applied.is_kinematic;
  btRigidBody& body = *br.body;
  if (kind_changed) take_out(b);  // the broad phase groups follow the kind
  if (com_changed) {
    br.applied.center_of_mass = s.center_of_mass;
    btTransform t = body_target(b);
    body.setCenterOfMassTransform(t);
    br.motion->setWorldTransform(t);
    // Child transforms are relative to the center of mass, so moving it means placing them all
    // again.
    br.compound_dirty = true;
  }
  // This clears applied_valid, but both change flags were already worked out, and the end of the
  // method sets it again.
  if (br.compound_dirty) rebuild_compound(b);
  if (s.is_kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass gives Bullet an infinitely heavy body that contacts cannot push.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);  // a sleeping kinematic body stops moving
    br.motion->setWorldTransform(body.getWorldTransform());
    br.tag.kind = ObjectKind::kinematic_body;
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    // Without parts the inertia stays zero, which Bullet reads as no response to torque.
    if (!br.parts.empty()) body.getCollisionShape()->calculateLocalInertia(s.mass, inertia);
    body.setMassProps(s.mass, inertia);
    if (kind_changed) {
      // Must be forced: the plain setter does not leave DISABLE_DEACTIVATION, which the kinematic
      // branch sets.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    br.tag.kind = ObjectKind::dynamic_body;
  }
  if (s.use_gravity && !s.is_kinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(to_bt(settings.gravity));
  } else {
    // Without this flag, adding the body to the world would overwrite its gravity with the
    // world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  const Constraints& k = s.constraints;
  // A factor of 0 blocks that axis: freezing only y gives (1, 0, 1).
  body.setLinearFactor(btVector3(k.freeze_position_x ? 0 : 1, k.freeze_position_y ? 0 : 1,
                                 k.freeze_position_z ? 0 : 1));
  body.setAngularFactor(btVector3(k.freeze_rotation_x ? 0 : 1, k.freeze_rotation_y ? 0 : 1,
                                  k.freeze_rotation_z ? 0 : 1));
  body.updateInertiaTensor();
  br.applied = s;
  br.applied_valid = true;
}

void WorldImpl::settle(Rigidbody* b) {
  auto& br = b->runtime();
  const RigidbodySettings& s = b->settings;
  const RigidbodySettings& a = br.applied;
  int layer = b->game_object().layer();
  if (layer != br.tag.layer) {
    // Adding the body again makes Bullet find its pairs afresh, with the new layer in the tag.
    take_out(b);
    br.tag.layer = layer;
  }
  // Drag is left out of the test: sync_bodies() reads it from `applied` each step, so copying it
  // below is enough and no reconfiguring is needed.
  if (!br.applied_valid || br.compound_dirty || s.mass != a.mass ||
      s.use_gravity != a.use_gravity || s.is_kinematic != a.is_kinematic ||
      !(s.constraints == a.constraints) || s.center_of_mass != a.center_of_mass)
    configure(b);
  br.applied.drag = s.drag;
  br.applied.angular_drag = s.angular_drag;
  // Comes after configure(), which sets the tag's kind that the group and mask are derived from.
  if (!br.in_world) {
    world.addRigidBody(br.body.get(), filter_group(br.tag.kind), filter_mask(br.tag.kind));
    br.in_world = true;
  }
}

}  // namespace td::phys
