/*
 * Draws the world as flat coloured lines through a pinhole projection onto an ImGui draw list.
 * choose_view settles the eye pose for a given pixel size. paint_world turns that View into a
 * Projector, then draws the ground grid and after it the boxes from world_shapes. Both passes go
 * through line, which cuts a segment at the near plane before its ends are projected. There is no
 * depth test, so later lines cover earlier ones.
 */
#include "app/window/world_painter.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <optional>

#include "app/window/world_shapes.h"

namespace app::window {
namespace {

// Holds the View by reference, so it must not outlive it. The conjugate rotation brings a point
// into the eye's frame, with z forward; screen y grows downwards, hence the minus sign on c.y.
struct Projector {
  const View& v;
  float focal;
  std::optional<ImVec2> operator()(td::Vec3 world) const {
    td::Vec3 c = v.rotation.conjugate() * (world - v.eye);
    if (c.z < 0.2f) return std::nullopt;
    return ImVec2(v.width / 2 + focal * c.x / c.z, v.height / 2 - focal * c.y / c.z);
  }
};

void line(ImDrawList& list, const Projector& p, td::Vec3 a, td::Vec3 b, ImU32 col, float w = 1.5f) {
  // Clip against the near plane so lines passing behind the eye still draw their visible part.
  td::Vec3 ca = p.v.rotation.conjugate() * (a - p.v.eye);
  td::Vec3 cb = p.v.rotation.conjugate() * (b - p.v.eye);
  const float near = 0.2f;
  if (ca.z < near && cb.z < near) return;
  // With ca.z = -1 and cb.z = 1 the fraction is 1.2 / 2 = 0.6, which moves a to z = 0.2. At most
  // one end is moved, because the case with both ends behind has already returned.
  if (ca.z < near) a = td::lerp(a, b, (near - ca.z) / (cb.z - ca.z));
  if (cb.z < near) b = td::lerp(b, a, (near - cb.z) / (ca.z - cb.z));
  auto pa = p(a), pb = p(b);
  if (pa && pb) list.AddLine(*pa, *pb, col, w);
}

}  // namespace

View choose_view(td::Engine& engine, float width, float height) {
  View v;
  v.width = width;
  v.height = height;
  if (auto cam = scene_camera(engine)) {
    v.eye = cam->eye;
    v.rotation = cam->rotation;
    v.fov_degrees = cam->fov_degrees;
    return v;
  }
  auto players = engine.find_with_tag("Player");
  for (td::GameObject* p : players) {
    if (!p->active_in_hierarchy()) continue;
    // The offset turns with the car's full rotation, while the 4 m lift stays along world up.
    td::Vec3 back = p->rotation() * td::Vec3{0, 0, -12};
    v.eye = p->position() + back + td::Vec3{0, 4, 0};
    v.rotation = td::look_rotation(p->position() + td::Vec3{0, 1, 0} - v.eye);
    return v;
  }
  v.eye = {0, 6, -20};
  v.rotation = td::look_rotation(td::Vec3{0, -0.25f, 1});
  return v;
}

void paint_world(td::Engine& engine, ImDrawList& list, const View& view) {
  // The field of view is vertical: 60 degrees at height 720 gives 360 / tan(30°), about 623.5
  // pixels.
  Projector p{view, (view.height / 2) / std::tan(view.fov_degrees * td::kDegToRad / 2)};
  // Ground grid around the eye, 5 m squares.
  const float step = 5, reach = 150;
  // Snapping to whole steps keeps the grid fixed to the world as the eye moves: an eye at x = 12
  // centres it on 10.
  float gx = std::round(view.eye.x / step) * step, gz = std::round(view.eye.z / step) * step;
  for (float d = -reach; d <= reach; d += step) {
    line(list, p, {gx + d, 0, gz - reach}, {gx + d, 0, gz + reach}, IM_COL32(70, 90, 70, 255), 1);
    line(list, p, {gx - reach, 0, gz + d}, {gx + reach, 0, gz + d}, IM_COL32(70, 90, 70, 255), 1);
  }
  for (const Shape& s : world_shapes(engine)) {
    ImU32 col = s.trigger  ? IM_COL32(90, 160, 255, 160)
                : s.player ? IM_COL32(255, 210, 40, 255)
                           : IM_COL32(230, 230, 230, 255);
    std::array<td::Vec3, 8> c;
    // Bits 0, 1 and 2 of i pick the x, y and z side, so corner 5 is +x, -y, +z. The edges below
    // join corners whose indices differ in one bit.
    for (int i = 0; i < 8; ++i) {
      td::Vec3 local{(i & 1 ? 0.5f : -0.5f) * s.size.x, (i & 2 ? 0.5f : -0.5f) * s.size.y,
                     (i & 4 ? 0.5f : -0.5f) * s.size.z};
      c[static_cast<size_t>(i)] = s.position + s.rotation * (s.center + local);
    }
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : kEdges) line(list, p, c[e[0]], c[e[1]], col, s.player ? 2.5f : 1.5f);
  }
}

}  // namespace app::window
