/*
 * Draws interface triangles with OpenGL through one shader, where a fill number carried by the
 * vertices picks panel, letter, icon or camera picture. Init has to succeed first; until then the
 * drawing methods return at once. DrawElements and DrawWorldText each clear and refill the shared
 * list_, and every draw ends in Submit, which refreshes the glyph texture, uploads the list and
 * issues its commands in order. Interface lists pass through DrawList with a pixel transform and
 * no depth test, while world text goes straight to Submit with the camera's matrix and the depth
 * test on.
 */
#include "render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"
#include "render/scene_draw_list.h"

namespace lumi::render {

namespace {

// The locations here have to agree with the attribute calls in Init. Whether a_position is in
// pixels or in the world depends only on the matrix given as u_transform.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half_size;
layout(location = 5) in vec2 a_shape;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half_size;
out vec2 v_shape;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_half_size = a_half_size;
  v_shape = a_shape;
  gl_Position = u_transform * vec4(a_position, 1.0);
}
)";

// Panels round their corners by distance to the rounded rect, a pixel soft;
// letters are signed distances sharpened to the size they are drawn at;
// pictures (icons, or a camera's picture) are sampled as they are.
constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half_size;
in vec2 v_shape;
out vec4 frag_color;
uniform sampler2D u_glyphs;
uniform sampler2D u_icons;
uniform sampler2D u_picture;
void main() {
  vec4 c = v_color;
  float radius = v_shape.x;
  if (v_shape.y < 0.5) {
    if (radius > 0.0) {
      vec2 q = abs(v_local) - v_half_size + vec2(radius);
      float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
      c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
  } else if (v_shape.y < 1.5) {
    float sd = texture(u_glyphs, v_uv).r;
    float w = max(fwidth(sd) * 0.7, 0.004);
    c.a *= smoothstep(0.5 - w, 0.5 + w, sd);
  } else if (v_shape.y < 2.5) {
    c *= texture(u_icons, v_uv);
  } else {
    c *= vec4(texture(u_picture, v_uv).rgb, 1.0);
  }
  if (c.a < 0.002) discard;
  frag_color = c;
}
)";

// Builds a column-major matrix that takes pixel (0, 0) to the lower left corner (-1, -1) and
// (width, height) to (1, 1), with y up. For a width of 800, x = 400 gives 400 * 2 / 800 - 1 = 0,
// the middle. A size below 1 counts as 1, so nothing divides by zero.
void Ortho(int width, int height, float out[16]) {
  std::fill(out, out + 16, 0.0f);
  out[0] = 2.0f / float(std::max(1, width));
  out[5] = 2.0f / float(std::max(1, height));
  out[10] = 1.0f;
  out[12] = -1.0f;
  out[13] = -1.0f;
  out[15] = 1.0f;
}

}  // namespace

// Init makes its GL objects only once the shader is built and sets ready_ last, so without ready_
// there is nothing to delete. The GL context must still be current here.
UiRenderer::~UiRenderer() {
  if (!ready_) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteTextures(1, &glyph_texture_);
  glDeleteTextures(1, &icon_texture_);
}

// Fails only when the shader does not build, which leaves ready_ false and the reason in `error`.
// The sampler units set here (0 letters, 1 icons, 2 camera picture) are the ones Submit binds to.
bool UiRenderer::Init(GlDialect dialect, std::string& error) {
  if (!program_.Build(dialect, "interface", kUiVertex, kUiFragment, error)) return false;
  transform_ = program_.Uniform("u_transform");
  program_.Use();
  glUniform1i(program_.Uniform("u_glyphs"), 0);
  glUniform1i(program_.Uniform("u_icons"), 1);
  glUniform1i(program_.Uniform("u_picture"), 2);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The vertex array remembers this index buffer binding, so Submit reaches the buffer by binding
  // vao_ alone. It does not remember the GL_ARRAY_BUFFER binding, which Submit therefore makes
  // again before filling the vertices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const auto stride = GLsizei(sizeof(UiVertex));
  auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 2, offsetof(UiVertex, local));
  attribute(4, 2, offsetof(UiVertex, half_size));
  attribute(5, 2, offsetof(UiVertex, radius));  // radius and fill side by side
  glBindVertexArray(0);

  // Only the name and the sampling are set up here; the first Upload gives the texture its
  // storage. It has no mipmaps, so the minifying filter has to be one that needs none.
  glGenTextures(1, &glyph_texture_);
  glBindTexture(GL_TEXTURE_2D, glyph_texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &icon_texture_);
  glBindTexture(GL_TEXTURE_2D, icon_texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, icons_.width(), icons_.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               icons_.pixels().data());
  // Mipmaps are made from the pixels just sent, so this has to follow glTexImage2D. The icons are
  // sent this once and not again by Upload.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ready_ = true;
  return true;
}

// Sends the whole glyph atlas again whenever its version has moved on. Lists are filled before
// Submit calls this, so letters baked while laying out text reach the texture before they are
// drawn. It binds on whichever unit is active, which is why Submit sets its units afterwards.
void UiRenderer::Upload() {
  if (uploaded_glyphs_ == glyphs_.version()) return;
  glBindTexture(GL_TEXTURE_2D, glyph_texture_);
  // The atlas has one byte a pixel with no padding, while GL by default expects rows to start on
  // multiples of four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               glyphs_.pixels().data());
  uploaded_glyphs_ = glyphs_.version();
}

// `x` and `y` serve only the scissor, which GL measures from the framebuffer's corner while clip
// rects are measured from the list's own. The viewport is not set here: it is the one DrawList or
// the caller left.
void UiRenderer::Submit(const UiDrawList& list, const float* transform, int x, int y, bool depth_test) {
  if (list.indices.empty()) return;
  Upload();
  program_.Use();
  glUniformMatrix4fv(transform_, 1, GL_FALSE, transform);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, glyph_texture_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, icon_texture_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
               GL_STREAM_DRAW);
  if (depth_test) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Depth is tested but not written, so see-through quads at nearly the same depth do not cut
  // holes in each other; the order of the commands decides what lies on top.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is mixed by the source's alpha, but the framebuffer keeps its own alpha: a panel of
  // alpha 0.25 over an opaque pixel leaves that pixel opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  for (const UiDrawCommand& c : list.commands) {
    if (c.index_count == 0) continue;
    if (c.picture != 0) {
      const GLuint picture = picture_source_ ? picture_source_(c.picture) : 0;
      if (picture == 0) continue;
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, picture);
      glActiveTexture(GL_TEXTURE0);
    }
    if (c.clipped) {
      // Rounds outwards so that a partly covered pixel stays visible. With x = 100 and a clip from
      // 10.3 to 20.2, the scissor starts at 110 and is 21 - 10 = 11 pixels wide.
      int cx = x + int(std::floor(c.clip.min.x)), cy = y + int(std::floor(c.clip.min.y));
      int cw = int(std::ceil(c.clip.max.x)) - int(std::floor(c.clip.min.x));
      int ch = int(std::ceil(c.clip.max.y)) - int(std::floor(c.clip.min.y));
      // An empty clip shows nothing, and GL rejects a negative scissor size.
      if (cw <= 0 || ch <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(cx, cy, cw, ch);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, c.index_count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::size_t(c.first_index) * sizeof(std::uint32_t)));
  }
  // Scissor, blending and depth writes go back to their usual state. The depth test and face
  // culling stay as set above, so a pass that follows must set its own.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void UiRenderer::DrawCanvases(World& world, int x, int y, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  DrawElements(world.Service<UiService>().BuildElements(), x, y, width, height);
}

// One panel has to cover everything alone; two halves side by side do not count. At 800 × 600, a
// panel from (0, 0) to (800, 600) passes and one ending at x = 799.5 does not.
bool UiRenderer::CoversScreen(const std::vector<UiElement>& elements, int width, int height) {
  for (const UiElement& e : elements) {
    const Image* image = e.image;
    if (!image || !image->sprite.empty() || image->picture() || image->fill_method != FillMethod::none || e.clipped) {
      continue;
    }
    if (e.corner_radius_px > 0.0f || e.alpha < 1.0f || e.image_color.a < 1.0f) continue;
    const UiRect& r = e.screen_rect;
    if (r.min.x <= 0.0f && r.min.y <= 0.0f && r.max.x >= float(width) && r.max.y >= float(height)) return true;
  }
  return false;
}

void UiRenderer::DrawElements(const std::vector<UiElement>& elements, int x, int y, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  last_elements_ = int(elements.size());
  list_.Clear();
  list_.AddElements(elements, glyphs_, icons_);
  DrawList(list_, x, y, width, height);
}

void UiRenderer::DrawList(const UiDrawList& list, int x, int y, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  glViewport(x, y, width, height);
  float transform[16];
  Ortho(width, height, transform);
  Submit(list, transform, x, y, false);
}

// Call it after the scene of `view` is drawn, with that camera's viewport still set, since the
// labels are tested against its depth.
void UiRenderer::DrawWorldText(World& world, const ViewSetup& view) {
  if (!ready_) return;
  const auto& labels = world.Service<UiService>().labels();
  if (labels.empty()) return;
  list_.Clear();
  for (const Label* label : labels) {
    if (label->IsDestroyed() || !label->IsActiveAndEnabled()) continue;
    if (!view.culling_mask.Contains(label->gameObject().layer())) continue;
    if (label->GetComponentInParent<Canvas>(true)) continue;  // drawn with its canvas
    list_.AddWorldLabel(*label, glyphs_, icons_);
  }
  Submit(list_, glm::value_ptr(view.view_projection), 0, 0, true);
}

void UiRenderer::WarmUp(int x, int y, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  // Bakes the 95 characters from 32 to 126 before any drawing, so the first Submit below sends
  // them in a single upload.
  for (std::uint32_t c = 32; c < 127; ++c) {
    glyphs_.Find(c, false);
    glyphs_.Find(c, true);
  }
  UiDrawList list;
  list.AddPanel({{0, 0}, {float(width) * 0.5f, float(height) * 0.5f}}, Color(1, 1, 1, 0.5f), 8.0f);
  TextSettings text;
  text.width = float(width);
  text.height = float(height);
  text.font_size = 24;
  list.AddText("Lumi <b>Lumi</b> <sprite=0>", {{0, 0}, {float(width), float(height)}}, text, Color(1, 1, 1, 1), glyphs_,
               icons_);
  float transform[16];
  Ortho(width, height, transform);
  // With no camera picture bound yet, and with one bound as a render
  // target's picture is (the shader is built for what is bound), which
  // stays bound after the first.
  for (int with_picture = 0; with_picture < 2; ++with_picture) {
    GLuint picture = 0;
    if (with_picture) {
      glGenTextures(1, &picture);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, picture);
      // Storage without contents is enough, as no command in the list samples the picture; it only
      // has to be bound.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glActiveTexture(GL_TEXTURE0);
    }
    DrawList(list, x, y, width, height);
    // Relies on the viewport DrawList has just set. Both depth modes are drawn for each picture
    // state, four draws in all.
    Submit(list, transform, x, y, true);
    if (picture) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, 0);
      glActiveTexture(GL_TEXTURE0);
      glDeleteTextures(1, &picture);
    }
  }
}

}  // namespace lumi::render
