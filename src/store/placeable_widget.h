// Posed models of store items: a home object stands one way in a room and
// another in the store's preview, so each keeps two stored poses and takes
// whichever the place it is shown in asks for.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/transform.h"
#include "store/store_ids.h"

namespace lumi {

// A local pose: position, rotation as Euler angles in degrees, scale.
//   {"local_position": [0, 0.2, 0], "local_euler_angles": [0, 30, 0],
//    "local_scale": [1, 1, 1]}
struct StorePlacementData {
  glm::vec3 local_position{0.0f};
  glm::vec3 local_euler_angles{0.0f};
  glm::vec3 local_scale{1.0f};

  template <class V>
  void Fields(V& v) {
    v("local_position", local_position);
    v("local_euler_angles", local_euler_angles);
    v("local_scale", local_scale);
  }
  bool operator==(const StorePlacementData&) const = default;

  void ApplyTo(Transform& target) const;
  static StorePlacementData Of(const Transform& source);
};

// The two poses of one item's model:
//   {"type": "PlaceableData_SO", "item_id": "lava_lamp",
//    "storePlacementData": {...},      in the store's preview
//    "world_placement_data": {...}}    where it stands in the home
class PlaceableData_SO final : public DataAsset {
  LUMI_DATA_ASSET(PlaceableData_SO)
 public:
  ItemID item_id = ItemID::none;
  StorePlacementData storePlacementData;
  StorePlacementData world_placement_data;

  template <class V>
  void Fields(V& v) {
    v("item_id", item_id);
    v("storePlacementData", storePlacementData);
    v("world_placement_data", world_placement_data);
  }
};

// One pose on its own, for things with a single place:
//   {"type": "PlacementData_SO", "local_position": [...],
//    "local_euler_angles": [...], "local_scale": [...]}
class PlacementData_SO final : public DataAsset {
  LUMI_DATA_ASSET(PlacementData_SO)
 public:
  glm::vec3 local_position{0.0f};
  glm::vec3 local_euler_angles{0.0f};
  glm::vec3 local_scale{1.0f};

  template <class V>
  void Fields(V& v) {
    v("local_position", local_position);
    v("local_euler_angles", local_euler_angles);
    v("local_scale", local_scale);
  }

  void ApplyPlacementData(Transform& target) const;
  // A single pose is authored, never recorded from a scene: this records
  // nothing.
  void SetPlacementData(const Transform& /*source*/) {}
};

// On the root of an item's model:
//   "itemID": "lava_lamp", "placeableData_SO": "store/placements/lava_lamp"
// The data asset is shared: recording a pose writes it for every copy (an
// authoring aid), as the store and the home read the same poses.
class PlaceableWidget : public Component {
  LUMI_COMPONENT(PlaceableWidget)
 public:
  ItemID itemID = ItemID::none;
  Asset<PlaceableData_SO> placeableData_SO;

  template <class V>
  void Fields(V& v) {
    v("itemID", itemID);
    v("placeableData_SO", placeableData_SO);
  }
  static void Operations(OperationTable<PlaceableWidget>& ops);

  // Takes the `store` or `world` pose of its data onto its own transform;
  // any other value, or no data, leaves it where it is.
  void ApplyPlacementData(PlacementType type);
  // Records where it stands now as that pose.
  void SetPlacementData(PlacementType type);

 private:
  void ApplyPlacementOperation(int type) { ApplyPlacementData(static_cast<PlacementType>(type)); }
};

// A list of item models: {"type": "PlaceableWidgetsDataSet_SO",
//   "placeableWidgets": ["store/models/lava_lamp", ...]}  (template names)
class PlaceableWidgetsDataSet_SO final : public DataAsset {
  LUMI_DATA_ASSET(PlaceableWidgetsDataSet_SO)
 public:
  std::vector<TemplateRef> placeableWidgets;

  template <class V>
  void Fields(V& v) {
    v("placeableWidgets", placeableWidgets);
  }
};

}  // namespace lumi
