/*
 * Flattens the renderers of an engine into one list of drawable parts with world matrices. For
 * each active renderer it finds the pose and scale, drops it when its bounding sphere is out of
 * reach or outside the frustum, and otherwise adds an item per part of its model. Culling is per
 * renderer, so the parts of a kept one are added even where some are out of view.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/mesh_renderer.h"
#include "platform/render/pose_history.h"

namespace td {
namespace {

// Multiplies local scales up to the root, leaving out how rotated parents would turn a child's
// axes.
Vec3 lossy_scale(const GameObject& o) {
  Vec3 s = Vec3::one();
  for (const GameObject* p = &o; p; p = p->parent()) s = scale(s, p->local_scale());
  return s;
}

// Repeats of the texture over the part: along the width (u) and the length or height (v). Road
// markings run along the part's longer side.
void tiling(DrawItem& d, Vec3 size) {
  TextureTile t = texture_tile(d.texture);
  bool upright = d.texture == TextureKind::facade || d.texture == TextureKind::brick ||
                 d.texture == TextureKind::stripes;
  bool along_road = d.texture == TextureKind::road || d.texture == TextureKind::zebra;
  float across = size.x, along = upright ? size.y : size.z;
  // A road 40 m along x and 8 m along z gets across 8 and along 40, so its markings still follow
  // the length.
  if (along_road && size.x > size.z) {
    d.swap_uv = true;
    std::swap(across, along);
  }
  // A tile size of 0 means one repeat over the whole part.
  d.tile_u = t.u > 0 ? std::max(across / t.u, 0.01f) : 1;
  d.tile_v = t.v > 0 ? std::max(along / t.v, 0.01f) : 1;
}

// The six planes of a view's frustum, inward facing: (normal, offset) with dot(n, p) + d >= 0
// inside.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 6; ++i) {
      int axis = i / 2;
      float sign = i % 2 ? -1.0f : 1.0f;
      float len = 0;
      // Row 3 plus or minus row 0, 1 or 2 gives the planes in pairs: left and right, bottom and
      // top, near and far.
      for (int c = 0; c < 4; ++c) planes[i][c] = m.at(3, c) + sign * m.at(axis, c);
      len = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] +
                      planes[i][2] * planes[i][2]);
      // Unit normals make the plane value a distance in metres, which sees() compares with a
      // radius.
      for (float& v : planes[i]) v /= std::max(len, 1e-9f);
    }
  }
  bool sees(Vec3 c, float r) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
  }
};

}  // namespace

void collect_draw_items(Engine& engine, const DrawListOptions& options,
                        std::vector<DrawItem>& out) {
  out.clear();
  PoseHistory& history = pose_history(engine);
  const float reach2 = options.reach * options.reach;
  std::optional<Frustum> frustum;
  if (options.view_proj) frustum.emplace(*options.view_proj);
  for (MeshRenderer* r : mesh_renderers(engine)) {
    if (!r->is_active_and_enabled()) continue;
    const GameObject& o = r->game_object();
    Pose pose = options.interpolate ? history.drawn_pose(o) : Pose{o.position(), o.rotation()};
    Vec3 s = lossy_scale(o);
    // Large parts (ground, roads) stay however far their centre is.
    float radius = r->bound_radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    float d = (pose.position - options.eye).length() - radius;
    // d is negative when the eye is inside the sphere, and its square alone could then look far
    // away.
    if (d > 0 && d * d > reach2) continue;
    if (frustum && !frustum->sees(pose.position, radius)) continue;
    Mat4 object = Mat4::trs(pose.position, pose.rotation, s);
    for (const Part& part : r->model()) {
      PartPose pp = pose_part(part, r->look);
      DrawItem item;
      item.mesh = part.mesh;
      item.texture = part.texture;
      item.world = object * Mat4::trs(pp.position, pp.rotation, part.size);
      item.color = pp.color;
      item.glow = pp.glow;
      item.shine = part.shine;
      item.shadow = r->cast_shadows;
      tiling(item, td::scale(part.size, s));
      out.push_back(item);
    }
  }
}

}  // namespace td
