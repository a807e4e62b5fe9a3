/*
 * Dresses the character on the same object once, in the first frame. Gates and mount go to the
 * character after SetUp, and mount parts and colour to whatever mount is then active. `dressed_`
 * turns true at the end of that pass, while a key item's growth follows a frame later from a
 * routine.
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
  // Written before SetUp, with the body turned from the global save to its own data. 0 is a real
  // shape here; a negative value leaves the body untouched.
  if (fatness >= 0.0f && character->body) {
    character->body->use_global_character_save_data = false;
    character->body->my_characterSaveData.fatness_value = fatness;
  }
  character->SetUp(build.shared(), catalogue.shared());
  for (const GateChangeData& gate : gates) character->GateCollected(gate);
  if (mount != MountID::none) {
    character->SetMount(mount);
    if (MountWidget* seated = character->active_mount()) {
      for (MountPartID part : mount_parts) seated->SetMountPart(part);
      if (mount_color != StandardColor::none) seated->SetSkinColor(mount_color);
    }
  }
  if (key_item != KeyItemID::none) {
    character->SetKeyItem(key_item);
    StartRoutine(GrowKeyItemRoutine());
  }
  character->SetMoveBlendSpeed(move_blend);
  if (selected_dance >= 0) character->SetDance(selected_dance);
  if (!pose_trigger.empty()) character->SetAnimation(pose_trigger);
  dressed_ = true;
}

Routine CharacterShowcaseWidget::GrowKeyItemRoutine() {
  // The item sets itself up (at its start share) in its first frame; the
  // showcase's growth comes after that.
  co_await NextFrame();
  // Looked up again after the wait, so an item no longer active is skipped.
  auto* character = gameObject().GetComponent<CharacterStructureWidget>();
  if (KeyItemWidget* item = character ? character->active_key_item() : nullptr) {
    item->SetCurrentProgress(key_item_progress);
  }
}

}  // namespace lumi::demo
