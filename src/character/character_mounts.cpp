/*
 * Seats the character on a mount and takes her off by moving her body rig between the structure's
 * holder and the mount's rider point. The active mount and the mount id in the working build are
 * changed together, so the two agree after each switch. SetMount also picks the animator's
 * movement state, while UnMount leaves that to its caller.
 */
#include "character/character_mounts.h"

#include "character/attach_at_rest.h"
#include "character/body_scale.h"
#include "character/character_structure_widget.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

namespace {
// The riding pose of each mount: balls are run on, the snowman is surfed.
CharacterMovementState MovementStateOf(MountID mount) {
  switch (mount) {
    case MountID::snowman:
      return CharacterMovementState::surf;
    case MountID::snowball:
    case MountID::money_roll:
      return CharacterMovementState::run_on_ball;
    case MountID::elephant:
      return CharacterMovementState::hug_pose_mount;
    case MountID::wings:
      return CharacterMovementState::flying;
    default:
      return CharacterMovementState::ride;
  }
}
}  // namespace

MountWidget* CharacterMounts::active_mount() const { return active_mount_.get(); }

void CharacterMounts::PlaySmoke(const Transform& at) {
  ParticleEmitter* smoke = owner_.smoke_particle_system.get();
  if (!smoke) return;
  smoke->transform().SetPosition(at.Position());
  if (smoke->gameObject().active_in_hierarchy()) smoke->Play();
}

void CharacterMounts::SetMount(MountID mount) {
  BodyStructureWidget* rig = owner_.body.get();
  CharacterStructureBuildData_SO& working = owner_.working_character_structure_build_data();
  if (mount == MountID::none) {
    // The rig goes back to the holder and the state to walking even when no mount was active, so
    // `none` also serves as a reset.
    if (rig) AttachAtRest(rig->transform(), owner_.holder.get());
    if (MountWidget* old = active_mount_.get()) {
      PlaySmoke(old->transform());
      old->gameObject().SetActive(false);
      active_mount_ = nullptr;
      working.mount = MountID::none;
    }
    owner_.SetAnimatorState(CharacterMovementState::walk);
    return;
  }
  MountWidget* chosen = GetMountWidgetReference(mount);
  if (!chosen) return;
  // Choosing the mount she already rides skips this, so it is not switched off and on again.
  if (MountWidget* old = active_mount_.get(); old && old != chosen) old->gameObject().SetActive(false);
  chosen->gameObject().SetActive(true);
  PlaySmoke(chosen->transform());
  if (rig) AttachAtRest(rig->transform(), chosen->rider_point.get());
  active_mount_ = chosen;
  owner_.SetAnimatorState(MovementStateOf(mount));
  // Comes after active_mount_ is set, so the remembered blend reaches the new mount; otherwise it
  // would wait for the next speed change.
  owner_.SetMoveBlendSpeed(owner_.animation().ACTIVE_MOVE_BLEND_SPEED);
  working.mount = mount;
}

void CharacterMounts::UnMount() {
  MountWidget* mount = active_mount_.get();
  if (!mount) return;
  // She has to leave the rider point before the mount is copied below, or the copy would include
  // her body.
  if (BodyStructureWidget* rig = owner_.body.get()) AttachAtRest(rig->transform(), owner_.holder.get());
  // The mount stays behind, standing where it was, as the rider jumps off.
  Transform& t = mount->transform();
  if (GameObject* left = owner_.world().Instantiate(mount->gameObject(), t.Position(), t.Rotation(), nullptr)) {
    // The copy has no parent, so the mount's world scale becomes its local scale: a mount of local
    // scale 1 under a parent of 2 is left behind at 2.
    left->transform().SetLocalScale(FlooredScale(t.LossyScale()));
  }
  mount->gameObject().SetActive(false);
  active_mount_ = nullptr;
  owner_.working_character_structure_build_data().mount = MountID::none;
}

MountWidget* CharacterMounts::GetMountWidgetReference(MountID mountID) const {
  // The first mount with the id wins; null when she has none, which SetMount treats as nothing to
  // do.
  for (const auto& mount : owner_.mounts) {
    if (mount && mount->mountID == mountID) return mount.get();
  }
  return nullptr;
}

void CharacterMounts::SetUpMountsVisuals() {
  SaveDataManager* manager = SaveDataManager::saveDataManager;
  if (!manager) {
    Log::Once("mounts-visuals-no-save", "SetUpMountsVisuals: no save is loaded; the mounts keep their own look");
    return;
  }
  for (const auto& mount : owner_.mounts) {
    if (!mount) continue;
    if (const MountData* saved = manager->save_data.GetActiveMountData(mount->mountID)) mount->ApplyMountData(*saved);
  }
}

}  // namespace lumi
