// A model the player turns with a finger: dragging across the goal card
// turns the outfit she is asked for, half the screen's width a half turn.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

// Authored fields:
//   "thing_to_rotate": "turntable/model"    what turns, about its own axes
//   "interaction_region": "main_canvas/requirements/holder/goal"   the
//                                           screen element a drag must be
//                                           over (empty: the whole screen)
//   "rotation_local_axis": [0, 1, 0]
// The first finger down is followed until it lifts or is cancelled. Once
// it has dragged the interface's drag threshold, the button under it (the
// start control) lets it go without a click, so turning the model never
// starts the level.
class RotateObjectWidget : public Component {
  LUMI_COMPONENT(RotateObjectWidget)
 public:
  Ref<Transform> thing_to_rotate;
  Ref<RectLayout> interaction_region;
  glm::vec3 rotation_local_axis{0.0f, 1.0f, 0.0f};

  template <class V>
  void Fields(V& v) {
    v("thing_to_rotate", thing_to_rotate, kFieldRequired);
    v("interaction_region", interaction_region);
    v("rotation_local_axis", rotation_local_axis);
    v("processing", processing, kFieldWriteOnly);
  }
  void Tick() override;
  void OnDisable() override { processing = false, finger_ = -1; }

  // Degrees per pixel of drag: half the screen's width turns it 180°.
  float DegreesPerPixel() const;
  bool processing = false;

 private:
  bool InRegion(glm::vec2 pixel) const;
  int finger_ = -1;
  glm::vec2 press_{0.0f};
  glm::vec2 previous_{0.0f};
  bool let_go_ = false;
};

}  // namespace lumi
