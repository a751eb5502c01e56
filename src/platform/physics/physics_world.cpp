#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/convert.h"
#include "platform/physics/world_impl.h"

namespace td {

namespace phys {

WorldImpl::WorldImpl(Engine& e, PhysicsSettings s) : engine(e), settings(s) {
  layer_masks.fill(kAllLayers);
  world.setGravity(to_bt(settings.gravity));
  world.getSolverInfo().m_numIterations = std::clamp(settings.solver_iterations, 1, 100);
  world.setForceUpdateAllAabbs(false);  // static objects refresh their bounds when moved
  // Moving bounds are fattened by a step of travel, so they are not re-sorted every step.
  broadphase.m_prediction = 1.0f;
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
}

WorldImpl::~WorldImpl() {
  // Components outlive a world only in odd teardown orders; leave them harmless.
  for (Collider* c : std::vector<Collider*>(colliders)) remove_collider(c, false);
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) remove_body(b);
}

void WorldImpl::step(float dt) {
  sync_colliders();
  sync_bodies(dt);
  world.stepSimulation(dt, 0, dt);  // exactly one step of dt
  write_back_bodies();
  std::vector<PendingEvent> events;
  gather_trigger_events(events);
  gather_collision_events(events);
  dispatch(events);
}

}  // namespace phys

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : impl_(std::make_unique<phys::WorldImpl>(engine, settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const {
  return impl_->settings;
}

void PhysicsWorld::set_gravity(Vec3 g) {
  impl_->settings.gravity = g;
  impl_->world.setGravity(phys::to_bt(g));
  for (Rigidbody* b : impl_->bodies) b->runtime().applied_valid = false;  // re-applied next step
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (layers_collide(a, b) == collide) return;
  auto& m = impl_->layer_masks;
  if (collide) {
    m[a] |= layer_bit(b);
    m[b] |= layer_bit(a);
  } else {
    m[a] &= ~layer_bit(b);
    m[b] &= ~layer_bit(a);
  }
  impl_->refilter_all();  // pairs already in the broad phase were let in by the old matrix
}

bool PhysicsWorld::layers_collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (impl_->layer_masks[a] & layer_bit(b)) != 0;
}

void PhysicsWorld::physics_step(double dt) {
  impl_->step(static_cast<float>(dt));
}

PhysicsWorld& physics(Engine& engine) {
  if (PhysicsWorld* w = engine.system<PhysicsWorld>()) return *w;
  return *engine.add_system(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace td
