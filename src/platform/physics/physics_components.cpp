/*
 * Adds the rigid body and the collider types to the registry it is given; a new component type of
 * this module needs its own line here.
 */
#include "platform/core/registry.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_collider.h"

namespace td {

void register_physics_components(ComponentRegistry& registry) {
  registry.add<Rigidbody>();
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<MeshCollider>();
  registry.add<TerrainCollider>();
}

}  // namespace td
