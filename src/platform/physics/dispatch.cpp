// Delivers gathered contact events to behaviours, in a fixed order, each callback guarded.
#include <algorithm>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td::phys {

namespace {

// The serial is compared too, so a collider registered again under a new serial does not receive
// events gathered for its earlier registration.
bool registered(const WorldImpl& w, const Collider* c, uint64_t serial) {
  return c->runtime().world == &w && c->runtime().serial == serial;
}

// Colliders without a body count as standing still.
Vec3 impact_velocity_of(const Collider* c) {
  Rigidbody* rb = c->attached_rigidbody();
  return rb ? rb->runtime().impact_velocity : Vec3{};
}

// Describes the event as one side sees it. A body falling at (0, -5, 0) onto static ground gets
// that as its relative velocity, while the ground's side gets (0, 5, 0).
Collision collision_for(const PendingEvent& e, bool side_a) {
  Collider* self = side_a ? e.a : e.b;
  Collider* other = side_a ? e.b : e.a;
  Collision c;
  c.collider = other;
  c.rigidbody = other->attached_rigidbody();
  c.game_object = c.rigidbody ? &c.rigidbody->game_object() : &other->game_object();
  c.this_collider = self;
  c.relative_velocity = impact_velocity_of(self) - impact_velocity_of(other);
  c.contacts.reserve(e.contacts.size());
  for (const RawContact& rc : e.contacts) {
    // The point reported lies on the other collider. Bullet's normal points from b towards a, so
    // it suits side a as it is and is negated for side b.
    if (side_a) {
      c.contacts.push_back({to_td(rc.on_b), to_td(rc.normal_on_b), rc.distance});
    } else {
      c.contacts.push_back({to_td(rc.on_a), to_td(-rc.normal_on_b), rc.distance});
    }
  }
  return c;
}

// Calls fn on every enabled behaviour of the collider's object, then of its body's object.
template <class F>
void for_receivers(Engine& engine, Collider* self, GameObject* body_object, const char* what,
                   F&& fn) {
  GameObject* objects[2] = {&self->game_object(), body_object};
  // When the collider sits on the body's own object, one pass is enough; two would call each
  // behaviour twice.
  if (objects[1] == objects[0]) objects[1] = nullptr;
  std::vector<Ref<Behaviour>> targets;
  for (GameObject* o : objects) {
    if (!o || being_destroyed(*o)) continue;
    targets.clear();
    // The list is copied as references first, since a callback may add or remove behaviours while
    // it is being walked.
    for (auto& b : o->behaviours()) targets.emplace_back(b.get());
    for (auto& ref : targets) {
      Behaviour* b = ref.get();
      // Checked right before each call, because an earlier callback may have destroyed or disabled
      // this one.
      if (!b || !b->is_active_and_enabled() || being_destroyed(*o)) continue;
      engine.guarded(b, what, [&] { fn(*b); });
    }
  }
}

}  // namespace

// Sorts by kind, in the order of the enum, then by serials, and tells side a before side b. Equal
// events keep the order they were gathered in.
void WorldImpl::dispatch(std::vector<PendingEvent>& events) {
  std::stable_sort(events.begin(), events.end(), [](const PendingEvent& x, const PendingEvent& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    if (x.serial_a != y.serial_a) return x.serial_a < y.serial_a;
    return x.serial_b < y.serial_b;
  });
  auto still_valid = [&](const PendingEvent& e) {
    // A removed collider may no longer be registered, so its exit only requires that neither
    // collider is gone.
    if (e.removal) return !e.a->gone() && !e.b->gone();
    return registered(*this, e.a, e.serial_a) && registered(*this, e.b, e.serial_b);
  };
  for (const PendingEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      // Tested again for side b, since side a's callbacks have run in between.
      if (!still_valid(e)) break;  // a callback removed one of the two
      Collider* self = side == 0 ? e.a : e.b;
      Collider* other = side == 0 ? e.b : e.a;
      GameObject* body_object = side == 0 ? e.body_a : e.body_b;
      switch (e.kind) {
        case EventKind::trigger_exit:
          for_receivers(engine, self, body_object, "on_trigger_exit",
                        [&](Behaviour& b) { b.on_trigger_exit(*other); });
          break;
        case EventKind::trigger_enter:
          for_receivers(engine, self, body_object, "on_trigger_enter",
                        [&](Behaviour& b) { b.on_trigger_enter(*other); });
          break;
        case EventKind::trigger_stay:
          for_receivers(engine, self, body_object, "on_trigger_stay",
                        [&](Behaviour& b) { b.on_trigger_stay(*other); });
          break;
        case EventKind::collision: {
          // Built separately for each side, as points, normals and velocity are mirrored.
          Collision c = collision_for(e, side == 0);
          for_receivers(engine, self, body_object, "on_collision_enter",
                        [&](Behaviour& b) { b.on_collision_enter(c); });
          break;
        }
      }
    }
  }
}

}  // namespace td::phys
