#pragma once
// The world's internals, shared by the physics source files; game code uses physics_world.h.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_data.h"

namespace td::phys {

enum class ObjectKind : uint8_t { static_collider, kinematic_body, dynamic_body, trigger };

// What a Bullet object stands for; its user pointer points here.
struct ObjectTag {
  ObjectKind kind = ObjectKind::static_collider;
  int layer = 0;
  Rigidbody* body = nullptr;     // the body it is, or (triggers) the body it rides on
  Collider* collider = nullptr;  // static colliders and triggers
};

inline const ObjectTag* tag_of(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

enum class Placement { none, part, static_object, trigger };

struct ColliderRuntime {
  WorldImpl* world = nullptr;  // set while registered
  uint64_t serial = 0;         // registration order: sorts events
  Placement placement = Placement::none;
  Rigidbody* body = nullptr;  // part: the body; trigger: the body it rides on
  ShapeData shape;
  std::unique_ptr<btCollisionObject> object;  // static object or ghost
  ObjectTag tag;
  ShapeKey key;
  Vec3 scale{1, 1, 1};
  int layer = 0;
  uint64_t pose_version = 0;                       // part: relative to the body's object
  btTransform local = btTransform::getIdentity();  // part: in the body object's frame
  bool rebuild = false;
  std::vector<Collider*> overlaps;  // trigger: colliders inside, by serial
};

struct BodyRuntime {
  WorldImpl* world = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> parts;  // compound children, by index
  ObjectTag tag;
  bool in_world = false;
  bool compound_dirty = true;
  RigidbodySettings applied;
  bool applied_valid = false;
  uint64_t pose_version = 0;
  std::optional<Vec3> move_to;
  std::optional<Quat> turn_to;
  Vec3 velocity, angular_velocity;  // kept while there is no Bullet body
  Vec3 impact_velocity;             // before this step's solve, for Collision
};

// Keeps trigger pairs out of the main narrow phase; triggers run their own after each step.
class PhysicsDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool triggers_allowed = false;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Pairs through the broad phase: kinds (below), the layer matrix, never two parts of one body.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::array<uint32_t, kLayerCount>& masks) : masks_(masks) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const std::array<uint32_t, kLayerCount>& masks_;
};

// Bullet filter groups per kind: static geometry meets only dynamic bodies; triggers meet bodies.
int filter_group(ObjectKind k);
int filter_mask(ObjectKind k);

enum class EventKind { trigger_exit, trigger_enter, trigger_stay, collision };

struct RawContact {
  btVector3 on_a, on_b, normal_on_b;  // normal points from b towards a
  float distance;
};

struct PendingEvent {
  EventKind kind = EventKind::collision;
  Collider* a = nullptr;  // trigger events: the trigger
  Collider* b = nullptr;
  uint64_t serial_a = 0, serial_b = 0;
  GameObject* body_a = nullptr;  // the object of the body each collider moves with, if any
  GameObject* body_b = nullptr;
  bool removal = false;              // an exit because a collider left the world
  std::vector<RawContact> contacts;  // collision only
};

class WorldImpl {
 public:
  WorldImpl(Engine& engine, PhysicsSettings settings);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  Engine& engine;
  PhysicsSettings settings;
  std::array<uint32_t, kLayerCount> layer_masks;

  // Declared so that the world goes first and the callbacks it uses go last.
  btDefaultCollisionConfiguration config;
  btGhostPairCallback ghost_pairs;
  PairFilter pair_filter{layer_masks};
  PhysicsDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  // --- registration (placement.cpp) ---
  void add_collider(Collider* c);
  // `deliver` false: quietly, from a destructor or a teardown (no callbacks, no virtual calls
  // on c).
  void remove_collider(Collider* c, bool deliver = true);
  void add_body(Rigidbody* b);
  void remove_body(Rigidbody* b);
  // Places new colliders and rebuilds changed bodies; before every step and query.
  void refresh();
  void refilter_all();

  // --- one step (physics_world.cpp, body_sync.cpp, contacts.cpp) ---
  void step(float dt);
  void sync_colliders();
  void sync_bodies(float dt);
  void write_back_bodies();
  void gather_trigger_events(std::vector<PendingEvent>& out);
  void gather_collision_events(std::vector<PendingEvent>& out);

  // --- delivery (dispatch.cpp) ---
  void dispatch(std::vector<PendingEvent>& events);

  // --- helpers ---
  Rigidbody* find_body(const GameObject& o) const;
  Collider* collider_at(const btCollisionObject* o, int child_index) const;
  btTransform collider_world_transform(const Collider& c) const;
  void settle(Rigidbody* b);  // settings, layer and shape into Bullet; back into the world
  void rebuild_compound(Rigidbody* b);
  void teleport(BodyRuntime& br, const btTransform& t);
  // Takes up a pose set by code on the body's object (teleport, or a kinematic motion).
  void follow_object(const Rigidbody& b);
  btTransform body_target(const Rigidbody* b) const;  // from the object's pose

  std::vector<Collider*> colliders;                     // registered, by serial
  std::vector<Rigidbody*> bodies;                       // registered, by serial
  std::vector<Collider*> triggers;                      // placed triggers, by serial
  std::vector<std::pair<uint64_t, uint64_t>> touching;  // collider serial pairs, sorted
  bool dirty = false;

  // One contact point between two colliders, ordered by their serials.
  struct Touch {
    Collider* a;
    Collider* b;
    uint64_t sa, sb;
    RawContact contact;
    size_t order;  // as found, so that sorting never depends on the library's sort
  };
  // Kept between steps so that gathering contacts allocates nothing once they have grown.
  std::vector<Touch> touches_scratch;
  std::vector<std::pair<uint64_t, uint64_t>> pairs_scratch;

 private:
  void place(Collider* c);
  void unplace(Collider* c);
  void ensure_body(Rigidbody* b);
  void take_out(Rigidbody* b);
  void configure(Rigidbody* b);
  uint64_t next_serial_ = 1;
};

Vec3 lossy_scale(const GameObject& o);
// Destroyed at the end of this frame, with an ancestor or on its own.
bool being_destroyed(const GameObject& o);
PendingEvent make_event(EventKind kind, Collider* a, Collider* b);

}  // namespace td::phys
