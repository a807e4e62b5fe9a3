// The goal of a pet level: a mount wearing the outfit the level asks for,
// shown beside the requirements panel's goal model.
#pragma once

#include "character/mount_widget.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/routine.h"

namespace lumi {

// On the goal's mount stand. Authored fields:
//   "mountStructureBuildData_SO": "mounts/alpaca_cowboy_required"   the
//       required look (hat, glasses, necklace, shoes, extra, outfit)
//   "mountPartsDatabase_SO": "mount_parts_database"
//   "target_mount": "alpaca"   the mount in the scene that wears it
// A frame after it is first activated it dresses the mount, part by part
// in that order, from the parts catalogue. A part the catalogue lacks is
// skipped (the mount says so).
class MountRequirementsWidget : public Component {
  LUMI_COMPONENT(MountRequirementsWidget)
 public:
  Asset<MountStructureBuildData_SO> mountStructureBuildData_SO;
  Asset<MountPartsDatabase_SO> mountPartsDatabase_SO;
  Ref<MountWidget> target_mount;

  template <class V>
  void Fields(V& v) {
    v("mountStructureBuildData_SO", mountStructureBuildData_SO);
    v("mountPartsDatabase_SO", mountPartsDatabase_SO);
    v("target_mount", target_mount);
  }

  void OnFirstFrame() override;

 private:
  Routine DressRoutine();
};

}  // namespace lumi
