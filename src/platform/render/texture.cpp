/*
 * Paints square 128-texel RGBA images by arithmetic alone, with no stored state. generate_texture
 * picks a texel function for the kind, and paint calls it for each (x, y) and turns its float
 * colour into bytes. A texel depends just on its coordinates and fixed seeds. Repeating patterns
 * use periods that divide 128 so that tiles join, and texture_tile sets how many metres those
 * texels cover, so a change to one usually needs a change to the other.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace td {
namespace {

constexpr int kSize = 128;

struct Rgb {
  float r, g, b;
};

// Hash noise in [0, 1) per texel; the same every run.
float noise(int x, int y, uint32_t seed) {
  // Unsigned products wrap by definition; the same overflow in int would be undefined behaviour.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65536.0f;
}

// Smooth noise from a coarse grid, for patches.
float blotch(int x, int y, int cell, uint32_t seed) {
  float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  float tx = fx - x0, ty = fy - y0;
  // Grid corners wrap so that the last cell blends into the first and the tile repeats without a
  // seam. With cell 32 there are 4 corners: x = 127 lies between corners 3 and 4, and 4 % 4 is 0.
  // This needs a cell that divides kSize.
  const int wrap = kSize / cell;
  auto at = [&](int a, int b) { return noise(a % wrap, b % wrap, seed); };
  float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
  float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

template <class F>
TextureImage paint(F texel) {
  TextureImage img;
  img.width = img.height = kSize;
  img.rgba.resize(static_cast<size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgb c = texel(x, y);
      size_t i = static_cast<size_t>((y * kSize + x) * 4);
      // Clamped first, because converting a float outside the byte's range is undefined. The cast
      // truncates: 0.5 gives 127.5, stored as 127.
      img.rgba[i] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
      img.rgba[i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
      img.rgba[i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
      img.rgba[i + 3] = 255;
    }
  return img;
}

constexpr Rgb kAsphalt{0x3A / 255.0f, 0x3D / 255.0f, 0x42 / 255.0f};
constexpr Rgb kLine{0xF2 / 255.0f, 0xF2 / 255.0f, 0xF2 / 255.0f};
constexpr Rgb kCentre{0xF2 / 255.0f, 0xC2 / 255.0f, 0x30 / 255.0f};

Rgb asphalt(int x, int y) {
  float n = 0.92f + 0.16f * noise(x, y, 1);
  return {kAsphalt.r * n, kAsphalt.g * n, kAsphalt.b * n};
}

// u across an 8 m road: edge lines near both sides, a yellow centre, dashes between.
Rgb road(int x, int y) {
  // Sampling at texel centres keeps the lines symmetric: the centre line's half-width of 0.012
  // takes x = 62 to 65, two texels on each side of the middle.
  float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
  auto band = [&](float centre, float half) { return std::abs(u - centre) < half; };
  if (band(0.5f, 0.012f)) return kCentre;
  if (band(0.04f, 0.01f) || band(0.96f, 0.01f)) return kLine;
  if ((band(0.27f, 0.008f) || band(0.73f, 0.008f)) && v < 0.5f) return kLine;
  return asphalt(x, y);
}

Rgb zebra(int x, int y) {
  // Stripes across the road, along the direction of travel.
  int stripe = (x * 8) / kSize;
  if (stripe % 2 == 0 && y > kSize / 16 && y < kSize - kSize / 16) return kLine;
  return asphalt(x, y);
}

Rgb grass(int x, int y) {
  float patch = blotch(x, y, 32, 7);
  float n = 0.94f + 0.08f * noise(x, y, 3);
  // Soft-edged patches: hard ones line up into a visible pattern where the tile repeats.
  float t = std::clamp((patch - 0.45f) / 0.35f, 0.0f, 1.0f);
  // Smoothstep, flat at both ends so a patch has no visible rim. A patch value of 0.45 or less
  // leaves the green unchanged, 0.625 gives t = 0.5 and dark = 0.965, and 0.8 or more gives 0.93.
  float dark = 1.0f - 0.07f * t * t * (3 - 2 * t);
  return {0x7D / 255.0f * n * dark, 0xBE / 255.0f * n * dark, 0x5A / 255.0f * n * dark};
}

Rgb pavement(int x, int y) {
  float n = 0.95f + 0.05f * noise(x, y, 5);
  bool joint = x % 32 == 0 || y % 32 == 0;
  float k = joint ? 0.85f : n;
  return {0xC9 / 255.0f * k, 0xC3 / 255.0f * k, 0xB5 / 255.0f * k};
}

Rgb brick(int x, int y) {
  int course = y / 16;
  // Odd courses move by half a 32-texel brick, so their upright joints fall at x = 16, 48, 80 and
  // 112, between those of the even courses.
  int shift = course % 2 ? 16 : 0;
  bool mortar = y % 16 == 0 || (x + shift) % 32 == 0;
  if (mortar) return {0.92f, 0.90f, 0.86f};
  float n = 0.80f + 0.15f * noise((x + shift) / 32, course, 9);
  return {n, n * 0.96f, n * 0.94f};
}

// One floor: wall below and above, a band of windows in the middle, frames between panes.
Rgb facade(int x, int y) {
  // Rows 45 to 95 are glass, about 1.2 m of the 3 m floor that texture_tile assigns.
  bool band = y > kSize * 0.35f && y < kSize * 0.75f;
  bool frame = (x % 32) < 4;
  if (band && !frame) return {0.32f, 0.38f, 0.46f};
  float n = 0.97f + 0.03f * noise(x, y, 11);
  return {n, n, n};
}

Rgb stripes(int x, int y) {
  // Equal x + y runs diagonally. A red and white pair takes 64 texels, so x = 128 would be red
  // again, just like x = 0.
  bool red = ((x + y) / 32) % 2 == 0;
  return red ? Rgb{0.85f, 0.12f, 0.10f} : Rgb{0.97f, 0.97f, 0.97f};
}

}  // namespace

std::optional<TextureKind> texture_named(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, TextureKind>, kTextureKindCount> kNames{
      {{"", TextureKind::none},
       {"asphalt", TextureKind::asphalt},
       {"road", TextureKind::road},
       {"zebra", TextureKind::zebra},
       {"grass", TextureKind::grass},
       {"pavement", TextureKind::pavement},
       {"brick", TextureKind::brick},
       {"facade", TextureKind::facade},
       {"stripes", TextureKind::stripes}}};
  for (auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

TextureImage generate_texture(TextureKind kind) {
  switch (kind) {
    case TextureKind::none:
      return paint([](int, int) { return Rgb{1, 1, 1}; });
    case TextureKind::asphalt:
      return paint(asphalt);
    case TextureKind::road:
      return paint(road);
    case TextureKind::zebra:
      return paint(zebra);
    case TextureKind::grass:
      return paint(grass);
    case TextureKind::pavement:
      return paint(pavement);
    case TextureKind::brick:
      return paint(brick);
    case TextureKind::facade:
      return paint(facade);
    case TextureKind::stripes:
      return paint(stripes);
  }
  // Reached only by a value outside the enumerators. White leaves the material's colour unchanged
  // when multiplied.
  return paint([](int, int) { return Rgb{1, 1, 1}; });
}

bool is_ground_texture(TextureKind kind) {
  return kind == TextureKind::grass || kind == TextureKind::road || kind == TextureKind::pavement ||
         kind == TextureKind::zebra || kind == TextureKind::asphalt;
}

TextureTile texture_tile(TextureKind kind) {
  switch (kind) {
    case TextureKind::road:
      return {0, 6};  // spans the width; one dash and gap every 6 m
    case TextureKind::zebra:
      // The eight bands stretch with the part: 4 m across gives bands of 0.5 m.
      return {0, 0};
    case TextureKind::grass:
      return {8, 8};
    case TextureKind::pavement:
      return {2, 2};
    case TextureKind::brick:
      return {2, 1};
    case TextureKind::facade:
      return {4, 3};  // a window pane every metre, a floor every 3 m
    case TextureKind::stripes:
      return {0.8f, 0.8f};
    default:
      return {4, 4};
  }
}

}  // namespace td
