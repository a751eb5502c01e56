#pragma once
// What a frame draws: every part of every active renderer as a mesh instance in world space.
// The renderer groups them by mesh and texture, so a level costs a draw call per group.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/mat4.h"
#include "platform/render/model.h"

namespace td {

struct DrawItem {
  Primitive mesh = Primitive::box;
  TextureKind texture = TextureKind::none;
  Mat4 world;
  Vec3 color{1, 1, 1};
  float glow = 0;
  float shine = 0;
  float tile_u = 1, tile_v = 1;  // texture repeats across the part
  bool swap_uv = false;          // a road texture turned to run along x
  bool shadow = true;
};

struct DrawListOptions {
  Vec3 eye;            // m, the camera; items beyond `reach` of it are left out
  float reach = 1e9f;  // m
  // When set, renderers wholly outside this view's frustum are left out (world to clip space).
  const Mat4* view_proj = nullptr;
  bool interpolate = true;  // draw moving objects between the last two physics steps
};

void collect_draw_items(Engine& engine, const DrawListOptions& options, std::vector<DrawItem>& out);

}  // namespace td
