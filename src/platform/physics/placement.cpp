// Registration of bodies and colliders, and where each collider goes in Bullet: a child of its
// body's compound shape, a ghost object (triggers) or a static object of its own.
#include <algorithm>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td::phys {

namespace {

// Keeps a list in creation order whatever order items are placed in. An item with serial 5 goes
// between 3 and 9, so a collider that is unplaced and placed again returns to its old position.
template <class T>
void insert_by_serial(std::vector<T*>& list, T* item) {
  auto at = std::lower_bound(list.begin(), list.end(), item,
                             [](T* x, T* y) { return x->runtime().serial < y->runtime().serial; });
  list.insert(at, item);
}

template <class T>
void erase_one(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// Multiplies the scales up the parent chain and leaves out rotations between levels, hence lossy.
// A local scale of (2, 1, 1) under a parent of (3, 1, 1) gives (6, 1, 1).
Vec3 lossy_scale(const GameObject& o) {
  Vec3 s = o.local_scale();
  for (const GameObject* p = o.parent(); p; p = p->parent()) s = scale(s, p->local_scale());
  return s;
}

// Marking a parent dooms its whole subtree, so the flag is looked for on every ancestor too.
bool being_destroyed(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->destroy_pending()) return true;
  return false;
}

PendingEvent make_event(EventKind kind, Collider* a, Collider* b) {
  PendingEvent e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.serial_a = a->runtime().serial;
  e.serial_b = b->runtime().serial;
  if (Rigidbody* rb = a->attached_rigidbody()) e.body_a = &rb->game_object();
  if (Rigidbody* rb = b->attached_rigidbody()) e.body_b = &rb->game_object();
  return e;
}

// The nearest body wins, starting at the object itself. Bodies that are gone or not registered in
// this world are passed over, so a collider under a disabled body can join one further up.
Rigidbody* WorldImpl::find_body(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent())
    for (auto& b : p->behaviours())
      if (auto* rb = dynamic_cast<Rigidbody*>(b.get());
          rb && !rb->gone() && rb->runtime().world == this)
        return rb;
  return nullptr;
}

Collider* WorldImpl::collider_at(const btCollisionObject* o, int child_index) const {
  const ObjectTag* t = tag_of(o);
  if (!t) return nullptr;
  if (t->collider) return t->collider;
  if (!t->body) return nullptr;
  const auto& parts = t->body->runtime().parts;
  // Relies on the compound's children having the same order as parts. Without a usable index the
  // answer is clear when there is a single part; otherwise it is null.
  if (child_index >= 0 && static_cast<size_t>(child_index) < parts.size())
    return parts[child_index];
  return parts.size() == 1 ? parts[0] : nullptr;
}

btTransform WorldImpl::collider_world_transform(const Collider& c) const {
  const GameObject& o = c.game_object();
  // The centre goes through the object's full transform, while the pose itself carries no scale;
  // the shape's own offset is applied last, in the collider's frame.
  return make_transform(o.transform_point(c.runtime().key.common.center), o.rotation()) *
         c.runtime().shape.offset;
}

namespace {
// The collider's pose in its body object's (unscaled) frame.
btTransform local_in_body(const Collider& c, const GameObject& body_object) {
  const GameObject& o = c.game_object();
  Quat inv = body_object.rotation().conjugate();
  // Working from world positions keeps the body object's scale out of the result: with an
  // unrotated body at x = 10 and a collider centre at x = 12, the local x is 2 even if the body
  // object is scaled.
  Vec3 p = inv * (o.transform_point(c.runtime().key.common.center) - body_object.position());
  return make_transform(p, (inv * o.rotation()).normalized()) * c.runtime().shape.offset;
}
}  // namespace

btTransform WorldImpl::body_target(const Rigidbody* b) const {
  const GameObject& o = b->game_object();
  // Bullet places a body by its centre of mass, so the object's pose is shifted by the centre last
  // applied, not by the one now in settings.
  return make_transform(o.position(), o.rotation()) *
         btTransform(btQuaternion::getIdentity(), to_bt(b->runtime().applied.center_of_mass));
}

// --- registration ------------------------------------------------------------

void WorldImpl::add_collider(Collider* c) {
  auto& r = c->runtime();
  if (r.world) return;
  r.world = this;
  // Serials only rise, so appending keeps colliders in creation order. Bodies draw from the same
  // counter.
  r.serial = next_serial_++;
  colliders.push_back(c);
  dirty = true;
}

// Takes a collider out and ends its overlaps from both sides: those it held as a trigger and those
// where another trigger held it. The exits are built first, while the collider is still placed,
// and dispatched last, when handlers find it already out of the world's lists.
void WorldImpl::remove_collider(Collider* c, bool deliver) {
  auto& r = c->runtime();
  if (r.world != this) return;
  std::vector<PendingEvent> exits;
  auto exit_of = [&](Collider* trigger, Collider* other) {
    PendingEvent e = make_event(EventKind::trigger_exit, trigger, other);
    e.removal = true;
    exits.push_back(std::move(e));
  };
  for (Collider* o : r.overlaps) exit_of(c, o);
  r.overlaps.clear();
  for (Collider* t : colliders) {
    auto& ov = t->runtime().overlaps;
    if (auto it = std::find(ov.begin(), ov.end(), c); it != ov.end()) {
      ov.erase(it);
      exit_of(t, c);
    }
  }
  // Contacts are remembered by serial. A collider added again gets a new serial, so its old pairs
  // would otherwise linger.
  std::erase_if(touching, [&](auto& p) { return p.first == r.serial || p.second == r.serial; });
  unplace(c);
  erase_one(colliders, c);
  r.world = nullptr;
  if (deliver && !exits.empty()) dispatch(exits);
}

void WorldImpl::add_body(Rigidbody* b) {
  auto& r = b->runtime();
  if (r.world) return;
  r.world = this;
  r.serial = next_serial_++;
  bodies.push_back(b);
  dirty = true;
}

void WorldImpl::remove_body(Rigidbody* b) {
  auto& br = b->runtime();
  if (br.world != this) return;
  // Back in the world later (reactivated, re-enabled), it starts at rest.
  br.velocity = {};
  br.angular_velocity = {};
  // Bullet's world keeps plain pointers to its objects, so the body must come out before br.body
  // is reset.
  take_out(b);
  // Triggers riding on the body stay registered and find their new place at the next refresh.
  for (Collider* c : colliders)
    if (c->runtime().placement == Placement::trigger && c->runtime().body == b) unplace(c);
  br.body.reset();
  br.compound.reset();
  br.motion.reset();
  // The parts are reset by hand because unplace would erase from this list during the loop and
  // rebuild the compound for each part. With placement none, the next refresh places them again,
  // perhaps as static objects or under a body further up.
  for (Collider* c : br.parts) {
    auto& r = c->runtime();
    r.placement = Placement::none;
    r.body = nullptr;
    r.shape = {};
  }
  br.parts.clear();
  br.applied_valid = false;
  erase_one(bodies, b);
  br.world = nullptr;
  dirty = true;
}

// Pairs are filtered when they enter the broad phase, so a changed matrix needs the objects to
// leave and enter again. Here they are just marked or taken out; refresh does the placing.
void WorldImpl::refilter_all() {
  for (Collider* c : colliders) c->runtime().rebuild = true;
  for (Rigidbody* b : bodies) take_out(b);
  dirty = true;
}

// --- placement ---------------------------------------------------------------

void WorldImpl::place(Collider* c) {
  auto& r = c->runtime();
  GameObject& o = c->game_object();
  Rigidbody* body = find_body(o);
  // The key and the shape must be stored before a transform is computed, since
  // collider_world_transform and local_in_body read the centre and offset from them.
  r.key = shape_key(*c);
  r.scale = lossy_scale(o);
  r.layer = o.layer();
  r.rebuild = false;
  r.body = body;
  const ColliderSettings& cs = r.key.common;
  // A trigger under a body still gets its own ghost object; solid colliders there become parts of
  // the body's compound.
  bool part = body && !cs.is_trigger;
  r.shape = build_shape(c->shape(), r.scale, part, describe(c));
  if (cs.is_trigger) {
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(r.shape.shape.get());
    ghost->setCollisionFlags(ghost->getCollisionFlags() |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ghost->forceActivationState(DISABLE_DEACTIVATION);
    ghost->setWorldTransform(collider_world_transform(*c));
    // The tag must be set before addCollisionObject, because the pair filter reads it as soon as
    // the object enters the broad phase.
    r.tag = {ObjectKind::trigger, r.layer, body, c};
    ghost->setUserPointer(&r.tag);
    world.addCollisionObject(ghost.get(), filter_group(ObjectKind::trigger),
                             filter_mask(ObjectKind::trigger));
    r.object = std::move(ghost);
    r.placement = Placement::trigger;
    r.pose_version = o.pose_version();
    insert_by_serial(triggers, c);
  } else if (body) {
    r.local = local_in_body(*c, body->game_object());
    // Stores a difference, so a move that raises both versions equally does not look like a
    // change: 7 - 4 and 9 - 6 are both 3.
    r.pose_version = o.pose_version() - body->game_object().pose_version();
    r.tag = {};
    r.placement = Placement::part;
    insert_by_serial(body->runtime().parts, c);
    body->runtime().compound_dirty = true;
  } else {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(r.shape.shape.get());
    obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    obj->setWorldTransform(collider_world_transform(*c));
    obj->setFriction(cs.friction);
    obj->setRestitution(cs.bounciness);
    r.tag = {ObjectKind::static_collider, r.layer, nullptr, c};
    obj->setUserPointer(&r.tag);
    world.addCollisionObject(obj.get(), filter_group(ObjectKind::static_collider),
                             filter_mask(ObjectKind::static_collider));
    r.object = std::move(obj);
    r.placement = Placement::static_object;
    r.pose_version = o.pose_version();
  }
}

void WorldImpl::unplace(Collider* c) {
  auto& r = c->runtime();
  switch (r.placement) {
    case Placement::none:
      break;
    case Placement::trigger:
      erase_one(triggers, c);
      [[fallthrough]];
    case Placement::static_object:
      // Bullet must let go of the object before the reset destroys it.
      world.removeCollisionObject(r.object.get());
      r.object.reset();
      break;
    case Placement::part: {
      Rigidbody* b = r.body;
      // The part leaves the list first, so the rebuilt compound no longer includes it when r.shape
      // is cleared below.
      erase_one(b->runtime().parts, c);
      // The compound points at our shape, which goes now.
      rebuild_compound(b);
      break;
    }
  }
  r.placement = Placement::none;
  r.body = nullptr;
  r.tag = {};
  r.shape = {};
}

// Brings placements up to date and costs almost nothing when dirty is unset. Work that sets dirty
// again gets another pass, up to four; after that the flag stays set for the next call.
void WorldImpl::refresh() {
  for (int pass = 0; dirty && pass < 4; ++pass) {
    dirty = false;
    // Bodies come first so that colliders have something to join, and settle runs once the parts
    // lists are complete for this pass.
    for (Rigidbody* b : bodies) ensure_body(b);
    for (Collider* c : colliders) {
      auto& r = c->runtime();
      if (r.placement != Placement::none && !r.rebuild && r.body == find_body(c->game_object()))
        continue;
      if (r.placement != Placement::none) unplace(c);
      place(c);
    }
    for (Rigidbody* b : bodies) settle(b);
  }
}

}  // namespace td::phys
