// Each step, before and after Bullet runs: poses set by code go in, simulated poses come out.
#include <algorithm>
#include <cmath>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td::phys {

namespace {

// Multiplied on the right, it takes an object's pose to its center of mass pose; its inverse leads
// back.
btTransform com_offset(const BodyRuntime& br) {
  return btTransform(btQuaternion::getIdentity(), to_bt(br.applied.center_of_mass));
}

// Both limits are inclusive, and exceeding either one makes the move a teleport.
bool small_move(const btTransform& from, const btTransform& to, const PhysicsSettings& s) {
  float d = (to.getOrigin() - from.getOrigin()).length();
  float angle = from.getRotation().angleShortestPath(to.getRotation()) * kRadToDeg;
  return d <= s.kinematic_teleport_distance && angle <= s.kinematic_teleport_angle;
}

}  // namespace

void WorldImpl::teleport(BodyRuntime& br, const btTransform& t) {
  br.body->setCenterOfMassTransform(t);  // also the interpolation pose: no made-up velocity
  br.motion->setWorldTransform(t);
  // Outside the world the body has no broad phase entry to update.
  if (br.in_world) world.updateSingleAabb(br.body.get());
  br.body->activate(true);
}

// A pose version other than the one last recorded means the object was moved since, so the body
// must follow.
void WorldImpl::follow_object(const Rigidbody& b) {
  BodyRuntime& br = b.runtime();
  if (!br.body) return;
  uint64_t v = b.game_object().pose_version();
  if (v == br.pose_version) return;
  br.pose_version = v;
  btTransform t = body_target(&b);
  // With only the motion state changed, Bullet moves the kinematic body there during the step and
  // derives a velocity from the distance, so it pushes what it meets. A larger jump must not
  // create such a velocity.
  if (br.applied.is_kinematic && small_move(br.body->getWorldTransform(), t, settings)) {
    br.motion->setWorldTransform(t);
  } else {
    teleport(br, t);
  }
  // A pose set directly overrides a move or turn still waiting.
  br.move_to.reset();
  br.turn_to.reset();
}

void WorldImpl::sync_colliders() {
  refresh();
  for (Collider* c : colliders) {
    auto& r = c->runtime();
    if (r.placement == Placement::none) continue;
    const GameObject& o = c->game_object();
    if (o.layer() != r.layer || !(shape_key(*c) == r.key)) {
      r.rebuild = true;
      dirty = true;
      continue;
    }
    if (r.placement == Placement::part) {
      const GameObject& bo = r.body->game_object();
      // Comparing the difference hides moves that raise both counts equally: 12 - 5 and 13 - 6
      // both give 7, so the collider has not moved within its body.
      uint64_t rel = o.pose_version() - bo.pose_version();
      if (rel == r.pose_version) continue;
      r.pose_version = rel;
      if (!(lossy_scale(o) == r.scale)) {
        r.rebuild = true;
        dirty = true;
        continue;
      }
      // Moved within its body: shift the compound child.
      r.local = make_transform(
          bo.rotation().conjugate() * (o.transform_point(r.key.common.center) - bo.position()),
          (bo.rotation().conjugate() * o.rotation()).normalized());
      auto& br = r.body->runtime();
      auto it = std::find(br.parts.begin(), br.parts.end(), c);
      // Part and child indices agree only while the counts match. Otherwise r.local is still
      // stored, and rebuild_compound() uses it when it next runs.
      if (br.compound && it != br.parts.end() &&
          br.compound->getNumChildShapes() == static_cast<int>(br.parts.size())) {
        btTransform to_com(btQuaternion::getIdentity(), -to_bt(br.applied.center_of_mass));
        br.compound->updateChildTransform(static_cast<int>(it - br.parts.begin()),
                                          to_com * r.local);
      }
      continue;
    }
    uint64_t v = o.pose_version();
    if (v == r.pose_version) continue;
    r.pose_version = v;
    if (!(lossy_scale(o) == r.scale)) {
      r.rebuild = true;
      dirty = true;
      continue;
    }
    r.object->setWorldTransform(collider_world_transform(*c));
    // Triggers are always awake, so the step refreshes their bounds itself.
    if (r.placement == Placement::static_object) world.updateSingleAabb(r.object.get());
  }
  refresh();
}

// Order matters: settle() first makes the body match its settings, then follow_object() takes in
// poses set by code, and only then do waiting moves, drag and the velocity snapshot apply.
void WorldImpl::sync_bodies(float dt) {
  for (Rigidbody* b : bodies) {
    settle(b);
    auto& br = b->runtime();
    btRigidBody& body = *br.body;
    const GameObject& o = b->game_object();
    bool kinematic = br.applied.is_kinematic;
    uint64_t before = br.pose_version;
    follow_object(*b);
    if (br.pose_version == before && kinematic && (br.move_to || br.turn_to)) {
      // A request for only one of the two keeps the object's current value for the other.
      Vec3 p = br.move_to ? *br.move_to : o.position();
      Quat q = br.turn_to ? *br.turn_to : o.rotation();
      br.motion->setWorldTransform(make_transform(p, q) * com_offset(br));
    }
    if (!kinematic && body.isActive()) {
      // Dividing, rather than subtracting, keeps large drag from reversing the motion: drag 2 at
      // dt 0.02 scales by 1 / 1.04, about 0.96.
      btVector3 lin = body.getLinearVelocity() * (1.0f / (1.0f + br.applied.drag * dt));
      btVector3 ang = body.getAngularVelocity() * (1.0f / (1.0f + br.applied.angular_drag * dt));
      // The factor is 0 on frozen axes, which removes speed given to them earlier.
      body.setLinearVelocity(lin * body.getLinearFactor());
      body.setAngularVelocity(ang * body.getAngularFactor());
    }
    // Saved before the solver changes it; dispatch uses it for the relative velocity of a
    // collision.
    br.impact_velocity = to_td(body.getLinearVelocity());
  }
}

void WorldImpl::write_back_bodies() {
  for (Rigidbody* b : bodies) {
    auto& br = b->runtime();
    if (!br.in_world) continue;
    GameObject& o = b->game_object();
    if (br.applied.is_kinematic) {
      // The object gets exactly the requested pose, with no rounding from a trip through Bullet,
      // and the request is then used up.
      if (br.move_to) o.set_position(*br.move_to);
      if (br.turn_to) o.set_rotation(*br.turn_to);
      br.move_to.reset();
      br.turn_to.reset();
      br.pose_version = o.pose_version();
      continue;
    }
    if (!br.body->isActive()) continue;  // asleep: nothing moved
    // Undoes the center of mass offset: an unrotated body at (0, 3, 0) with its center at (0, 1,
    // 0) puts the object at (0, 2, 0).
    btTransform t = br.body->getWorldTransform() * com_offset(br).inverse();
    o.set_position(to_td(t.getOrigin()));
    o.set_rotation(to_td(t.getRotation()));
    // Otherwise follow_object() would take this write for a move by code and teleport the body on
    // the next step.
    br.pose_version = o.pose_version();
  }
}

}  // namespace td::phys
