/*
 * Decides which pairs of objects Bullet looks at. An object's kind gives it a broadphase group and
 * mask; PairFilter tests those in both directions, then the owning body and the layer matrix,
 * before a pair is kept. PhysicsDispatcher has a later say, when contacts are about to be computed
 * for a kept pair.
 */
#include "platform/physics/world_impl.h"

namespace td::phys {

int filter_group(ObjectKind k) {
  switch (k) {
    case ObjectKind::static_collider:
      return btBroadphaseProxy::StaticFilter;
    case ObjectKind::kinematic_body:
      return btBroadphaseProxy::KinematicFilter;
    case ObjectKind::dynamic_body:
      return btBroadphaseProxy::DefaultFilter;
    case ObjectKind::trigger:
      return btBroadphaseProxy::SensorTrigger;
  }
  return btBroadphaseProxy::DefaultFilter;
}

int filter_mask(ObjectKind k) {
  switch (k) {
    case ObjectKind::static_collider:
      return btBroadphaseProxy::DefaultFilter;
    case ObjectKind::kinematic_body:
      return btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger;
    case ObjectKind::dynamic_body:
      return btBroadphaseProxy::AllFilter;
    case ObjectKind::trigger:
      // Never static geometry: a volume over a town of static boxes would test them all.
      return btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter;
  }
  return btBroadphaseProxy::AllFilter;
}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // A pair with a ghost in it follows triggers_allowed alone and skips the base class's checks.
  if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
      b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
    return triggers_allowed;
  return btCollisionDispatcher::needsCollision(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  // Both sides must agree. Two triggers never pair, because a trigger's mask lacks SensorTrigger.
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const ObjectTag* ta = tag_of(static_cast<const btCollisionObject*>(a->m_clientObject));
  const ObjectTag* tb = tag_of(static_cast<const btCollisionObject*>(b->m_clientObject));
  // Untagged objects pass on groups and masks alone.
  if (!ta || !tb) return true;
  if (ta->body && ta->body == tb->body) return false;  // a body never meets itself
  // One row is enough, since set_layers_collide changes both halves of the matrix together.
  return (masks_[ta->layer & 31] & layer_bit(tb->layer)) != 0;
}

}  // namespace td::phys
