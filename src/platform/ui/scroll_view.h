// Scrolling lists: the store's item grid is taller than the screen, so the
// player drags it up and down inside a window (a viewport that clips what
// lies outside it), and a flick keeps it gliding for a moment.
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

// Clips everything under its object to its rect: drawing (the renderer
// scissors to `UiElement::clip`) and touches alike.
class RectMask : public Component {
  LUMI_COMPONENT(RectMask)
};

// A viewport whose `content` (a direct child, usually a LayoutGroup with
// `fit_content`) the player drags. Give the viewport a RectMask so the
// content is clipped, and a raycast-target Image so touches between the
// items reach it. A drag that starts on a button inside becomes a scroll
// once the finger has moved `EventSystem::drag_threshold`, and that
// button then does not click. Content smaller than the viewport stays at
// its start (top, left); larger content scrolls no further than its ends.
// Scrolling runs on real time, so it works while the game is slowed.
//   "content": "viewport/content"
//   "horizontal": false, "vertical": true
//   "inertia": true
//   "deceleration_rate": 0.135   the share of a flick's speed left after a second
class ScrollView : public Component {
  LUMI_COMPONENT(ScrollView)
 public:
  Ref<RectLayout> content;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float deceleration_rate = 0.135f;

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("inertia", inertia);
    v("deceleration_rate", deceleration_rate);
  }
  static void Operations(OperationTable<ScrollView>& ops);

  // Back to the start: the top of a list, the left of a row.
  void ScrollToStart();
  // How far along the content is scrolled, 0..1 per axis (x from the left,
  // y from the top); 0 when it fits.
  glm::vec2 ScrolledFraction() const;
  bool dragging() const { return dragging_; }
  glm::vec2 velocity() const { return velocity_; }

  // The dispatcher's calls while a finger drags the view.
  void BeginDrag();
  void DragBy(glm::vec2 pixels);
  void EndDrag();

  void Tick() override;
  void OnDisable() override;
  void CheckContent(std::vector<std::string>& problems) const override;

 private:
  // The content's rect and the viewport's, in the viewport's units.
  bool Rects(UiRect& view, UiRect& moving) const;
  // Moves the content by `units`, held within its ends; the part of the
  // move that was refused.
  glm::vec2 MoveBy(glm::vec2 units);
  glm::vec2 PixelsPerUnit() const;

  bool dragging_ = false;
  glm::vec2 velocity_{0.0f};  // units a second
};

}  // namespace lumi
