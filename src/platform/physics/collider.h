#pragma once
// Colliders: the shapes physics sees, and what contacts report. A collider on an object with a
// Rigidbody (on it or an ancestor) moves with that body; without one it is static geometry, and
// moving its object by code teleports it. A trigger collider only reports overlaps.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"

namespace td {

class Collider;
class Rigidbody;
class PhysicsWorld;
namespace phys {
struct ColliderRuntime;
class WorldImpl;
}  // namespace phys

struct ContactPoint {
  Vec3 point;            // world, on the other collider's surface
  Vec3 normal;           // world unit vector, from the other collider towards this one
  float separation = 0;  // m, negative while the shapes overlap
};

// Handed to on_collision_enter of the behaviours on each side.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  GameObject* game_object = nullptr;   // the other's rigid body object, else its collider's object
  Rigidbody* rigidbody = nullptr;      // the other's rigid body; null for static geometry
  Collider* this_collider = nullptr;   // ours
  std::vector<ContactPoint> contacts;  // at least one; the first is the deepest
  Vec3 relative_velocity;              // m/s, our velocity minus the other's, just before impact
};

// Shared by every collider type.
struct ColliderSettings {
  bool is_trigger = false;  // reports enter / stay / exit, never pushes
  Vec3 center;              // m, shape offset in the object's local (scaled) frame
  float friction = 0.6f;    // [0, 2], multiplied with the other side's
  float bounciness = 0.0f;  // [0, 1], multiplied with the other side's
  void fields(Fields& f);
  bool operator==(const ColliderSettings&) const = default;
};

// What a collider asks physics to build, in local units before the object's scale.
struct ShapeDesc {
  enum class Kind { box, sphere, capsule, mesh, heightfield };
  Kind kind = Kind::box;
  Vec3 size{1, 1, 1};  // box: full edge lengths; heightfield: x extent, height scale, z extent
  float radius = 0.5f;
  float height = 2.0f;                          // capsule: total, caps included
  int axis = 1;                                 // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int32_t>* indices = nullptr;
  bool convex = false;                          // mesh: use the convex hull of the vertices
  const std::vector<float>* heights = nullptr;  // heightfield, row by row along x
  int samples_x = 0, samples_z = 0;
};

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  virtual const ColliderSettings& common() const = 0;
  bool is_trigger() const { return common().is_trigger; }
  // The body this collider moves with, or null for static geometry (and while not in the world).
  Rigidbody* attached_rigidbody() const;
  // Rebuilds the shape at the next physics step (after editing mesh or height data in place;
  // sizes and flags are noticed on their own).
  void refresh_shape();

  void on_enable() override;
  void on_disable() override;

  virtual ShapeDesc shape() const = 0;

  phys::ColliderRuntime& runtime() const { return *rt_; }

 private:
  std::unique_ptr<phys::ColliderRuntime> rt_;
};

}  // namespace td
