// Key items she rides: a money roll or a snowball that seats her on top
// and grows under her as it rolls. The item puts her on its mount when it
// comes out; every frame the mount takes its size from the shown score,
// her seat rises with it (she herself keeps her size), and the camera
// backs away.
#pragma once

#include "character/mount_ids.h"
#include "keyitems/key_item_camera.h"
#include "keyitems/key_item_widget.h"

namespace lumi {

class MountWidget;

// What the two share. The item's reference poses give the mount's local
// scale at score 0 and at the top; `display_renderer` is the mount's first
// renderer, whatever is authored.
class RidingKeyItemWidget : public KeyItemWidget {
 public:
  // Seats her on the mount, takes its first renderer to flash, and gives
  // her seat a point that grows with the mount ("sub_rider_point") while
  // the seat itself leaves the mount for the mount's parent.
  void SetUp() override;
  void LateTick() override;
  // Her seat rises with the mount, but what she runs through lies on the
  // track: every physics step her collider is brought back down to her
  // feet's height on the ground (after her character has placed it by her
  // body, which is made before the item and steps first).
  void PhysicsStep() override;

  // The mount she rides for this item, when set up.
  MountWidget* mount() const { return mount_.get(); }
  Transform* sub_rider_point() const { return sub_rider_point_.get(); }
  const KeyItemCameraPullBack& pull_back() const { return pull_back_; }

 protected:
  void ShowDisplayedScore() override {}
  virtual MountID RiddenMount() const = 0;
  // The mount's local scale at the shown share `p`.
  virtual glm::vec3 MountScale(float p) const = 0;
  // After the mount took its size.
  virtual void AfterScaling(MountWidget& /*mount*/) {}

 private:
  Ref<MountWidget> mount_;
  Ref<Transform> sub_rider_point_;
  KeyItemCameraPullBack pull_back_;
};

// A roll of bank notes: it grows in height and depth only (its width stays
// 1), and its picture is stretched along with it so the notes keep their
// shape.
class MoneyRollKeyItemWidget : public RidingKeyItemWidget {
  LUMI_COMPONENT(MoneyRollKeyItemWidget)
 public:
  static void Operations(OperationTable<MoneyRollKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

 protected:
  MountID RiddenMount() const override { return MountID::money_roll; }
  glm::vec3 MountScale(float p) const override;
  void AfterScaling(MountWidget& mount) override;
};

// A snowball: it grows evenly.
class SnowballKeyItemWidget : public RidingKeyItemWidget {
  LUMI_COMPONENT(SnowballKeyItemWidget)
 public:
  static void Operations(OperationTable<SnowballKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

 protected:
  MountID RiddenMount() const override { return MountID::snowball; }
  glm::vec3 MountScale(float p) const override;
};

}  // namespace lumi
