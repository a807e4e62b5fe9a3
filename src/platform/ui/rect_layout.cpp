/*
 * Resolves anchors, pivot and size into rects and carries them to screen pixels. RectIn works in
 * the parent's unscaled units; ForCanvas starts a chain of placements and ForChild extends it one
 * object at a time, gathering scale and offset while the local rect stays unscaled. The screen
 * methods ask the interface service for an object's placement, and when there is none they return
 * an empty result or change nothing.
 */
#include "platform/ui/rect_layout.h"

#include <glm/common.hpp>

#include "platform/game_object.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RectLayout)

void RectLayout::Properties(PropertyTable<RectLayout>& table) {
  table.Add(
      "anchored_position.x", [](const RectLayout& r) { return r.anchored_position.x; },
      [](RectLayout& r, float v) { r.anchored_position.x = v; });
  table.Add(
      "anchored_position.y", [](const RectLayout& r) { return r.anchored_position.y; },
      [](RectLayout& r, float v) { r.anchored_position.y = v; });
  table.Add(
      "size.x", [](const RectLayout& r) { return r.size.x; }, [](RectLayout& r, float v) { r.size.x = v; });
  table.Add(
      "size.y", [](const RectLayout& r) { return r.size.y; }, [](RectLayout& r, float v) { r.size.y = v; });
}

UiRect RectLayout::RectIn(const UiRect& parent) const {
  glm::vec2 span = parent.size();
  glm::vec2 low = parent.min + anchor_min * span;
  glm::vec2 high = parent.min + anchor_max * span;
  // Size is added to the anchor span: in a parent 400 wide, anchors at 0.25 and 0.75 span 200, so
  // a size of 20 gives 220 and -20 gives 180. With equal anchors it is the full size.
  glm::vec2 own = (high - low) + size;
  // The anchored position moves the pivot from its point between the anchors.
  glm::vec2 pivot_at = low + (high - low) * pivot + anchored_position;
  UiRect r;
  r.min = pivot_at - pivot * own;
  r.max = r.min + own;
  return r;
}

UiRect RectLayout::ScreenRect() const {
  UiLocation where;
  if (!world().Service<UiService>().Locate(gameObject(), where)) return {};
  return where.element.ScreenRect();
}

glm::vec2 RectLayout::ScreenPosition() const {
  UiLocation where;
  if (!world().Service<UiService>().Locate(gameObject(), where)) return glm::vec2(0.0f);
  const UiRect& r = where.element.local;
  return where.element.ToScreen(r.min + pivot * r.size());
}

void RectLayout::SetScreenPosition(glm::vec2 pixels) {
  UiLocation where;
  if (!world().Service<UiService>().Locate(gameObject(), where)) return;
  const UiRect& r = where.element.local;
  // The element's own scale does not move its pivot, so this point depends only on the placement
  // and the scales above it.
  glm::vec2 now = where.element.ToScreen(r.min + pivot * r.size());
  // One canvas unit of anchored position moves the pivot by the parent's
  // scale times the canvas scale in pixels.
  glm::vec2 per_unit = where.parent.scale * where.parent.canvas_scale;
  // Only the difference is converted: at a parent scale of 2 and a canvas scale of 1.5, moving 30
  // pixels adds 10 units. An axis scaled to zero is skipped, as no position could move the pivot
  // there and the division would fail.
  if (per_unit.x != 0.0f) anchored_position.x += (pixels.x - now.x) / per_unit.x;
  if (per_unit.y != 0.0f) anchored_position.y += (pixels.y - now.y) / per_unit.y;
}

// ------------------------------------------------------------ placement --

UiRect UiPlacement::CanvasRect() const {
  // A negative scale swaps the corners, so they are sorted again to keep min below max.
  glm::vec2 a = ToCanvas(local.min), b = ToCanvas(local.max);
  return {glm::min(a, b), glm::max(a, b)};
}

UiRect UiPlacement::ScreenRect() const {
  UiRect c = CanvasRect();
  return {c.min * canvas_scale, c.max * canvas_scale};
}

UiPlacement UiPlacement::ForCanvas(glm::vec2 screen, float canvas_scale) {
  UiPlacement p;
  // The scale divides the screen size next, so zero, a negative value or NaN falls back to 1. A
  // 1920 by 1080 screen at scale 2 is a canvas of 960 by 540.
  p.canvas_scale = canvas_scale > 0.0f ? canvas_scale : 1.0f;
  p.local = {glm::vec2(0.0f), screen / p.canvas_scale};
  return p;
}

UiPlacement UiPlacement::ForChild(const UiPlacement& parent, const RectLayout* rect, const Transform& transform) {
  UiPlacement c;
  c.canvas_scale = parent.canvas_scale;
  // An object without a RectLayout takes over its parent's rect and, below, scales about its
  // centre.
  c.local = rect ? rect->RectIn(parent.local) : parent.local;
  // The transform's position moves the element on from where its anchors
  // put it (a clip bobbing a label up and down).
  glm::vec2 nudge(transform.local_position().x, transform.local_position().y);
  // Applied before the pivot point is taken, so the element scales about where it has moved to.
  c.local.min += nudge;
  c.local.max += nudge;
  glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  glm::vec2 at = c.local.min + pivot * c.local.size();
  glm::vec2 s(transform.local_scale().x, transform.local_scale().y);
  // Scaling about the pivot: p ↦ at + (p − at)·s, then the parent's map.
  c.scale = parent.scale * s;
  // Keeps the pivot fixed: under an unscaled parent with no offset, a pivot at 100 and scale 2
  // give an offset of -100, so 100 maps to 100 and 110 to 120.
  c.offset = parent.offset + parent.scale * (at - at * s);
  return c;
}

}  // namespace lumi
