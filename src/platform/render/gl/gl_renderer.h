#pragma once
// The world renderer on OpenGL 3.3 core: a sky gradient, then every draw item lit by the sun with
// an ambient term, a little specular, a shadow map and distance fog. Items are drawn instanced,
// one draw call per mesh and texture.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"

namespace td::gl {

struct RenderView {
  Vec3 eye;
  Quat rotation;
  float fov_degrees = 60;
  float near_clip = 0.3f, far_clip = 1000;
  int width = 1, height = 1;  // pixels of the drawable
};

// World to clip space for the view.
Mat4 view_projection(const RenderView& view);

struct RenderStats {
  int draw_calls = 0;
  int64_t triangles = 0;
  int items = 0;
};

// The look of the world: colours are sRGB in [0, 1], distances in metres.
struct WorldLook {
  Vec3 sky_horizon{0xCF / 255.0f, 0xE8 / 255.0f, 0xF7 / 255.0f};
  Vec3 sky_zenith{0x6F / 255.0f, 0xA8 / 255.0f, 0xDC / 255.0f};
  Vec3 sun_color{1.0f, 0.93f, 0.82f};
  Vec3 ambient_sky{0.50f, 0.58f, 0.68f};
  Vec3 ambient_ground{0.36f, 0.35f, 0.32f};
  float sun_elevation_degrees = 50;  // (0, 90]
  float sun_azimuth_degrees = 35;    // from +z towards +x
  float fog_start = 80, fog_end = 280;
  float shadow_reach = 70;  // m around the camera's focus that casts shadows
  int shadow_size = 1024;   // texels, [256, 8192]
  float render_scale =
      1;  // (0.25, 1]: the world is drawn at this share of the window's pixels, then stretched
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the sky and the items into the bound framebuffer (cleared first).
  void draw(const RenderView& view, const std::vector<DrawItem>& items);
  const RenderStats& stats() const { return stats_; }
  WorldLook look;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace td::gl
