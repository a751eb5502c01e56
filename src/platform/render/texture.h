#pragma once
// Textures made by code at start-up. Each is multiplied by its material's colour, so most are
// near white with the pattern in darker or coloured texels.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace td {

enum class TextureKind : uint8_t {
  none,
  asphalt,   // dark asphalt with faint noise
  road,      // asphalt, white edge lines and dashes, a solid yellow centre line; u across, v along
  zebra,     // white crossing stripes on asphalt, u across the road
  grass,     // green with darker patches
  pavement,  // warm grey slabs
  brick,     // wall courses
  facade,    // a wall with darker window bands, one floor per texture repeat
  stripes,   // red and white barrier stripes
};
inline constexpr int kTextureKindCount = 9;

std::optional<TextureKind> texture_named(std::string_view name);

struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows from v = 0
};

TextureImage generate_texture(TextureKind kind);

// Surfaces laid on the ground (roads, grass, pavements): matte, and drawn after what stands on
// them.
bool is_ground_texture(TextureKind kind);

// Metres one repeat of the texture covers along u and v; 0 means it spans the part's width once.
struct TextureTile {
  float u = 1, v = 1;
};
TextureTile texture_tile(TextureKind kind);

}  // namespace td
