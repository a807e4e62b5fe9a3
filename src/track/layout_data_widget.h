// Where one section of the track sits: how much of the track it takes, and,
// once the layout has placed it, the path and the distance it lies at (a
// ride hands the Lumi back to the main track at such a point).
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/component.h"

namespace lumi {

class SplinePath;

// On a section's root (or on the layout's own object, where its distance
// is where the first section goes). Authored fields:
//   "section_length": 8,         the track this section takes, instead of
//                                the layout's `section_space`
//   "position_offset": [0, 0, 0], x and y of the section on a layout with no
//                                path (laid along z)
//   "MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE": false
//       the sections after this one move when a ride lengthens the track
//   "distance_from_start_on_external_spline": 12
//       on the layout's own object: the run-up before the first section
// Filled by the layout (and shown in dumps): "external_spline_computer",
// "percentage_position_on_external_spline", and the distance of a section.
class LayoutDataWidget : public Component {
  LUMI_COMPONENT(LayoutDataWidget)
 public:
  float section_length = 1.0f;
  glm::vec3 position_offset{0.0f};
  Ref<SplinePath> external_spline_computer;
  double percentage_position_on_external_spline = 0.0;
  float distance_from_start_on_external_spline = 0.0f;
  bool MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE = false;

  template <class V>
  void Fields(V& v) {
    v("section_length", section_length);
    v("position_offset", position_offset);
    v("external_spline_computer", external_spline_computer, kFieldWriteOnly);
    v("percentage_position_on_external_spline", percentage_position_on_external_spline, kFieldWriteOnly);
    v("distance_from_start_on_external_spline", distance_from_start_on_external_spline);
    v("MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE", MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE);
  }
  void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace lumi
