/*
 * On the first frame this starts a routine that turns each part id of the required look into a
 * part through the catalogue and sets it on the target mount.
 */
#include "levelend/mount_requirements_widget.h"

#include <fmt/format.h>

#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MountRequirementsWidget)

void MountRequirementsWidget::OnFirstFrame() { StartRoutine(DressRoutine()); }

Routine MountRequirementsWidget::DressRoutine() {
  co_await NextFrame();
  const MountStructureBuildData_SO* look = mountStructureBuildData_SO.get();
  const MountPartsDatabase_SO* parts = mountPartsDatabase_SO.get();
  MountWidget* mount = target_mount.get();
  if (!look || !parts || !mount) {
    Log::Write(fmt::format("{}: no required mount look, parts catalogue or mount to dress", gameObject().Path()));
    co_return;
  }
  for (MountPartID id : {look->hat, look->glasses, look->necklace, look->shoes, look->extra, look->outfit}) {
    // The look leaves this slot open, so no call is made and the mount keeps what it has there.
    if (id == MountPartID::none) continue;
    mount->SetMountPart(parts->GetMountPart(world().content(), id));
  }
}

}  // namespace lumi
