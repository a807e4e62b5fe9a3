/*
 * Dresses a character once, on the first frame, by passing the fields to the
 * CharacterStructureWidget on the same object. The body's shape is set before SetUp; gates, mount
 * and pose follow it. Without that widget it logs and stops, and `dressed()` stays false.
 */
#include "demo/character_showcase_widget.h"

#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi::demo {

LUMI_REGISTER_COMPONENT(CharacterShowcaseWidget)

void CharacterShowcaseWidget::OnFirstFrame() {
  auto* character = gameObject().GetComponent<CharacterStructureWidget>();
  if (!character) {
    Log::Info("{}: a showcase needs a character structure on its object", gameObject().Path());
    return;
  }
  // Zero is a real shape value, so a negative number means "leave the body alone".
  if (fatness >= 0.0f && character->body) {
    character->body->use_global_character_save_data = false;
    character->body->my_characterSaveData.fatness_value = fatness;
  }
  character->SetUp(build.shared(), catalogue.shared());
  for (const GateChangeData& gate : gates) character->GateCollected(gate);
  if (mount != MountID::none) {
    character->SetMount(mount);
    // With no active mount after SetMount, the mount's parts and colour are skipped.
    if (MountWidget* seated = character->active_mount()) {
      for (MountPartID part : mount_parts) seated->SetMountPart(part);
      if (mount_color != StandardColor::none) seated->SetSkinColor(mount_color);
    }
  }
  character->SetMoveBlendSpeed(move_blend);
  if (selected_dance >= 0) character->SetDance(selected_dance);
  if (!pose_trigger.empty()) character->SetAnimation(pose_trigger);
  dressed_ = true;
}

}  // namespace lumi::demo
