/*
 * Draws a list of items with OpenGL: first a depth map seen from the sun, then the lit scene, then
 * the sky, and at a reduced render scale a last step that stretches the picture onto the window.
 * draw() sorts the items into groups of equal mesh, texture and winding, uploads their instance
 * data in one buffer, and issues an instanced draw per group. Meshes, textures and programs are
 * made in the constructor; the shadow map and the reduced target are made on first use and remade
 * when their size changes. A GL context has to be current for construction, drawing and
 * destruction.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace td::gl {
namespace {

// The null length array makes GL read the source up to its terminating zero. The driver's log goes
// into the exception, cut to 2047 characters.
GLuint compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}

GLuint program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader still attached to a program is only marked here and is freed together with the
  // program, so the destructor has no shaders to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
  return p;
}

// What one instance sends: world matrix, colour + glow, shine + tiling.
struct Instance {
  float m[16];
  float color[4];
  float params[4];
};
// Locations 0 to 2 hold position, normal and texture coordinates. The instance takes six from
// here: 3 to 6 for m, 7 for color and 8 for params, and the vertex shaders have to use the same
// numbers.
constexpr GLuint kFirstInstanceAttrib = 3;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
};

constexpr int kDetailCount = 2;
constexpr size_t kMeshSlots = kPrimitiveCount * kDetailCount;
// Round meshes whose nearest point is farther than this use the low detail; shadows always do.
constexpr float kLowDetailDistance = 35;  // m

// Primitive 3 with detail 1 lands in slot 3 * 2 + 1 = 7. build_meshes undoes this with 7 / 2 and 7
// % 2, so the two must change together.
size_t mesh_slot(Primitive p, MeshDetail d) {
  return static_cast<size_t>(p) * kDetailCount + static_cast<size_t>(d);
}

// The item's unit mesh fits in a cube of side 1: its world centre and a radius around it, and
// whether its matrix mirrors it (a negative scale), which turns its faces' winding over.
struct Bound {
  Vec3 centre;
  float radius;
  bool mirrored;
};
Bound bound_of(const Mat4& w) {
  // The squared lengths of the three axis columns add up to the squared diagonal of the box.
  // Scales of 2, 4 and 4 give 4 + 16 + 16 = 36, so the radius is half of 6, which is 3.
  float sum = 0;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) sum += w.at(r, c) * w.at(r, c);
  // The determinant of the upper 3 by 3 part is negative for an odd number of negative scales; two
  // of them amount to a rotation and need no change of winding.
  const float det = w.at(0, 0) * (w.at(1, 1) * w.at(2, 2) - w.at(1, 2) * w.at(2, 1)) -
                    w.at(0, 1) * (w.at(1, 0) * w.at(2, 2) - w.at(1, 2) * w.at(2, 0)) +
                    w.at(0, 2) * (w.at(1, 0) * w.at(2, 1) - w.at(1, 1) * w.at(2, 0));
  return {{w.at(0, 3), w.at(1, 3), w.at(2, 3)}, 0.5f * std::sqrt(sum), det < 0};
}

// Groups of one mesh and texture. Ground surfaces go last, so that what stands on them hides
// most of their pixels before they are shaded.
// The lowest bit keeps mirrored items apart, as they are drawn with the other winding; shadow
// casters use the same bit on a key of the mesh alone.
int key_of(size_t slot, TextureKind texture, bool mirrored) {
  int k = static_cast<int>(slot) * kTextureKindCount + static_cast<int>(texture);
  // The added amount is one more than the largest key of the other textures, so ground groups sort
  // after them whatever their mesh.
  if (is_ground_texture(texture)) k += static_cast<int>(kMeshSlots) * kTextureKindCount;
  return k * 2 + (mirrored ? 1 : 0);
}

}  // namespace

// draw() computes its aspect for the sky in the same way, and the two must agree or the sky would
// not line up with the scene. The height is raised to at least 1 so that a window of no height
// does not divide by zero.
Mat4 view_projection(const RenderView& view) {
  const float aspect =
      static_cast<float>(view.width) / static_cast<float>(std::max(view.height, 1));
  return Mat4::perspective(view.fov_degrees, aspect, view.near_clip, view.far_clip) *
         Mat4::view(view.eye, view.rotation);
}

struct Renderer::Impl {
  // sky_vao has no attributes; the sky and the stretch share it, since a core profile needs some
  // vertex array bound even when the shader makes the vertices itself.
  GLuint scene = 0, shadow = 0, sky = 0, stretch = 0, sky_vao = 0;
  GLuint instances = 0;
  size_t instance_capacity = 0;
  std::array<GpuMesh, kMeshSlots> meshes{};
  std::array<GLuint, kTextureKindCount> textures{};
  GLuint shadow_fbo = 0, shadow_tex = 0;
  int shadow_size = 0;
  GLuint scaled_fbo = 0, scaled_colour = 0, scaled_depth = 0;
  int scaled_w = 0, scaled_h = 0;
  std::vector<Instance> staging;
  // Per frame, kept to spare allocations: items in drawing order, and the groups.
  struct Entry {
    int key;
    size_t item;
    size_t mesh;  // slot in `meshes`
    bool mirrored;
    // Falling back on the item index gives a total order, so equal keys keep their list order
    // although std::sort is not stable.
    bool operator<(const Entry& o) const { return key != o.key ? key < o.key : item < o.item; }
  };
  std::vector<Entry> order, casters;
  struct Group {
    // first counts instances from the start of the shared buffer, not from the start of its own
    // pass.
    size_t first, count;
    size_t mesh;
    TextureKind texture;
    bool mirrored;
  };
  std::vector<Group> groups, shadow_groups;

  static void put(Instance& in, const DrawItem& d) {
    std::copy(d.world.m.begin(), d.world.m.end(), in.m);
    in.color[0] = d.color.x, in.color[1] = d.color.y, in.color[2] = d.color.z, in.color[3] = d.glow;
    in.params[0] = d.shine, in.params[1] = d.tile_u, in.params[2] = d.tile_v;
    in.params[3] = d.swap_uv ? 1.0f : 0.0f;
  }

  // Runs of equal keys in `keys` (sorted) starting at `base` in the instance buffer.
  static void group_runs(const std::vector<Entry>& keys, const std::vector<DrawItem>& items,
                         size_t base, std::vector<Group>& out) {
    // Keys 4, 4, 4, 9 with base 10 give a run of 3 from 10 and a run of 1 from 13. The first entry
    // can speak for its run because the key fixes mesh and winding. For casters it does not fix
    // the texture, which the shadow pass does not bind.
    out.clear();
    for (size_t i = 0; i < keys.size();) {
      size_t j = i;
      while (j < keys.size() && keys[j].key == keys[i].key) ++j;
      const Entry& e = keys[i];
      out.push_back({base + i, j - i, e.mesh, items[e.item].texture, e.mirrored});
      i = j;
    }
  }

  // One instanced draw per group. Only faces turned towards the viewer are drawn: the meshes
  // wind counter-clockwise in a right-handed sense, which this left-handed world shows on screen
  // as clockwise, and a mirrored item the other way round.
  void draw_groups(const std::vector<Group>& list, bool textured, RenderStats& stats) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (const Group& g : list) {
      const GpuMesh& m = meshes[g.mesh];
      glFrontFace(g.mirrored ? GL_CCW : GL_CW);
      // Binds on the active texture unit, so the caller has to leave unit 0 active for u_texture.
      if (textured) glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(g.texture)]);
      bind_instances(m, g.first);
      glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(g.count));
      ++stats.draw_calls;
      stats.triangles += static_cast<int64_t>(m.index_count / 3) * static_cast<int64_t>(g.count);
    }
    // Culling goes off again so that the sky and stretch triangles are drawn whichever way they
    // wind.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
  }

  GLint loc(GLuint p, const char* name) const { return glGetUniformLocation(p, name); }

  void build_meshes() {
    glGenBuffers(1, &instances);
    for (size_t i = 0; i < kMeshSlots; ++i) {
      MeshData data = build_mesh(static_cast<Primitive>(i / kDetailCount),
                                 static_cast<MeshDetail>(i % kDetailCount));
      GpuMesh& g = meshes[i];
      glGenVertexArrays(1, &g.vao);
      // Attribute pointers and the index buffer binding are recorded in the bound vertex array,
      // and each pointer keeps the array buffer bound at that moment. The array therefore comes
      // first, then the vertex buffer, then the pointers.
      glBindVertexArray(g.vao);
      glGenBuffers(1, &g.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(2);
      // Reads two floats from u on, so v has to follow u directly in Vertex.
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, u)));
      glGenBuffers(1, &g.ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      g.index_count = static_cast<GLsizei>(data.indices.size());
      // Divisor 1 moves these on once per instance, not per vertex. Their pointers are set in
      // bind_instances before each draw, because they depend on the group.
      for (GLuint a = kFirstInstanceAttrib; a < kFirstInstanceAttrib + 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }
    glBindVertexArray(0);
  }

  void build_textures() {
    glGenTextures(kTextureKindCount, textures.data());
    for (int i = 0; i < kTextureKindCount; ++i) {
      TextureImage img = generate_texture(static_cast<TextureKind>(i));
      glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>(i)]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   img.rgba.data());
      // The minifying filter below reads mipmaps, so they have to be made from level 0 after its
      // upload.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
  }

  void ensure_shadow_map(int size) {
    if (size == shadow_size) return;
    if (shadow_tex) glDeleteTextures(1, &shadow_tex);
    if (!shadow_fbo) glGenFramebuffers(1, &shadow_fbo);
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, sampling gives the result of testing a reference depth against the
    // stored one, and the linear filter can blend neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_size = size;
  }

  // An offscreen target for drawing the world below the window's resolution.
  void ensure_scaled_target(int w, int h) {
    if (w == scaled_w && h == scaled_h) return;
    if (!scaled_fbo) {
      glGenFramebuffers(1, &scaled_fbo);
      glGenTextures(1, &scaled_colour);
      glGenRenderbuffers(1, &scaled_depth);
    }
    glBindTexture(GL_TEXTURE_2D, scaled_colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, scaled_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaled_colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled_depth);
    scaled_w = w, scaled_h = h;
  }

  // Points the mesh's instance attributes at a run of the instance buffer.
  void bind_instances(const GpuMesh& g, size_t first) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Starting the pointers at the group's first instance takes the place of a base instance in
    // the draw call. An instance is 24 floats, 96 bytes, so for first = 10 the color field starts
    // at 960 + 64 = 1024.
    auto at = [&](size_t field_offset) {
      return reinterpret_cast<void*>(first * sizeof(Instance) + field_offset);
    };
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kFirstInstanceAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, m) + c * 4 * sizeof(float)));
    glVertexAttribPointer(kFirstInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, color)));
    glVertexAttribPointer(kFirstInstanceAttrib + 5, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, params)));
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
  impl_->scene = program(kSceneVertex, kSceneFragment);
  impl_->shadow = program(kShadowVertex, kShadowFragment);
  impl_->sky = program(kScreenTriangleVertex, kSkyFragment);
  impl_->stretch = program(kScreenTriangleVertex, kStretchFragment);
  glGenVertexArrays(1, &impl_->sky_vao);
  impl_->build_meshes();
  impl_->build_textures();
}

Renderer::~Renderer() {
  Impl& r = *impl_;
  for (GpuMesh& g : r.meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  glDeleteTextures(kTextureKindCount, r.textures.data());
  if (r.shadow_tex) glDeleteTextures(1, &r.shadow_tex);
  if (r.shadow_fbo) glDeleteFramebuffers(1, &r.shadow_fbo);
  if (r.scaled_fbo) {
    glDeleteFramebuffers(1, &r.scaled_fbo);
    glDeleteTextures(1, &r.scaled_colour);
    glDeleteRenderbuffers(1, &r.scaled_depth);
  }
  glDeleteBuffers(1, &r.instances);
  glDeleteVertexArrays(1, &r.sky_vao);
  glDeleteProgram(r.scene);
  glDeleteProgram(r.shadow);
  glDeleteProgram(r.sky);
  glDeleteProgram(r.stretch);
}

void Renderer::draw(const RenderView& view, const std::vector<DrawItem>& items) {
  Impl& r = *impl_;
  stats_ = {};
  stats_.items = static_cast<int>(items.size());
  // The sun's view: an orthographic box around a point ahead of the camera.
  const float el = look.sun_elevation_degrees * kDegToRad,
              az = look.sun_azimuth_degrees * kDegToRad;
  const Vec3 to_sun{std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
  Vec3 forward = view.rotation * Vec3::forward();
  // Moving the centre ahead spends more of the map on what is in view: with a reach of 100 the
  // focus lies 45 m in front of the eye, and is then put on the plane y = 0.
  Vec3 focus = view.eye + Vec3{forward.x, 0, forward.z}.normalized() * (look.shadow_reach * 0.45f);
  focus.y = 0;
  // Snap the focus to whole texels so that shadows do not shimmer as the camera moves.
  const float texel = 2 * look.shadow_reach / static_cast<float>(look.shadow_size);
  Quat sun_rot = look_rotation(-to_sun);
  // The sun's eye stands 150 m from the focus. With the clip range 1 to 400 used below, the map
  // reaches from 149 m on the sun's side of the focus to 250 m past it.
  Mat4 light_view = Mat4::view(focus + to_sun * 150.0f, sun_rot);
  Vec3 ls = light_view.transform_point(focus);
  ls.x = std::round(ls.x / texel) * texel - ls.x;
  ls.y = std::round(ls.y / texel) * texel - ls.y;
  Mat4 snap;
  snap.at(0, 3) = ls.x, snap.at(1, 3) = ls.y;
  const float reach = look.shadow_reach;
  Mat4 light_view_proj = Mat4::ortho(-reach, reach, -reach, reach, 1, 400) * snap * light_view;

  // Drawing order: by mesh (near or far detail) and texture.
  r.order.clear();
  r.casters.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& d = items[i];
    const Bound b = bound_of(d.world);
    // Distance to the nearest point of the sphere, negative with the eye inside. A centre 40 m
    // away with radius 10 gives 30, which is within 35 and keeps full detail.
    const float distance = (b.centre - view.eye).length() - b.radius;
    const size_t slot =
        mesh_slot(d.mesh, distance > kLowDetailDistance ? MeshDetail::low : MeshDetail::full);
    r.order.push_back({key_of(slot, d.texture, b.mirrored), i, slot, b.mirrored});
    if (!d.shadow) continue;
    // Shadow casters: those inside the sun's box, grouped by mesh only.
    const Vec3 c = light_view_proj.transform_point(b.centre);
    // The sun's box spans -1 to 1 in these coordinates, so a radius in metres is divided by reach.
    // Reach 100 and radius 5 give a margin of 1.05, which keeps items that touch the edge from
    // outside. Depth is not tested.
    const float margin = 1 + b.radius / reach;
    if (std::fabs(c.x) > margin || std::fabs(c.y) > margin) continue;
    const size_t caster = mesh_slot(d.mesh, MeshDetail::low);
    r.casters.push_back(
        {static_cast<int>(caster) * 2 + (b.mirrored ? 1 : 0), i, caster, b.mirrored});
  }
  std::sort(r.order.begin(), r.order.end());
  std::sort(r.casters.begin(), r.casters.end());

  // Upload every instance once (the casters again after them); each group draws a run of them.
  r.staging.resize(r.order.size() + r.casters.size());
  for (size_t i = 0; i < r.order.size(); ++i) Impl::put(r.staging[i], items[r.order[i].item]);
  for (size_t i = 0; i < r.casters.size(); ++i)
    Impl::put(r.staging[r.order.size() + i], items[r.casters[i].item]);
  glBindBuffer(GL_ARRAY_BUFFER, r.instances);
  size_t bytes = r.staging.size() * sizeof(Instance);
  if (bytes > r.instance_capacity) r.instance_capacity = std::max(bytes, r.instance_capacity * 2);
  // Orphaned each frame, so that the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instance_capacity), nullptr,
               GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), r.staging.data());
  Impl::group_runs(r.order, items, 0, r.groups);
  // Casters were staged after the drawing order, so their runs start at r.order.size().
  Impl::group_runs(r.casters, items, r.order.size(), r.shadow_groups);

  GLint previous_fbo = 0;
  // Read before the ensure_ calls below, which change the binding. The caller may have a
  // framebuffer of its own bound, and the picture has to end up there.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);

  // Shadow pass.

  r.ensure_shadow_map(std::clamp(look.shadow_size, 256, 8192));
  glBindFramebuffer(GL_FRAMEBUFFER, r.shadow_fbo);
  glViewport(0, 0, r.shadow_size, r.shadow_size);
  glEnable(GL_DEPTH_TEST);
  // glClear leaves depth untouched while depth writes are off, so the mask is set before it.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the sun, so that rounding in the map is less likely to make lit
  // faces shadow themselves. It is switched off before the scene is drawn.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(r.shadow);
  glUniformMatrix4fv(r.loc(r.shadow, "u_light_view_proj"), 1, GL_FALSE, light_view_proj.m.data());
  r.draw_groups(r.shadow_groups, false, stats_);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Main pass, into the window or into the smaller target that is stretched onto it after.
  const float scale = std::clamp(look.render_scale, 0.25f, 1.0f);
  const bool scaled = scale < 0.999f;
  int out_w = view.width, out_h = view.height;
  if (scaled) {
    // At scale 0.5 a 1920 by 1080 window is drawn at 960 by 540. The cast rounds down, so max
    // keeps a tiny window from giving a size of 0.
    out_w = std::max(1, static_cast<int>(static_cast<float>(view.width) * scale));
    out_h = std::max(1, static_cast<int>(static_cast<float>(view.height) * scale));
    r.ensure_scaled_target(out_w, out_h);
    glBindFramebuffer(GL_FRAMEBUFFER, r.scaled_fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo));
  }
  glViewport(0, 0, out_w, out_h);
  glClearColor(look.sky_horizon.x, look.sky_horizon.y, look.sky_horizon.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect =
      static_cast<float>(view.width) / static_cast<float>(std::max(view.height, 1));
  const float tan_half = std::tan(view.fov_degrees * kDegToRad / 2);
  glEnable(GL_DEPTH_TEST);
  // The sky of the previous frame leaves GL_LEQUAL behind, so the test is set again.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glUseProgram(r.scene);
  Mat4 view_proj = view_projection(view);
  glUniformMatrix4fv(r.loc(r.scene, "u_view_proj"), 1, GL_FALSE, view_proj.m.data());
  glUniformMatrix4fv(r.loc(r.scene, "u_light_view_proj"), 1, GL_FALSE, light_view_proj.m.data());
  glUniform3f(r.loc(r.scene, "u_sun_dir"), to_sun.x, to_sun.y, to_sun.z);
  glUniform3f(r.loc(r.scene, "u_sun_color"), look.sun_color.x, look.sun_color.y, look.sun_color.z);
  glUniform3f(r.loc(r.scene, "u_ambient_sky"), look.ambient_sky.x, look.ambient_sky.y,
              look.ambient_sky.z);
  glUniform3f(r.loc(r.scene, "u_ambient_ground"), look.ambient_ground.x, look.ambient_ground.y,
              look.ambient_ground.z);
  glUniform3f(r.loc(r.scene, "u_eye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(r.loc(r.scene, "u_fog_color"), look.sky_horizon.x, look.sky_horizon.y,
              look.sky_horizon.z);
  glUniform2f(r.loc(r.scene, "u_fog_range"), look.fog_start, look.fog_end);
  glUniform1f(r.loc(r.scene, "u_shadow_texel"), 1.0f / static_cast<float>(r.shadow_size));
  glUniform1i(r.loc(r.scene, "u_texture"), 0);
  glUniform1i(r.loc(r.scene, "u_shadow"), 1);
  // The shadow map goes on unit 1, then unit 0 is made active again for draw_groups to bind the
  // part textures.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, r.shadow_tex);
  glActiveTexture(GL_TEXTURE0);
  r.draw_groups(r.groups, true, stats_);
  // The sky last, only where nothing was drawn: it sits just inside the far plane.
  glDepthMask(GL_FALSE);
  // Equal depth has to pass, as a sky depth can round to the cleared value of 1.
  glDepthFunc(GL_LEQUAL);
  glUseProgram(r.sky);
  Vec3 right = view.rotation * Vec3::right(), up = view.rotation * Vec3::up();
  glUniform3f(r.loc(r.sky, "u_forward"), forward.x, forward.y, forward.z);
  glUniform3f(r.loc(r.sky, "u_right"), right.x, right.y, right.z);
  glUniform3f(r.loc(r.sky, "u_up"), up.x, up.y, up.z);
  // Half the width and height of the view at distance 1: 90 degrees and an aspect of 1.5 give 1.5
  // and 1.
  glUniform2f(r.loc(r.sky, "u_half_extent"), tan_half * aspect, tan_half);
  glUniform3f(r.loc(r.sky, "u_horizon"), look.sky_horizon.x, look.sky_horizon.y,
              look.sky_horizon.z);
  glUniform3f(r.loc(r.sky, "u_zenith"), look.sky_zenith.x, look.sky_zenith.y, look.sky_zenith.z);
  glBindVertexArray(r.sky_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  stats_.triangles += 1;

  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  if (scaled) {
    // From here the target and viewport are the same as in the unscaled case. The depth test is
    // already off, so depths left in that target cannot reject the triangle.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo));
    glViewport(0, 0, view.width, view.height);
    // Drawn as a textured triangle: cheaper than a filtered blit under a software rasteriser.
    glDisable(GL_BLEND);
    glUseProgram(r.stretch);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.scaled_colour);
    glUniform1i(r.loc(r.stretch, "u_image"), 0);
    glBindVertexArray(r.sky_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
  }
}

}  // namespace td::gl
