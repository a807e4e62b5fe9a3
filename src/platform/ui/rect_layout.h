// Where an interface element sits: anchored to a part of its parent's rect,
// so a coin counter stays in the top corner and a panel stretches across on
// every screen shape. Canvas units, origin at the bottom-left, y up.
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/transform.h"

namespace lumi {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return 0.5f * (min + max); }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const UiRect&) const = default;
};

// The rect of an element in its parent, in canvas units.
//   "anchor_min": [0, 1], "anchor_max": [0, 1]  where in the parent's rect
//       (0..1 of its width and height) the element's corners hang; equal
//       anchors pin a point, different ones stretch with the parent
//   "pivot": [0, 1]               the element's own point (0..1 of its size)
//       that sits at the anchored position; scaling happens about it
//   "anchored_position": [40, -40]  the pivot's offset from the anchors
//   "size": [300, 120]            the size when the anchors meet; with
//       stretching anchors, what is added to the span between them
// An object under a canvas without a RectLayout fills its parent. The
// object's transform moves the element on by its position (x, y, in the
// parent's units: what a clip's "position.y" track bobs) and scales it about
// its pivot by its scale (x, y), with everything under it; its rotation is
// not used.
class RectLayout : public Component {
  LUMI_COMPONENT(RectLayout)
 public:
  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchored_position{0.0f};
  glm::vec2 size{100.0f};

  template <class V>
  void Fields(V& v) {
    v("anchor_min", anchor_min);
    v("anchor_max", anchor_max);
    v("pivot", pivot);
    v("anchored_position", anchored_position);
    v("size", size, kInterfaceSizeRange);
  }
  static void Properties(PropertyTable<RectLayout>& table);

  // This element's rect inside a parent rect (both in the parent's units).
  UiRect RectIn(const UiRect& parent) const;

  // On the screen now, in pixels (origin bottom-left): its rect and its
  // pivot. Empty rect and (0, 0) when the element is not under a canvas.
  UiRect ScreenRect() const;
  glm::vec2 ScreenPosition() const;
  // Moves the element so its pivot is at a screen point (a floating bubble
  // over the Lumi's head, a coin flying to the counter).
  void SetScreenPosition(glm::vec2 pixels);
};

// How an element's own units map to the screen: its rect in its own units
// (as its parent laid it out), the scale and offset to canvas units, and the
// canvas's scale to pixels. The one computation the renderer, hit tests and
// game code share.
struct UiPlacement {
  UiRect local;
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  float canvas_scale = 1.0f;

  glm::vec2 ToCanvas(glm::vec2 p) const { return p * scale + offset; }
  glm::vec2 ToScreen(glm::vec2 p) const { return ToCanvas(p) * canvas_scale; }
  UiRect CanvasRect() const;
  UiRect ScreenRect() const;

  // The placement of the canvas itself on a screen of this many pixels.
  static UiPlacement ForCanvas(glm::vec2 screen, float canvas_scale);
  // A child's placement: its RectLayout (null: fill the parent) in the
  // parent's rect, moved by its transform's position and scaled about its
  // pivot by its transform's scale.
  static UiPlacement ForChild(const UiPlacement& parent, const RectLayout* rect, const Transform& transform);
};

}  // namespace lumi
