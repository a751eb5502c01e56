/*
 * Adds the one audio component type, AudioSource, to the registry it is given.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

namespace td {

void register_audio_components(ComponentRegistry& registry) {
  registry.add<AudioSource>();
}

}  // namespace td
