// Ray and sphere queries against the world as of the last step (plus colliders added since).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td {

using phys::ObjectKind;
using phys::ObjectTag;

namespace {

bool in_subtree(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Decides whether a query may hit an object. Ray and sphere callbacks share it, so both follow the
// same filter rules.
struct Acceptor {
  QueryFilter filter;
  const Rigidbody* ignore_body = nullptr;

  bool accept(const btCollisionObject* o) const {
    const ObjectTag* t = phys::tag_of(o);
    if (!t) return false;
    if (!(filter.layer_mask & layer_bit(t->layer))) return false;
    if (t->kind == ObjectKind::trigger && filter.triggers == TriggerQuery::ignore) return false;
    // Covers colliders of the body that lie outside the ignored subtree, and its triggers too,
    // since their tags name the body.
    if (ignore_body && t->body == ignore_body) return false;
    if (filter.ignore) {
      // An object tagged with a collider is judged by that collider's place in the tree, and a
      // solid one tagged with a body by the body's object.
      if (t->collider && in_subtree(&t->collider->game_object(), filter.ignore)) return false;
      if (t->body && t->kind != ObjectKind::trigger &&
          in_subtree(&t->body->game_object(), filter.ignore))
        return false;
    }
    return true;
  }
};

// Finds the nearest hit by two paths. Plain boxes are solved inside needsCollision, which then
// returns false so Bullet skips them; other shapes go on to addSingleResult. Both paths narrow
// m_closestHitFraction, so the nearest hit wins in whatever order objects come up.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const Acceptor& a)
      : ClosestRayResultCallback(from, to), acceptor(a) {
    // The default sub-simplex cast goes astray on large boxes (a ground plate, a road slab).
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Held by reference, so the acceptor must outlive the callback.
  const Acceptor& acceptor;
  int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!acceptor.accept(o)) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    // Plain boxes (ground slabs, roads, buildings) are met here exactly and cheaply; Bullet's
    // general convex cast is the costly part of every wheel's ray.
    const_cast<RayCallback*>(this)->hit_box(o);
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // For a compound, Bullet puts the child's index here, which collider_at maps to a part. For a
    // mesh it is a triangle number, and collider_at ignores it when the tag names a collider.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }

  // Slab test in the box's frame. A ray starting inside the box does not hit it.
  void hit_box(const btCollisionObject* o) {
    const btTransform& t = o->getWorldTransform();
    btVector3 half =
        static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
    btVector3 a = t.invXform(m_rayFromWorld), d = t.invXform(m_rayToWorld) - a;
    // Fractions run from 0 at the start to 1 at the end of the ray. Starting leave at the best hit
    // so far drops boxes that lie beyond it.
    btScalar enter = 0, leave = m_closestHitFraction;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to this pair of faces would divide by almost zero. It either misses
      // outright or is not limited by this axis.
      if (btFabs(d[i]) < 1e-9f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      // With a half extent of 1 and a ray from x = -5 to x = 5, a is -5 and d is 10, so t1 is 0.4
      // and t2 is 0.6. The ray enters at x = -1, and side -1 makes the normal point back along -x.
      btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
      btScalar s = -1;
      // A ray running towards negative values meets the positive face first, so the normal's sign
      // flips with the swap.
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > enter) {
        enter = t1;
        axis = i;
        side = s;
      }
      leave = std::min(leave, t2);
      if (enter > leave) return;
    }
    // The axis stays -1 when no face is entered past the start, which is the case for a ray that
    // begins inside.
    if (axis < 0 || enter >= m_closestHitFraction) return;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    m_closestHitFraction = enter;
    m_collisionObject = o;
    // Only the rotation applies to a normal.
    m_hitNormalWorld = t.getBasis() * n;
    m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, enter);
    child = -1;
  }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const Acceptor& a)
      : ClosestConvexResultCallback(from, to), acceptor(a) {}
  const Acceptor& acceptor;
  int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return acceptor.accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    // Handing back the current fraction leaves the best hit and the rest of the sweep unchanged.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
};

// find_body looks upwards, so ignoring a child object also skips the whole body it moves with.
Acceptor make_acceptor(phys::WorldImpl& w, const QueryFilter& f) {
  Acceptor a{f};
  if (f.ignore) a.ignore_body = w.find_body(*f.ignore);
  return a;
}

RaycastHit make_hit(phys::WorldImpl& w, const btCollisionObject* o, int child, btVector3 point,
                    btVector3 normal, float distance) {
  RaycastHit h;
  h.point = phys::to_td(point);
  // A zero normal is passed through, as normalizing it would divide by zero.
  h.normal = phys::to_td(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = distance;
  h.collider = w.collider_at(o, child);
  const ObjectTag* t = phys::tag_of(o);
  // If the part cannot be told, the hit still reports the body. The tag is not null here because
  // the acceptor refuses untagged objects.
  h.rigidbody = h.collider ? h.collider->attached_rigidbody() : t->body;
  return h;
}

}  // namespace

GameObject* RaycastHit::game_object() const {
  if (rigidbody) return &rigidbody->game_object();
  return collider ? &collider->game_object() : nullptr;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                const QueryFilter& filter) {
  phys::WorldImpl& w = *impl_;
  // Colliders waiting to be placed must be in Bullet's world before the ray is cast.
  w.refresh();
  Vec3 dir = direction.normalized();
  // Written as a negated comparison so that a NaN distance is refused too.
  if (dir.length_squared() == 0 || !(max_distance > 0)) return std::nullopt;
  btVector3 from = phys::to_bt(origin), to = phys::to_bt(origin + dir * max_distance);
  Acceptor acceptor = make_acceptor(w, filter);
  RayCallback cb(from, to, acceptor);
  w.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  // The direction has unit length, so the fraction times max_distance is in metres: 0.4 of a 50 m
  // ray is 20 m.
  return make_hit(w, cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * max_distance);
}

// Works like raycast with a moving sphere. The distance is how far the centre travels, while the
// point is where the surfaces meet.
std::optional<RaycastHit> PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                                    float max_distance, const QueryFilter& filter) {
  phys::WorldImpl& w = *impl_;
  w.refresh();
  Vec3 dir = direction.normalized();
  if (dir.length_squared() == 0 || !(max_distance > 0) || !(radius > 0)) return std::nullopt;
  btVector3 from = phys::to_bt(origin), to = phys::to_bt(origin + dir * max_distance);
  Acceptor acceptor = make_acceptor(w, filter);
  SweepCallback cb(from, to, acceptor);
  btSphereShape sphere(radius);
  w.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.hasHit()) return std::nullopt;
  return make_hit(w, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * max_distance);
}

}  // namespace td
