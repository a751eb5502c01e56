#pragma once
// The game's sounds, made by code at start-up: short mono clips at one sample rate.
#include <optional>
#include <string_view>
#include <vector>

namespace td {

inline constexpr int kClipRate = 44100;  // samples a second

enum class SoundGroup { music, effects };  // the music and sound sliders

struct Clip {
  std::vector<float> samples;  // mono, each within [-1, 1]
  bool loops = false;          // made to repeat seamlessly
  SoundGroup group = SoundGroup::effects;
  double seconds() const { return static_cast<double>(samples.size()) / kClipRate; }
};

// "bg_music", "celebration", "engine", "squeal", "hit", "spark", "click"; null for other names.
std::optional<Clip> synthesize_clip(std::string_view name);
// Every name synthesize_clip knows.
const std::vector<std::string_view>& synthesized_clip_names();

}  // namespace td
