#pragma once

namespace td {
class ComponentRegistry;
// AudioSource.
void register_audio_components(ComponentRegistry& registry);
}  // namespace td
