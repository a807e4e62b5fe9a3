/*
 * Turns interface elements, labels and overlays into shared vertex and index lists, split into
 * commands wherever the clipping or the camera picture changes. The Add methods choose a command
 * through Begin, work out corners and texture coordinates, and hand them to Quad, which appends
 * the geometry to the last command. Stacking is therefore the order of the calls. Text takes a
 * Mapper, so one loop sets letters in canvas pixels or in an object's plane. The lists grow until
 * Clear.
 */
#include "render/ui_draw_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_service.h"
#include "render/glyph_atlas.h"
#include "render/ui_icons.h"

namespace lumi::render {

// Where a point of a text layout (its rect's units, origin bottom-left) is
// drawn: pixels for a canvas, world units for world text.
struct UiDrawList::Mapper {
  // The functions put here capture locals of the caller by reference, so a Mapper must not outlive
  // the call that made it.
  std::function<glm::vec3(glm::vec2)> to_output;
};

namespace {

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// record_quads stays as it was set, and the vectors keep their capacity for the next fill.
void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  quads.clear();
}

// Goes on with the last command when its state matches, so neighbours with the same clipping share
// one draw. The clip rectangle counts only when clipping is on.
void UiDrawList::Begin(bool clipped, const UiRect& clip, std::uint64_t picture) {
  bool same = !commands.empty() && commands.back().clipped == clipped && (!clipped || commands.back().clip == clip) &&
              commands.back().picture == picture;
  if (same) return;
  // A command that got no indices is dropped here, so they don't pile up between used ones. The
  // last command of a finished list can still be empty.
  if (!commands.empty() && commands.back().index_count == 0) commands.pop_back();
  UiDrawCommand c;
  c.first_index = int(indices.size());
  c.clipped = clipped;
  c.clip = clip;
  c.picture = picture;
  commands.push_back(c);
}

// Corners must go round the outline, because the triangles are 0-1-2 and 0-2-3: with base 8 the
// indices are 8, 9, 10, 8, 10, 11.
void UiDrawList::Quad(const glm::vec3 corners[4], const glm::vec2 uv[4], const Color& color, UiFill fill,
                      const UiRect& panel_px, float radius) {
  if (commands.empty()) Begin(false, {});
  auto base = std::uint32_t(vertices.size());
  // The centre and half size come from the whole panel, not from the corners, so a partly filled
  // panel keeps the rounding of its full rect.
  glm::vec2 centre = panel_px.center(), half = 0.5f * glm::abs(panel_px.size());
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.position = corners[i];
    v.uv = uv[i];
    v.color = ToVec(color);
    v.local = glm::vec2(corners[i]) - centre;
    v.half_size = half;
    v.radius = radius;
    v.fill = float(fill);
    vertices.push_back(v);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  commands.back().index_count += 6;
}

void UiDrawList::AddPanel(const UiRect& rect, const Color& color, float corner_radius) {
  Begin(false, {});
  const glm::vec3 c[4] = {{rect.min.x, rect.min.y, 0},
                          {rect.max.x, rect.min.y, 0},
                          {rect.max.x, rect.max.y, 0},
                          {rect.min.x, rect.max.y, 0}};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The radius stops at half the shorter side: a panel of 100 by 40 takes at most 20.
  float half = 0.5f * std::min(std::abs(rect.size().x), std::abs(rect.size().y));
  Quad(c, uv, color, UiFill::panel, rect, std::clamp(corner_radius, 0.0f, half));
}

bool UiDrawList::AddIcon(const UiRect& rect, std::string_view name, const Color& tint, const UiIcons& icons) {
  IconArea a;
  // The lookup comes before Begin, so an unknown name leaves the list untouched.
  if (!icons.Find(name, a)) return false;
  Begin(false, {});
  const glm::vec3 c[4] = {{rect.min.x, rect.min.y, 0},
                          {rect.max.x, rect.min.y, 0},
                          {rect.max.x, rect.max.y, 0},
                          {rect.min.x, rect.max.y, 0}};
  const glm::vec2 uv[4] = {{a.u0, a.v0}, {a.u1, a.v0}, {a.u1, a.v1}, {a.u0, a.v1}};
  Quad(c, uv, tint, UiFill::picture, rect, 0);
  return true;
}

void UiDrawList::AddText(std::string_view rich_text, const UiRect& rect, const TextSettings& settings,
                         const Color& color, GlyphAtlas& glyphs, const UiIcons& icons) {
  Begin(false, {});
  TextLayout layout;
  TextSettings s = settings;
  // The rect overrides the width and height of the settings passed in.
  s.width = rect.size().x;
  s.height = rect.size().y;
  layout.Build(rich_text, s);
  Mapper map;
  map.to_output = [&](glm::vec2 p) { return glm::vec3(rect.min + p, 0.0f); };
  Text(layout, nullptr, map, 1.0f, color, glyphs, icons);
}

void UiDrawList::Text(const TextLayout& layout, const Label* label, const Mapper& map, float alpha,
                      const Color& fallback, GlyphAtlas& glyphs, const UiIcons& icons) {
  for (const TextQuad& q : layout.quads) {
    // Hidden characters were laid out too, so skipping them here leaves the others in place.
    if (label && !label->IsCharacterVisible(q.character)) continue;
    Color color;
    if (label) {
      color = label->QuadColor(q);
    } else if (q.sprite >= 0) {
      // Icons get a white tint, so of the text colour only the alpha counts: 0.5 from the text and
      // 0.5 from the markup give 0.25.
      color = {1, 1, 1, fallback.a * (q.colored ? q.color.a : 1.0f)};
    } else {
      color = q.colored ? Color{q.color.r, q.color.g, q.color.b, q.color.a * fallback.a} : fallback;
    }
    color.a *= alpha;
    if (color.a <= 0.0f) continue;
    glm::vec2 lo, hi, uv0, uv1;
    UiFill fill;
    if (q.sprite >= 0) {
      IconArea a;
      if (!icons.FindInline(q.sprite, a)) continue;
      lo = q.min;
      hi = q.max;
      uv0 = {a.u0, a.v0};
      uv1 = {a.u1, a.v1};
      fill = UiFill::picture;
    } else {
      const AtlasGlyph& g = glyphs.Find(q.codepoint, q.bold);
      if (g.empty) continue;
      // Glyph boxes are in fractions of the letter size: x1 of 0.5 at size 40 ends 20 units right
      // of the origin.
      lo = q.origin + glm::vec2(g.x0, g.y0) * q.size;
      hi = q.origin + glm::vec2(g.x1, g.y1) * q.size;
      uv0 = {g.u0, g.v0};
      uv1 = {g.u1, g.v1};
      fill = UiFill::letter;
    }
    const glm::vec3 c[4] = {map.to_output(lo), map.to_output({hi.x, lo.y}), map.to_output(hi),
                            map.to_output({lo.x, hi.y})};
    const glm::vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    // Min and max put the two corners in order again when the mapping flips an axis.
    UiRect box{glm::min(glm::vec2(c[0]), glm::vec2(c[2])), glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
    Quad(c, uv, color, fill, box, 0);
    if (record_quads) quads.push_back({q.codepoint, q.sprite, q.line, box.min, box.max, color});
  }
}

// Needs e.image to be set. Pictures, icons and plain colour differ just in fill, area and radius;
// the geometry below serves them all.
void UiDrawList::Panel(const UiElement& e, const UiIcons& icons) {
  const Image& image = *e.image;
  Color color = e.image_color;
  if (color.a <= 0.0f) return;
  IconArea area;
  UiFill fill = UiFill::panel;
  if (image.picture()) {
    // A camera's picture, rows bottom to top like the canvas.
    fill = UiFill::camera_picture;
    area = {0.0f, 0.0f, 1.0f, 1.0f};
    // The texture id belongs to the command, so a camera's picture can't share one with ordinary
    // quads.
    Begin(e.clipped, e.clip, image.picture()->id());
  } else if (!image.sprite.empty()) {
    if (icons.Find(image.sprite, area)) {
      fill = UiFill::picture;
    } else {
      // The key holds the sprite name, so a missing picture is reported once and not on each
      // rebuild.
      Log::Once(fmt::format("ui-sprite:{}", image.sprite),
                fmt::format("Image on {}: the game has no picture \"{}\"; it is drawn as a plain panel",
                            e.object ? e.object->Path() : std::string("?"), image.sprite));
    }
  }
  const UiRect full = e.placement.local;
  const UiRect full_px = e.screen_rect;
  const float radius = fill == UiFill::panel ? e.corner_radius_px : 0.0f;
  const glm::vec2 full_size = full.size();
  // Measures against the full rect, so a half-filled image shows half the picture instead of
  // squeezing all of it in. A point a quarter of the way along gets u0 plus a quarter of u1 - u0.
  auto uv_at = [&](glm::vec2 p) {
    glm::vec2 t((p.x - full.min.x) / (full_size.x != 0 ? full_size.x : 1.0f),
                (p.y - full.min.y) / (full_size.y != 0 ? full_size.y : 1.0f));
    return glm::vec2(area.u0 + (area.u1 - area.u0) * t.x, area.v0 + (area.v1 - area.v0) * t.y);
  };
  auto screen = [&](glm::vec2 p) { return glm::vec3(e.placement.ToScreen(p), 0.0f); };

  if (image.fill_method != FillMethod::radial) {
    UiRect r = image.FilledRect(full);
    if (r.size().x == 0 || r.size().y == 0) return;
    const glm::vec2 p[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const glm::vec3 c[4] = {screen(p[0]), screen(p[1]), screen(p[2]), screen(p[3])};
    const glm::vec2 uv[4] = {uv_at(p[0]), uv_at(p[1]), uv_at(p[2]), uv_at(p[3])};
    Quad(c, uv, color, fill, full_px, radius);
    // Returns to a command without a texture, so the element's label doesn't land in the camera's
    // command.
    if (fill == UiFill::camera_picture) Begin(e.clipped, e.clip);
    return;
  }
  // A radial fill: a fan from the centre through the rect's corners that
  // fall inside the wedge, so its edges follow the rect exactly.
  RadialFill w = image.RadialWedge(full);
  // The sweep is a divisor below, so zero has to leave here.
  if (w.sweep_degrees == 0) return;
  const glm::vec2 half = 0.5f * glm::abs(full_size);
  const float start = glm::radians(w.start_degrees), sweep = glm::radians(w.sweep_degrees);
  // These are fractions of the sweep from 0 to 1, not angles, so sorting them works for a negative
  // sweep too.
  std::vector<float> angles{0.0f};
  const float corner = std::atan2(half.y, half.x);
  const float corners[4] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                            2.0f * std::numbers::pi_v<float> - corner};
  // Whole turns are tried because the wedge may leave the range 0 to 360. From 90 degrees with a
  // sweep of -180, a corner at 333.4 counts as -26.6 and gives t = 0.65.
  for (int turn = -2; turn <= 2; ++turn) {
    for (float c : corners) {
      float t = (c + 2.0f * std::numbers::pi_v<float> * float(turn) - start) / sweep;
      if (t > 0.0f && t < 1.0f) angles.push_back(t);
    }
  }
  angles.push_back(1.0f);
  std::sort(angles.begin(), angles.end());
  auto edge = [&](float t) {
    float a = start + sweep * t;
    glm::vec2 d(std::cos(a), std::sin(a));
    // Distance to the nearer side along d. In a 200 by 100 rect at 45 degrees the sides are 141.4
    // and 70.7 away, so 70.7 wins. The huge value stands in when d runs along a side.
    float reach = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
    return w.center + d * reach;
  };
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    glm::vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
    // Each slice is a quad with two corners at the centre.
    const glm::vec2 p[4] = {w.center, a, b, w.center};
    const glm::vec3 c[4] = {screen(p[0]), screen(p[1]), screen(p[2]), screen(p[3])};
    const glm::vec2 uv[4] = {uv_at(p[0]), uv_at(p[1]), uv_at(p[2]), uv_at(p[3])};
    // Triangle 0-1-2 is the slice; 0-2-3 has two corners at the centre and so no area.
    Quad(c, uv, color, fill, full_px, radius);
  }
}

void UiDrawList::AddElements(const std::vector<UiElement>& elements, GlyphAtlas& glyphs, const UiIcons& icons) {
  for (const UiElement& e : elements) {
    Begin(e.clipped, e.clip);
    if (e.image) Panel(e, icons);
    if (e.label && e.alpha > 0.0f) {
      const TextLayout& layout = e.label->LayoutIn(e.placement.local.size());
      Mapper map;
      const UiPlacement& placement = e.placement;
      // Layout points count from the rect's bottom-left, so local.min is added before the
      // placement applies.
      map.to_output = [&placement](glm::vec2 p) {
        return glm::vec3(placement.ToScreen(placement.local.min + p), 0.0f);
      };
      Text(layout, e.label, map, e.alpha, e.label->color, glyphs, icons);
    }
  }
}

// Commands don't record units, so a list that mixes world labels with pixel quads can hold both in
// one command.
void UiDrawList::AddWorldLabel(const Label& label, GlyphAtlas& glyphs, const UiIcons& icons) {
  Begin(false, {});
  const UiRect rect = label.WorldRect();
  const TextLayout& layout = label.LayoutIn(rect.size());
  const Transform& t = label.transform();
  Mapper map;
  map.to_output = [&](glm::vec2 p) { return t.TransformPoint(glm::vec3(rect.min + p, 0.0f)); };
  Text(layout, &label, map, 1.0f, label.color, glyphs, icons);
}

}  // namespace lumi::render
