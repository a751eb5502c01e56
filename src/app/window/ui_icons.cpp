/*
 * Turns a sprite name into a small vector picture on an ImGui draw list. draw_icon looks the name
 * up in kIcons, builds a Pen for the box and calls the painter function found there; an unknown
 * name draws nothing and returns false. Painters work in unit coordinates and Pen turns these into
 * pixels, so a picture keeps its shape at whatever size the box has. Later shapes cover earlier
 * ones, so the order of calls inside a painter matters. Nothing is kept between calls.
 */
#include "app/window/ui_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace app::window {
namespace {

constexpr float kPi = 3.14159265f;

// Icons are drawn in a unit square from (-1, -1) to (1, 1), y down, then placed.
struct Pen {
  // Borrowed, not owned: a Pen serves a single draw and must not outlive the list.
  ImDrawList& list;
  ImVec2 centre;
  float r;  // half the icon's size in pixels
  ImU32 col;
  ImVec2 at(float x, float y) const { return {centre.x + x * r, centre.y + y * r}; }
  void tri(ImVec2 a, ImVec2 b, ImVec2 c) const {
    list.AddTriangleFilled(at(a.x, a.y), at(b.x, b.y), at(c.x, c.y), col);
  }
  void rect(float x0, float y0, float x1, float y1, float round = 0) const {
    list.AddRectFilled(at(x0, y0), at(x1, y1), col, round * r);
  }
  // Thickness 0 fills the disc. Above 0 it strokes a ring centred on the radius, so 0.75 with
  // thickness 0.18 covers about 0.66 to 0.84.
  void circle(float x, float y, float radius, float thickness = 0) const {
    if (thickness > 0)
      list.AddCircle(at(x, y), radius * r, col, 32, thickness * r);
    else
      list.AddCircleFilled(at(x, y), radius * r, col, 32);
  }
  // Angles are in radians and, as y points down, grow clockwise from the right: kPi to 2 * kPi
  // runs over the top. PathStroke empties the path, so the next arc starts afresh.
  void arc(float radius, float a0, float a1, float thickness) const {
    list.PathArcTo(centre, radius * r, a0, a1, 32);
    list.PathStroke(col, 0, thickness * r);
  }
  void line(float x0, float y0, float x1, float y1, float thickness) const {
    list.AddLine(at(x0, y0), at(x1, y1), col, thickness * r);
  }
};

void pause(const Pen& p) {
  p.rect(-0.55f, -0.7f, -0.15f, 0.7f, 0.1f);
  p.rect(0.15f, -0.7f, 0.55f, 0.7f, 0.1f);
}
void play(const Pen& p) {
  p.tri({-0.45f, -0.7f}, {0.7f, 0}, {-0.45f, 0.7f});
}
void skip(const Pen& p) {
  p.tri({-0.8f, -0.6f}, {0.05f, 0}, {-0.8f, 0.6f});
  p.tri({0.0f, -0.6f}, {0.85f, 0}, {0.0f, 0.6f});
}
void home(const Pen& p) {
  p.tri({-0.85f, -0.05f}, {0, -0.8f}, {0.85f, -0.05f});
  p.rect(-0.55f, -0.1f, 0.55f, 0.7f);
  // The door is a fixed translucent black laid over the wall, so it shows as a darker patch under
  // whatever tint the pen has.
  ImU32 hole = IM_COL32(0, 0, 0, 110);
  p.list.AddRectFilled(p.at(-0.15f, 0.2f), p.at(0.15f, 0.7f), hole);
}
void replay(const Pen& p) {
  // Sweeps from -63 to 243 degrees, which leaves a gap of 54 degrees centred on the top.
  p.arc(0.6f, -kPi * 0.35f, kPi * 1.35f, 0.2f);
  float a = -kPi * 0.35f;
  // The arrowhead sits on the arc's start, at about (0.27, -0.53). Change the arc's radius or
  // start angle and these must follow.
  ImVec2 tip{0.6f * std::cos(a), 0.6f * std::sin(a)};
  p.tri({tip.x - 0.3f, tip.y - 0.25f}, {tip.x + 0.35f, tip.y - 0.2f},
        {tip.x + 0.05f, tip.y + 0.35f});
}
void wheel(const Pen& p) {
  p.circle(0, 0, 0.75f, 0.18f);
  p.circle(0, 0, 0.18f);
  p.line(-0.7f, 0, 0.7f, 0, 0.16f);
  p.line(0, 0, 0, 0.7f, 0.16f);
}
void pedals(const Pen& p) {
  p.rect(-0.75f, -0.2f, -0.15f, 0.75f, 0.12f);
  p.rect(0.15f, -0.75f, 0.6f, 0.75f, 0.12f);
}
void buttons(const Pen& p) {
  p.tri({-0.9f, 0}, {-0.35f, -0.45f}, {-0.35f, 0.45f});
  p.tri({0.9f, 0}, {0.35f, -0.45f}, {0.35f, 0.45f});
  p.circle(0, 0, 0.22f);
}
void tilt(const Pen& p) {
  // A phone on its side, tipped, with arrows either way.
  std::array<ImVec2, 4> corners{ImVec2{-0.55f, -0.3f}, ImVec2{0.55f, -0.3f}, ImVec2{0.55f, 0.3f},
                                ImVec2{-0.55f, 0.3f}};
  const float a = 0.3f;
  // Turns the corners by 0.3 rad, about 17 degrees, clockwise on screen: (0.55, -0.3) lands near
  // (0.61, -0.12). Both new coordinates are worked out from the old c before it is assigned.
  for (auto& c : corners)
    c = {c.x * std::cos(a) - c.y * std::sin(a), c.x * std::sin(a) + c.y * std::cos(a)};
  p.list.AddQuadFilled(p.at(corners[0].x, corners[0].y), p.at(corners[1].x, corners[1].y),
                       p.at(corners[2].x, corners[2].y), p.at(corners[3].x, corners[3].y), p.col);
  p.arc(0.9f, kPi * 1.1f, kPi * 1.4f, 0.1f);
  p.arc(0.9f, kPi * 0.1f, kPi * 0.4f, 0.1f);
}
// dir is 1 for right and -1 for left, and mirrors the x values. The shaft ends at 0.1, past the
// head's base at 0.05, so no seam shows between them.
void arrow(const Pen& p, float dir) {
  p.tri({dir * 0.8f, 0}, {dir * 0.05f, -0.7f}, {dir * 0.05f, 0.7f});
  // With dir -1 the two x values swap order, -0.1 and 0.7, so min and max put the left edge first
  // again.
  p.rect(std::min(dir * 0.1f, dir * -0.7f), -0.25f, std::max(dir * 0.1f, dir * -0.7f), 0.25f);
}
// The upright twin of arrow: as y points down, dir 1 puts the tip at -0.8, the top, and -1 turns
// it downwards.
void arrow_up(const Pen& p, float dir) {
  p.tri({0, dir * -0.8f}, {-0.7f, dir * -0.05f}, {0.7f, dir * -0.05f});
  p.rect(-0.25f, std::min(dir * -0.1f, dir * 0.7f), 0.25f, std::max(dir * -0.1f, dir * 0.7f));
}
void lock(const Pen& p) {
  p.arc(0.38f, kPi, 2 * kPi, 0.16f);
  p.line(-0.38f, -0.05f, -0.38f, -0.2f, 0.16f);
  p.line(0.38f, -0.05f, 0.38f, -0.2f, 0.16f);
  p.list.PathClear();
  p.rect(-0.6f, -0.1f, 0.6f, 0.75f, 0.1f);
}
void coin(const Pen& p) {
  p.list.AddCircleFilled(p.centre, 0.8f * p.r, IM_COL32(242, 194, 48, 255), 32);
  p.list.AddCircle(p.centre, 0.62f * p.r, IM_COL32(200, 150, 30, 255), 32, 0.1f * p.r);
}
void star(const Pen& p) {
  std::array<ImVec2, 10> pts;
  for (int i = 0; i < 10; ++i) {
    // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart, starting
    // straight up: point 0 is at (0, -0.85).
    float rad = i % 2 ? 0.38f : 0.85f, a = -kPi / 2 + i * kPi / 5;
    pts[static_cast<size_t>(i)] = p.at(rad * std::cos(a), rad * std::sin(a));
  }
  // The star is seen whole from its centre, so a fan of its outline fills it.
  for (size_t i = 0; i < pts.size(); ++i)
    p.list.AddTriangleFilled(p.centre, pts[i], pts[(i + 1) % pts.size()], p.col);
}
void hurdle(const Pen& p) {
  p.rect(-0.85f, -0.35f, 0.85f, 0.05f, 0.05f);
  p.rect(-0.7f, 0.05f, -0.5f, 0.7f);
  p.rect(0.5f, 0.05f, 0.7f, 0.7f);
  // The stripes span -0.45 to -0.2 and 0.25 to 0.5 on the bar, in a fixed red that ignores the
  // pen's colour.
  for (float x : {-0.45f, 0.25f})
    p.list.AddRectFilled(p.at(x, -0.35f), p.at(x + 0.25f, 0.05f), IM_COL32(215, 38, 61, 255));
}

// Avatars are animal faces in their own colours, whatever the picture's tint.
Pen tinted(const Pen& p, ImU32 col) {
  // Copies the pen with the same list, centre and size, so a face's differently coloured parts
  // stay lined up.
  return {p.list, p.centre, p.r, col};
}
void eyes(const Pen& p, float y, float apart, float size, ImU32 col) {
  Pen e = tinted(p, col);
  e.circle(-apart, y, size);
  e.circle(apart, y, size);
}
// Drawn before the head, whose circle then covers the ears' lower parts. side mirrors the x values
// for the left ear.
void pointed_ears(const Pen& p, ImU32 outer, ImU32 inner) {
  for (float side : {-1.0f, 1.0f}) {
    tinted(p, outer).tri({side * 0.95f, -1.0f}, {side * 0.25f, -0.6f}, {side * 0.85f, -0.15f});
    tinted(p, inner).tri({side * 0.82f, -0.8f}, {side * 0.42f, -0.55f}, {side * 0.75f, -0.3f});
  }
}
constexpr ImU32 kDark = IM_COL32(40, 30, 30, 255);
void fox(const Pen& p) {
  const ImU32 orange = IM_COL32(235, 125, 45, 255), white = IM_COL32(250, 245, 235, 255);
  pointed_ears(p, orange, IM_COL32(60, 40, 35, 255));
  tinted(p, orange).circle(0, 0.05f, 0.75f);
  tinted(p, white).tri({-0.72f, 0.05f}, {0.72f, 0.05f}, {0, 0.8f});
  eyes(p, -0.12f, 0.3f, 0.09f, kDark);
  tinted(p, kDark).circle(0, 0.68f, 0.1f);
}
void cat(const Pen& p) {
  const ImU32 grey = IM_COL32(150, 150, 160, 255);
  pointed_ears(p, grey, IM_COL32(240, 170, 180, 255));
  tinted(p, grey).circle(0, 0.1f, 0.75f);
  eyes(p, -0.05f, 0.3f, 0.12f, IM_COL32(120, 200, 90, 255));
  // Same centres as the green eyes but smaller, so it must come second to show as pupils.
  eyes(p, -0.05f, 0.3f, 0.05f, kDark);
  tinted(p, IM_COL32(240, 150, 165, 255)).tri({-0.1f, 0.28f}, {0.1f, 0.28f}, {0, 0.4f});
  Pen w = tinted(p, IM_COL32(245, 245, 245, 255));
  // Two whiskers a side start at one point, y 0.42, and spread to 0.36 and 0.50 at the outer end.
  for (float side : {-1.0f, 1.0f})
    for (float dy : {-0.06f, 0.08f}) w.line(side * 0.2f, 0.42f, side * 0.85f, 0.42f + dy, 0.035f);
}
void bear(const Pen& p) {
  const ImU32 brown = IM_COL32(140, 90, 55, 255);
  for (float side : {-1.0f, 1.0f}) {
    tinted(p, brown).circle(side * 0.6f, -0.6f, 0.28f);
    tinted(p, IM_COL32(205, 160, 120, 255)).circle(side * 0.6f, -0.6f, 0.14f);
  }
  tinted(p, brown).circle(0, 0.1f, 0.78f);
  tinted(p, IM_COL32(215, 175, 135, 255)).circle(0, 0.4f, 0.32f);
  eyes(p, -0.08f, 0.3f, 0.09f, kDark);
  tinted(p, kDark).circle(0, 0.3f, 0.11f);
}
void owl(const Pen& p) {
  const ImU32 brown = IM_COL32(125, 95, 70, 255);
  for (float side : {-1.0f, 1.0f})
    tinted(p, brown).tri({side * 0.75f, -0.95f}, {side * 0.2f, -0.55f}, {side * 0.75f, -0.4f});
  tinted(p, brown).circle(0, 0.1f, 0.78f);
  eyes(p, -0.05f, 0.33f, 0.3f, IM_COL32(250, 245, 230, 255));
  eyes(p, -0.05f, 0.33f, 0.13f, kDark);
  tinted(p, IM_COL32(240, 170, 40, 255)).tri({-0.12f, 0.25f}, {0.12f, 0.25f}, {0, 0.52f});
}

using Painter = void (*)(const Pen&);
// Several names may share a painter, as resume, next and play do. Keep the size in step with the
// rows: too small does not compile, too large leaves blank entries with a null painter. The
// lambdas capture nothing, which lets them become plain function pointers.
constexpr std::array<std::pair<std::string_view, Painter>, 24> kIcons{{
    {"pause", pause},
    {"rewind", replay},
    {"resume", play},
    {"next", play},
    {"play", play},
    {"skip", skip},
    {"home", home},
    {"replay", replay},
    {"wheel", wheel},
    {"pedals", pedals},
    {"buttons", buttons},
    {"tilt", tilt},
    {"left", [](const Pen& p) { arrow(p, -1); }},
    {"right", [](const Pen& p) { arrow(p, 1); }},
    {"up", [](const Pen& p) { arrow_up(p, 1); }},
    {"down", [](const Pen& p) { arrow_up(p, -1); }},
    {"lock", lock},
    {"coin", coin},
    {"star", star},
    {"hurdle", hurdle},
    {"avatar_fox", fox},
    {"avatar_owl", owl},
    {"avatar_cat", cat},
    {"avatar_bear", bear},
}};

}  // namespace

bool draw_icon(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max, ImU32 colour) {
  Painter paint = nullptr;
  for (auto& [name, fn] : kIcons)
    if (name == sprite) paint = fn;
  // Callers use false to draw something else in the box instead.
  if (!paint) return false;
  float side = std::min(max.x - min.x, max.y - min.y);
  // The shorter side sets the size: a 100 by 60 box gives r = 18, so the unit square covers 36
  // pixels in the middle.
  Pen pen{list, {(min.x + max.x) / 2, (min.y + max.y) / 2}, side * 0.3f, colour};
  paint(pen);
  return true;
}

}  // namespace app::window
