/*
 * Builds each named sound from arithmetic alone. synthesize_clip() picks a builder by name; the
 * builder sizes a buffer, adds tones or noise into it sample by sample, then scales the result to
 * a set loudness. Levelling comes after the mixing because the sums can go past 1 on the way.
 * One-shots also get their ends faded, by soften_ends() or by their own envelope, while looping
 * clips are left unfaded so that no dip is heard at each repeat.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace td {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr float kPeak = 0.7f;  // loudest sample after levelling: nothing loud or harsh

// A xorshift generator with a fixed seed, so a clip comes out the same on every run. The state
// must not be zero, or it would stay zero; the output lies in [-1, 1].
struct Noise {
  uint32_t state = 0x9e3779b9u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

size_t samples_for(double seconds) {
  // Rounds down: 0.004 s is 176.4 samples, giving 176.
  return static_cast<size_t>(seconds * kClipRate);
}
double midi_hz(int note) {
  // Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz.
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A soft plucked tone: a triangle with a quick attack and an exponential fade.
void pluck(std::vector<float>& out, double start, double length, double hz, float gain,
           double decay = 6) {
  // Tones are added to what is already there, and whatever runs past the end of the buffer is
  // dropped.
  size_t a = samples_for(start), n = samples_for(length);
  for (size_t i = 0; i < n && a + i < out.size(); ++i) {
    double t = static_cast<double>(i) / kClipRate;
    double phase = std::fmod(t * hz, 1.0);
    // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    double tri = 4 * std::abs(phase - 0.5) - 1;
    // The attack reaches full level after 5 ms, which avoids a click at the start.
    double env = std::min(1.0, t * 200) * std::exp(-t * decay);
    out[a + i] += static_cast<float>(tri * env * gain);
  }
}

// Scales the clip so that its loudest sample is `share` of the peak allowed.
void level(std::vector<float>& s, float share = 1) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  // A silent clip is left alone, since its peak of 0 cannot be divided by. With a peak of 1.4 and
  // a share of 0.8 each sample is multiplied by 0.4, making the loudest 0.56.
  if (peak > 0)
    for (float& v : s) v *= kPeak * share / peak;
}

// Fades the ends of a one-shot so that it neither clicks on nor off.
void soften_ends(std::vector<float>& s, double seconds = 0.004) {
  // At most half the clip, so that the two fades never overlap.
  size_t n = std::min(samples_for(seconds), s.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

// Eight bars at 120 beats a minute over I-V-vi-IV; each voice ends where it began, so it loops.
Clip music() {
  Clip c;
  c.loops = true;
  c.group = SoundGroup::music;
  const double beat = 0.5;
  // 32 beats of half a second make 16 seconds.
  c.samples.assign(samples_for(32 * beat), 0);
  const int roots[4] = {60, 67, 69, 65};  // C G Am F
  const bool minor[4] = {false, false, true, false};
  for (int bar = 0; bar < 8; ++bar) {
    int root = roots[bar % 4];
    // A minor chord has its third 3 notes above the root, a major one 4: 69 gives 72 and 76, 60
    // gives 64 and 67.
    int third = root + (minor[bar % 4] ? 3 : 4), fifth = root + 7;
    double t0 = bar * 4 * beat;
    for (int b = 0; b < 4; ++b) pluck(c.samples, t0 + b * beat, beat, midi_hz(root - 24), 0.35f, 5);
    // Eight notes a quarter of a second apart, each lasting half a second, so neighbours overlap.
    const int arp[8] = {root, third, fifth, third + 12, fifth, third, root + 12, fifth};
    for (int k = 0; k < 8; ++k)
      pluck(c.samples, t0 + k * beat / 2, beat, midi_hz(arp[k]), 0.16f, 7);
  }
  Noise noise;
  for (int h = 0; h < 64; ++h) {  // a soft hat on every off-beat eighth
    if (h % 2 == 0) continue;
    size_t a = samples_for(h * beat / 2), n = samples_for(0.04);
    for (size_t i = 0; i < n && a + i < c.samples.size(); ++i)
      c.samples[a + i] +=
          noise.next() * 0.05f * (1 - static_cast<float>(i) / static_cast<float>(n));
  }
  level(c.samples, 0.8f);
  return c;
}

Clip celebration() {
  Clip c;
  c.samples.assign(samples_for(1.6), 0);
  const int notes[] = {72, 76, 79, 84};
  // Each note starts 0.12 s after the one before and is shortened by as much, so all end at 1.6 s.
  // The last fades more slowly and rings on.
  for (int i = 0; i < 4; ++i)
    pluck(c.samples, i * 0.12, 1.6 - i * 0.12, midi_hz(notes[i]), 0.3f, i == 3 ? 2.5 : 5);
  for (int n : {72, 76, 79}) pluck(c.samples, 0.48, 1.1, midi_hz(n), 0.12f, 2.5);
  level(c.samples);
  soften_ends(c.samples);
  return c;
}

// One second of a four-cylinder's hum at 30 Hz firing; the player plays it faster with speed.
Clip engine_note() {
  Clip c;
  c.loops = true;
  c.samples.resize(samples_for(1.0));
  for (size_t i = 0; i < c.samples.size(); ++i) {
    double t = static_cast<double>(i) / kClipRate;
    double v = 0;
    for (int h = 1; h <= 6; ++h)
      v += std::sin(kTau * 30 * h * t) / (h * 1.3);  // whole cycles in 1 s: loops
    // 60 Hz and 2 Hz also complete whole cycles in one second, so this throb keeps the loop
    // seamless.
    v += 0.3 * std::sin(kTau * 60 * t) * std::sin(kTau * 2 * t);
    c.samples[i] = static_cast<float>(v);
  }
  level(c.samples, 0.6f);
  return c;
}

Clip squeal() {
  Clip c;
  c.samples.resize(samples_for(0.5));
  Noise noise;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    double t = static_cast<double>(i) / kClipRate;
    double wobble = 1700 + 120 * std::sin(kTau * 7 * t);
    // Rises over the first 1/30 s and falls over the last 1/20 s, so soften_ends() is not needed.
    double env = std::min(1.0, t * 30) * std::min(1.0, (0.5 - t) * 20);
    c.samples[i] =
        static_cast<float>((std::sin(kTau * wobble * t) * 0.6 + noise.next() * 0.15) * env);
  }
  level(c.samples, 0.5f);
  return c;
}

Clip hit() {
  Clip c;
  c.samples.resize(samples_for(0.35));
  Noise noise;
  float low = 0;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    double t = static_cast<double>(i) / kClipRate;
    low += (noise.next() - low) * 0.05f;  // dull: low-passed noise
    // The phase is 70t - 40t², so the pitch falls from 70 Hz to 42 Hz by the end. The thump
    // outlasts the noise, which fades about twice as fast.
    double thump = std::sin(kTau * (70 - 40 * t) * t) * std::exp(-t * 12);
    c.samples[i] = static_cast<float>(thump + low * 2.5 * std::exp(-t * 25));
  }
  level(c.samples);
  soften_ends(c.samples);
  return c;
}

Clip spark() {
  Clip c;
  c.samples.assign(samples_for(0.4), 0);
  Noise noise;
  for (int k = 0; k < 40; ++k) {
    // Maps the noise to 0..1 and keeps 200 samples free at the end, so the 150-sample burst below
    // fits without a bounds check.
    size_t at = static_cast<size_t>((noise.next() * 0.5f + 0.5f) *
                                    static_cast<float>(c.samples.size() - 200));
    float gain = 0.4f + 0.6f * std::abs(noise.next());
    for (size_t i = 0; i < 150; ++i)
      c.samples[at + i] += noise.next() * gain * std::exp(-static_cast<float>(i) / 30.0f);
  }
  level(c.samples, 0.6f);
  soften_ends(c.samples);
  return c;
}

Clip click() {
  Clip c;
  c.samples.resize(samples_for(0.03));
  for (size_t i = 0; i < c.samples.size(); ++i) {
    double t = static_cast<double>(i) / kClipRate;
    c.samples[i] = static_cast<float>(std::sin(kTau * 1800 * t) * std::exp(-t * 180));
  }
  level(c.samples, 0.5f);
  // A shorter fade than usual: after the default 4 ms the tone has already lost about half its
  // strength.
  soften_ends(c.samples, 0.001);
  return c;
}

}  // namespace

// SdlAudioOutput loads its clips from this list, so a name added to synthesize_clip() alone would
// not play there.
const std::vector<std::string_view>& synthesized_clip_names() {
  static const std::vector<std::string_view> kNames{"bg_music", "celebration", "engine", "squeal",
                                                    "hit",      "spark",       "click"};
  return kNames;
}

// Builds the samples afresh on every call, so keep the result if it is needed again.
std::optional<Clip> synthesize_clip(std::string_view name) {
  if (name == "bg_music") return music();
  if (name == "celebration") return celebration();
  if (name == "engine") return engine_note();
  if (name == "squeal") return squeal();
  if (name == "hit") return hit();
  if (name == "spark") return spark();
  if (name == "click") return click();
  return std::nullopt;
}

}  // namespace td
