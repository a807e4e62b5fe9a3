/*
 * Checks a section's authored distances, reporting each negative one separately so that both can
 * appear in one pass; zero is accepted for either field.
 */
#include "track/layout_data_widget.h"

#include "platform/spline/spline_path.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LayoutDataWidget)

void LayoutDataWidget::CheckContent(std::vector<std::string>& problems) const {
  if (section_length < 0.0f) problems.push_back("\"section_length\" is the track a section takes: 0 or more");
  if (distance_from_start_on_external_spline < 0.0f) {
    problems.push_back("\"distance_from_start_on_external_spline\" is a distance along the path: 0 or more");
  }
}

}  // namespace lumi
