#include "render/scene_shaders.h"

namespace lumi::render {

// ---- primitives: one vertex shader finishes every mesh form (see
// primitive_meshes.h), places it with the instance's matrix and lights it.
// Diffuse light, ambient and rim are worked out per vertex (the shapes are
// smooth enough that nobody sees the difference, and software rendering
// pays per pixel); shine is per pixel, for the glossy ones only.
//
// Shading: 0 lit, 1 unlit, 2 transparent (lit, blended), 3 additive, 4 sky.
// Wrapped diffuse light and a soft rim keep the toy-like shapes readable
// from every side; a gentle shoulder keeps bright outfits from burning out
// (rational, not exponential: software rendering pays for every exp).
const char* const kPrimitiveVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_params;
uniform mat4 u_view_projection;
uniform vec3 u_camera_position;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform vec3 u_camera_forward;
uniform vec3 u_fog;
uniform int u_form;
uniform int u_shading;
uniform int u_double_sided;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_light;
out float v_fog;
void main() {
  vec3 local = a_position;
  vec3 n = a_normal;
  if (u_form == 1) {
    local = a_normal * i_params.x + a_position * i_params.y;
  } else if (u_form == 2) {
    float r = mix(i_params.x, i_params.y, a_position.y);
    local = vec3(a_position.x * r, (a_position.y - 0.5) * i_params.z, a_position.z * r);
    if (dot(a_normal, a_normal) < 0.5) {
      n = normalize(vec3(a_position.x * i_params.z, i_params.x - i_params.y + 1e-6, a_position.z * i_params.z));
    }
  }
  vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(local, 1.0);
  v_world = world.xyz;
  // Fog by depth along the view: linear across a triangle, so the fragment
  // only clamps it.
  v_fog = (dot(world.xyz - u_camera_position, u_camera_forward) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001);
  vec3 wn = normalize(mat3(i_normal0, i_normal1, i_normal2) * n + vec3(0.0, 1e-7, 0.0));
  v_normal = wn;
  v_uv = a_uv;
  v_light = vec3(1.0);
  if (u_shading == 0 || u_shading == 2) {
    vec3 view = normalize(u_camera_position - world.xyz);
    // A flat shape seen from behind is lit as its back.
    if (u_double_sided == 1 && dot(wn, view) < 0.0) wn = -wn;
    vec3 light = u_ambient * (0.85 + 0.15 * wn.y);
    for (int i = 0; i < 4; ++i) {
      if (i >= u_light_count) break;
      light += u_light_color[i] * clamp((dot(wn, -u_light_direction[i]) + 0.3) / 1.3, 0.0, 1.0);
    }
    float rim = 1.0 - clamp(dot(wn, view), 0.0, 1.0);
    v_light = light + u_ambient * (rim * rim * rim * rim * 0.3);
  }
  gl_Position = u_view_projection * world;
}
)";

// The fragment shader is built in variants, one for each way a material can
// shade (lit, plain or additive; with or without a picture, a paint mask or
// shine): software rendering runs every branch of a shader for every pixel,
// so a variant leaves out the work a material does not ask for. Each
// variant computes what the one shader did with its uniforms set that way.
const char* const kPrimitiveFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_light;
in float v_fog;
out vec4 frag_color;
uniform vec3 u_camera_position;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform vec3 u_fog;
uniform vec3 u_fog_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_gloss;
uniform sampler2D u_main_tex;
uniform vec4 u_main_st;
uniform sampler2D u_mask_tex;
uniform vec4 u_mask_st;
void main() {
  vec4 base = u_color;
#if HAS_MAIN
  base *= texture(u_main_tex, v_uv * u_main_st.xy + u_main_st.zw);
#endif
#if HAS_MASK
  vec4 paint = texture(u_mask_tex, v_uv * u_mask_st.xy + u_mask_st.zw);
  base.rgb = mix(base.rgb, paint.rgb, paint.a);
#endif
  vec3 color = base.rgb;
#if LIT
  color *= v_light;
#if GLOSS
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 view = normalize(u_camera_position - v_world);
  float power = mix(8.0, 96.0, u_gloss);
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    vec3 h = normalize(view - u_light_direction[i]);
    color += u_light_color[i] * pow(max(dot(n, h), 0.0), power) * (0.6 * u_gloss);
  }
#endif
  vec3 over = max(color - vec3(0.8), vec3(0.0));
  color = min(color, vec3(0.8)) + over / (vec3(1.0) + 4.0 * over);
#endif
  color += u_emission;
  float fog = u_fog.z > 0.5 ? clamp(v_fog, 0.0, 1.0) : 0.0;
#if ADDITIVE
  frag_color = vec4(color * base.a * (1.0 - fog), base.a);
#else
  frag_color = vec4(mix(color, u_fog_color, fog), base.a);
#endif
}
)";

// ---- coloured triangles: lines, particles, shadows.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_position;
uniform vec3 u_camera_forward;
uniform vec3 u_fog;
out float v_fog;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_fog = (dot(a_position - u_camera_position, u_camera_forward) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001);
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// In variants too: with or without a picture, soft round or square, and
// blended by alpha, added, or (a shadow) fading out in the fog.
const char* const kColorFragment = R"(
in float v_fog;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;
uniform vec3 u_fog;
uniform vec3 u_fog_color;
uniform vec4 u_color;
uniform sampler2D u_main_tex;
void main() {
  vec4 c = v_color * u_color;
#if HAS_MAIN
  c *= texture(u_main_tex, v_uv);
#endif
#if ROUND
  c.a *= 1.0 - smoothstep(0.45, 1.0, length(v_uv * 2.0 - 1.0));
#endif
  float fog = u_fog.z > 0.5 ? clamp(v_fog, 0.0, 1.0) : 0.0;
#if ADDITIVE
  frag_color = vec4(c.rgb * c.a * (1.0 - fog), c.a);
#elif SHADOW
  frag_color = vec4(c.rgb, c.a * (1.0 - fog));
#else
  frag_color = vec4(mix(c.rgb, u_fog_color, fog), c.a);
#endif
}
)";

// ---- the sky: one triangle over the whole picture, coloured by how far
// above the horizon each pixel looks, with a glow round the sun.
const char* const kSkyVertex = R"(
uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera_position;
out vec3 v_direction;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // Points on the far plane move linearly across the picture, so the way
  // each pixel looks is interpolated from the corners.
  vec4 far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
  v_direction = far.xyz / far.w - u_camera_position;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_direction;
out vec4 frag_color;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_tint;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
void main() {
  vec3 dir = normalize(v_direction);
  float h = dir.y;
  vec3 c = h > 0.0 ? mix(u_horizon, u_top, sqrt(h))
                   : mix(u_horizon, u_horizon * vec3(0.84, 0.88, 0.94), clamp(-h * 3.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sun_direction), 0.0);
  float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4;
  c += u_sun_color * (0.1 * s8 * s2 + 0.8 * pow(sun, 600.0));
  frag_color = vec4(c * u_tint, 1.0);
}
)";

}  // namespace lumi::render
