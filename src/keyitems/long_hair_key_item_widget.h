// A long braid that trails from her head as she runs: every frame its first
// bone sits where her hair is worn and each later one follows the one
// before it, springing after it. The braid grows longer with the score.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "character/body_part_kinds.h"
#include "keyitems/key_item_widget.h"

namespace lumi {

//   "long_hair_widget": "braid"            the braid's model (a hair part)
//   "hair_bone_chain": ["braid/b0", ...]   its bones, root first, each with
//                                          its piece of the braid; bone i
//                                          shows once the shown score is
//                                          past i ÷ (bones − 1)
//   "smooth_speed": 0.5                    how long each bone takes to
//                                          catch up with the one before
class LongHairKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(LongHairKeyItemWidget)
 public:
  Ref<HairWidget> long_hair_widget;
  std::vector<Ref<Transform>> hair_bone_chain;
  std::vector<glm::vec3> segment_poses;
  std::vector<glm::vec3> segment_vel;
  float smooth_speed = 0.5f;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("long_hair_widget", long_hair_widget);
    v("hair_bone_chain", hair_bone_chain);
    v("segment_poses", segment_poses, kFieldWriteOnly);
    v("segment_vel", segment_vel, kFieldWriteOnly);
    v("smooth_speed", smooth_speed);
  }
  static void Operations(OperationTable<LongHairKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

  // The base set-up; one place and speed per bone, from where the bones
  // are now; the braid leaves the item for her character's root, so only
  // this places its bones.
  void SetUp() override;
  void LateTick() override;

  // How many bones of the braid show at the shown share `p`.
  static int ShownBones(std::size_t bones, float p);

 protected:
  void ShowDisplayedScore() override {}
};

}  // namespace lumi
