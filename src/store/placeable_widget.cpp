/*
 * Moves stored poses onto scene transforms and records them back. Rotations are kept as Euler
 * angles in degrees while a transform holds a quaternion, so each direction converts. The widget
 * picks one of its asset's two poses by placement type, and without an asset both of its methods
 * do nothing.
 */
#include "store/placeable_widget.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PlaceableWidget)
LUMI_REGISTER_DATA_ASSET(PlaceableData_SO)
LUMI_REGISTER_DATA_ASSET(PlacementData_SO)
LUMI_REGISTER_DATA_ASSET(PlaceableWidgetsDataSet_SO)

namespace {
void ApplyPose(Transform& target, const glm::vec3& position, const glm::vec3& euler_degrees, const glm::vec3& scale) {
  target.SetLocalPose(position, glm::quat(glm::radians(euler_degrees)), scale);
}
}  // namespace

void StorePlacementData::ApplyTo(Transform& target) const {
  ApplyPose(target, local_position, local_euler_angles, local_scale);
}

StorePlacementData StorePlacementData::Of(const Transform& source) {
  StorePlacementData pose;
  pose.local_position = source.local_position();
  // `eulerAngles` gives one triple for the rotation, not always the one typed in: its middle angle
  // stays within -90 to 90. A stored (0, 120, 0) can read back as about (180, 60, 180), which is
  // the same rotation.
  pose.local_euler_angles = glm::degrees(glm::eulerAngles(source.local_rotation()));
  pose.local_scale = source.local_scale();
  return pose;
}

void PlacementData_SO::ApplyPlacementData(Transform& target) const {
  ApplyPose(target, local_position, local_euler_angles, local_scale);
}

void PlaceableWidget::Operations(OperationTable<PlaceableWidget>& ops) {
  // The operation's int is the enum's number: 0 takes the world pose, 1 the store pose.
  ops.Add("ApplyPlacementData", &PlaceableWidget::ApplyPlacementOperation);
}

void PlaceableWidget::ApplyPlacementData(PlacementType type) {
  PlaceableData_SO* data = placeableData_SO.get();
  if (!data) return;
  switch (type) {
    case PlacementType::store:
      data->storePlacementData.ApplyTo(transform());
      break;
    case PlacementType::world:
      data->world_placement_data.ApplyTo(transform());
      break;
  }
}

void PlaceableWidget::SetPlacementData(PlacementType type) {
  PlaceableData_SO* data = placeableData_SO.get();
  if (!data) return;
  switch (type) {
    case PlacementType::store:
      data->storePlacementData = StorePlacementData::Of(transform());
      break;
    case PlacementType::world:
      data->world_placement_data = StorePlacementData::Of(transform());
      break;
  }
}

}  // namespace lumi
