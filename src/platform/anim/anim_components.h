#pragma once

namespace td {
class ComponentRegistry;
// Animator, Animation, ParticleSystem.
void register_anim_components(ComponentRegistry& registry);
}  // namespace td
