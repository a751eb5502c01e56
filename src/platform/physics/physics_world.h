#pragma once
// The physics system: a Bullet world stepped once per engine physics step (fixed 0.02 s, single
// thread, deterministic), contact and trigger events after each step, ray and sphere queries.
//
// Events, per step and in this order, each group sorted by the creation order of the two
// colliders: trigger exits, trigger enters, trigger stays (every step a pair overlaps, the
// entering step included), collision begins. Each goes to the enabled behaviours of the
// collider's object and, when the collider belongs to a body on another object, of that object.
// Removing a collider (disabling it, deactivating or destroying its object) sends the exits at
// once, except during a scene change.
#include <array>
#include <memory>
#include <optional>

#include "platform/core/engine.h"
#include "platform/physics/physics_settings.h"

namespace td {

class Collider;
class Rigidbody;
namespace phys {
class WorldImpl;
}

struct RaycastHit {
  Vec3 point;          // world
  Vec3 normal;         // world unit vector, away from the surface hit
  float distance = 0;  // m the ray (or the sphere's centre) travelled
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;   // of the collider hit, if any
  GameObject* game_object() const;  // the rigid body's object, else the collider's
};

enum class TriggerQuery { ignore, hit };

struct QueryFilter {
  // Skips this object's subtree and, when it moves with a rigid body, all of that body's colliders.
  const GameObject* ignore = nullptr;
  uint32_t layer_mask = kAllLayers;
  TriggerQuery triggers = TriggerQuery::ignore;
};

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
  ~PhysicsWorld() override;

  const PhysicsSettings& settings() const;
  void set_gravity(Vec3 g);

  // The layer collision matrix (all pairs collide at first). Symmetric.
  void set_layers_collide(int a, int b, bool collide);
  bool layers_collide(int a, int b) const;

  // Nearest hit along a ray, or along a sphere swept from origin; a shape already overlapping
  // the start is not reported.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                    const QueryFilter& filter = {});
  std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                        float max_distance, const QueryFilter& filter = {});
  std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                        float max_distance, const GameObject* ignore,
                                        uint32_t layer_mask = kAllLayers) {
    return sphere_cast(origin, radius, direction, max_distance, QueryFilter{ignore, layer_mask});
  }

  void physics_step(double dt) override;

  phys::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<phys::WorldImpl> impl_;
};

// The engine's physics world, added on first use.
PhysicsWorld& physics(Engine& engine);

void register_physics_components(ComponentRegistry& registry);

}  // namespace td
