/*
 * Hands the animation components to a registry in one call, so that callers need not include their
 * headers.
 */
#include "platform/anim/anim_components.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/registry.h"

namespace td {

void register_anim_components(ComponentRegistry& registry) {
  registry.add<Animator>();
  registry.add<Animation>();
  registry.add<ParticleSystem>();
}

}  // namespace td
