// The character's mounts: seating her on one of the mounts ready-made on
// her (the alpaca, the dragon), the riding pose each asks for, jumping off,
// and the looks the save keeps for each.
#pragma once

#include "character/mount_ids.h"
#include "platform/component.h"

namespace lumi {

class CharacterStructureWidget;
class MountWidget;
class Transform;

// Owned by the character structure; the mounts are its "mounts" list.
class CharacterMounts {
 public:
  explicit CharacterMounts(CharacterStructureWidget& owner) : owner_(owner) {}
  CharacterMounts(const CharacterMounts&) = delete;
  CharacterMounts& operator=(const CharacterMounts&) = delete;

  // Seats her on the mount of that id (none she has: nothing changes), with
  // a puff of smoke and the mount's movement state; `none` puts her back on
  // her feet (walking) and puts the mount away.
  void SetMount(MountID mount);
  // Jumps off: the mount is left standing where it was; the movement state
  // is the caller's to choose.
  void UnMount();
  MountWidget* GetMountWidgetReference(MountID mountID) const;
  // Every mount takes its saved look, when the save has one.
  void SetUpMountsVisuals();
  MountWidget* active_mount() const;

 private:
  void PlaySmoke(const Transform& at);

  CharacterStructureWidget& owner_;
  Ref<MountWidget> active_mount_;
};

}  // namespace lumi
