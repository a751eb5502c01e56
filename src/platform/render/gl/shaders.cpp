/*
 * Holds the GLSL sources for a shadow pass, a lit scene pass, a sky gradient and a final stretch.
 * The shadow and scene vertex shaders place each instance with the same matrix from attributes 3
 * to 6, and both must get the same u_light_view_proj, or the depth lookup compares against the
 * wrong texels. The sky and stretch fragments share one vertex shader that needs no vertex buffer:
 * vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which cover the screen.
 * Each v_ name must match in type between the two stages it links.
 */
#include "platform/render/gl/shaders.h"

namespace td::gl {

// Per vertex: position, normal, uv. Per instance: the world matrix (4 columns), colour with glow
// in w, and (shine, tile u, tile v, uv turned).
const char* const kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_shine;
out vec4 v_light;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = m * vec4(a_pos, 1.0);
  mat3 b = mat3(m);
  // The cofactor matrix keeps normals upright under uneven scale.
  vec3 n = cross(b[1], b[2]) * a_normal.x + cross(b[2], b[0]) * a_normal.y + cross(b[0], b[1]) * a_normal.z;
  v_world = world.xyz;
  v_normal = n;
  v_uv = (i_params.w > 0.5 ? a_uv.yx : a_uv) * i_params.yz;
  v_color = i_color;
  v_shine = i_params.x;
  v_light = u_light_view_proj * world;
  gl_Position = u_view_proj * world;
}
)";

// Light is ambient plus sun, with shadow taking away at most 65% of the direct sun, so shaded
// faces keep some shape. Faces turned from the sun skip the shadow lookup, and points outside the
// map count as lit. The depth bias grows from 0.0015 facing the sun to 0.0035 edge-on, against
// surfaces shadowing themselves. Fog is squared and capped at 0.85: with a range of 80 to 280, a
// point at 180 m gives 0.5, so 0.25 * 0.85, about 21% fog. The range's two ends must differ, as
// their difference is a divisor.
const char* const kSceneFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_shine;
in vec4 v_light;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow;
uniform vec3 u_sun_dir;      // towards the sun
uniform vec3 u_sun_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;    // start, end in metres
uniform float u_shadow_texel;
out vec4 frag;

float shadow_at(vec3 n) {
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.002 * (1.0 - max(dot(n, u_sun_dir), 0.0));
  // One tap: the depth comparison is filtered, which softens the edge enough.
  return texture(u_shadow, vec3(p.xy, p.z - bias));
}

void main() {
  vec3 n = normalize(v_normal);
  vec3 albedo = texture(u_texture, v_uv).rgb * v_color.rgb;
  float diffuse = max(dot(n, u_sun_dir), 0.0);
  float lit = diffuse > 0.0 ? shadow_at(n) : 0.0;
  vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
  vec3 to_eye = u_eye - v_world;
  float d = length(to_eye);
  vec3 colour = albedo * (ambient + u_sun_color * diffuse * (0.35 + 0.65 * lit));
  if (v_shine > 0.0) {  // matte surfaces (the ground) skip the highlight
    vec3 h = normalize(to_eye / d + u_sun_dir);
    colour += u_sun_color * (pow(max(dot(n, h), 0.0), 48.0) * v_shine * lit * 0.5);
  }
  // Lamps show their own colour, a touch brighter than lit paint.
  colour = mix(colour, albedo * 1.25 + vec3(0.08), v_color.a);
  float fog = clamp((d - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  frag = vec4(mix(colour, u_fog_color, fog * fog * 0.85), 1.0);
}
)";

// Depth as the sun sees it. The attribute locations repeat those of the scene vertex shader, so
// one vertex layout can feed both; a location moved there must move here too.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_light_view_proj;
void main() {
  gl_Position = u_light_view_proj * mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
}
)";

// The empty body is enough, because depth is written without any fragment output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the screen, just inside the far plane, for the sky and the stretch.
const char* const kScreenTriangleVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The view ray's height picks the gradient.
const char* const kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec2 u_half_extent;  // tan of half the fov times aspect, tan of half the fov
uniform vec3 u_horizon;
uniform vec3 u_zenith;
out vec4 frag;
void main() {
  vec3 ray = normalize(u_forward + u_right * v_ndc.x * u_half_extent.x + u_up * v_ndc.y * u_half_extent.y);
  float t = smoothstep(0.0, 0.55, ray.y);
  frag = vec4(mix(u_horizon, u_zenith, t), 1.0);
}
)";

// The world drawn below the window's resolution, stretched over it.
const char* const kStretchFragment = R"(#version 330 core
in vec2 v_ndc;
uniform sampler2D u_image;
out vec4 frag;
void main() {
  frag = texture(u_image, v_ndc * 0.5 + 0.5);
}
)";

}  // namespace td::gl
