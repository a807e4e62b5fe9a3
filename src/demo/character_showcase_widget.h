// A character dressed for show: the character gallery and the pictures of
// the parts line Lumis up with it, each in a build, reshaped by gates, on a
// mount, striking a pose.
#pragma once

#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "platform/component.h"

namespace lumi::demo {

// On a character's root, beside its CharacterStructureWidget. When the
// scene starts it dresses the character and then, in order, passes it the
// gates, seats it on the mount, dresses the mount and sets the pose.
//   "build": "builds/angel_required", "catalogue": "body_parts_database",
//   "gates": [{"gateType": "neck", "gateProcess": "add", "amount": 1.5}, ...],
//   "mount": "alpaca", "mount_parts": ["alpaca_cowboi_hat"], "mount_color": "pink",
//   "fatness": -1 (0..1 sets the body's own shape; below 0 keeps the player's),
//   "pose_trigger": "victory", "selected_dance": -1 (0..6 dances),
//   "move_blend": 0,
//   "key_item": "none", "key_item_progress": 0.5   the key item she carries
//       and how far it has grown (set once the item has set itself up)
class CharacterShowcaseWidget : public Component {
  LUMI_COMPONENT(CharacterShowcaseWidget)
 public:
  Asset<CharacterStructureBuildData_SO> build;
  Asset<BodyPartsDatabase_SO> catalogue;
  std::vector<GateChangeData> gates;
  MountID mount = MountID::none;
  std::vector<MountPartID> mount_parts;
  StandardColor mount_color = StandardColor::none;
  float fatness = -1.0f;
  std::string pose_trigger;
  int selected_dance = -1;
  float move_blend = 0.0f;
  KeyItemID key_item = KeyItemID::none;
  float key_item_progress = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("build", build, kFieldRequired);
    v("catalogue", catalogue, kFieldRequired);
    v("gates", gates);
    v("mount", mount);
    v("mount_parts", mount_parts);
    v("mount_color", mount_color);
    v("fatness", fatness);
    v("pose_trigger", pose_trigger);
    v("selected_dance", selected_dance);
    v("move_blend", move_blend);
    v("key_item", key_item);
    v("key_item_progress", key_item_progress);
  }

  void OnFirstFrame() override;
  bool dressed() const { return dressed_; }

 private:
  Routine GrowKeyItemRoutine();
  bool dressed_ = false;
};

}  // namespace lumi::demo
