// Rows and grids inside a track section: a line of coins or rings that can
// sway from side to side along a curve, or a block of pick-ups in a grid.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/component.h"
#include "platform/enum_table.h"

namespace lumi {

class LayoutDataWidget;

// `anim_curve`: children in a line along z, each shifted sideways by the
// curve; `cube_grid`: children in a width × depth × height block.
LUMI_ENUM(PatternType, anim_curve = 0, cube_grid = 2)

// On the object whose children are laid out. Authored fields:
//   "patternType": "anim_curve",
//   "width": 1, "depth": 1, "height": 1,       the grid's columns, layers, rows
//   "layout_curve": {"keys": [[0, 0], [0.5, 0.8], [1, 0]], "wrap": "ping_pong"},
//                                  sideways offset by curve time
//   "movement_speed": 1,           curve time per second of sway
//   "distance_between_things": 0.1,
//   "time_difference_between_things": 0.1,   curve time between neighbours
//   "animate_continuously_on_start": false,  sway every frame
//   "pos_offset": [0, 0, 0],       added to every child's place
//   "layoutDataWidget": "",        a placed section: the line follows the
//                                  section's path from its place
//   "INSTANTIATE_QUATITY_OF_THING_TEMPLATE": false,
//   "QUANTITY_OF_THING": 10, "THING_TO_INSTANTIATE_TEMPLATE": "track/coin"
//       the children made from a template one frame after the start
// On a path the line keeps the section's own sideways place, so the bot's
// copy of a row lies in the bot's lane.
class PatternLayoutWidget : public Component {
  LUMI_COMPONENT(PatternLayoutWidget)
 public:
  PatternType patternType = PatternType::anim_curve;
  int width = 1;
  int depth = 1;
  int height = 1;
  Curve layout_curve;
  float movement_speed = 1.0f;
  float distance_between_things = 0.1f;
  float time_difference_between_things = 0.1f;
  bool animate_continuously_on_start = false;
  glm::vec3 pos_offset{0.0f};
  Ref<LayoutDataWidget> layoutDataWidget;
  bool INSTANTIATE_QUATITY_OF_THING_TEMPLATE = false;
  int QUANTITY_OF_THING = 10;
  TemplateRef THING_TO_INSTANTIATE_TEMPLATE;

  template <class V>
  void Fields(V& v) {
    v("patternType", patternType);
    v("width", width);
    v("depth", depth);
    v("height", height);
    v("layout_curve", layout_curve);
    v("movement_speed", movement_speed, kSpeedRange);
    v("distance_between_things", distance_between_things);
    v("time_difference_between_things", time_difference_between_things);
    v("animate_continuously_on_start", animate_continuously_on_start);
    v("pos_offset", pos_offset);
    v("layoutDataWidget", layoutDataWidget);
    v("INSTANTIATE_QUATITY_OF_THING_TEMPLATE", INSTANTIATE_QUATITY_OF_THING_TEMPLATE);
    v("QUANTITY_OF_THING", QUANTITY_OF_THING);
    v("THING_TO_INSTANTIATE_TEMPLATE", THING_TO_INSTANTIATE_TEMPLATE);
  }
  static void Operations(OperationTable<PatternLayoutWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // Lays the children out now, or (making them from the template) one frame
  // from now.
  void SetUp();
  void ActuallySetUp();
  // Every child's sideways place from the curve at the current time.
  void UpdateLayoutAnimCurve();
  // Eases `pos_offset` to `end_pos` over 0.25 s.
  void MovePosOffset(const glm::vec3& end_pos);
  // Brings the things down to their base places (for authored events).
  void LowerToGround();
  // Takes the section's data from its own object when none is named, and
  // lays out again (an authoring aid).
  void TestValidate();

  float time_counter() const { return time_counter_; }
  const std::vector<Ref<Transform>>& things() const { return things_; }

  void OnFirstFrame() override;

 private:
  Routine ContinuousRoutine();
  Routine DelayedSetUpRoutine(Ref<PatternLayoutWidget> pattern);
  Routine MovePosOffsetRoutine(glm::vec3 end_pos);
  bool Playing() const;

  std::vector<Ref<Transform>> things_;
  std::vector<glm::vec3> base_positions_;
  std::vector<glm::vec3> sample_rights_;
  bool on_path_ = false;
  float time_counter_ = 0.0f;
  RoutineHandle move_routine_;
};

}  // namespace lumi
