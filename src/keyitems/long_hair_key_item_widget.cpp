/*
 * Trails a chain of bones behind the hair holder on the owner's head and shows more of them as the
 * displayed score rises. SetUp has to run first: it makes one position and one velocity per bone,
 * and LateTick carries both from frame to frame. LateTick pins the first bone to the holder, then
 * eases each later bone toward the one before it.
 */
#include "keyitems/long_hair_key_item_widget.h"

#include <fmt/format.h>

#include <cmath>

#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "keyitems/smooth_damp.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LongHairKeyItemWidget)

int LongHairKeyItemWidget::ShownBones(std::size_t bones, float p) {
  // Zero is answered first because bones − 1 is unsigned and would wrap. With 5 bones, p = 0.5
  // gives 1 + floor(2.0001) = 3; the small addend keeps a product just under a whole number from
  // losing a bone.
  if (bones == 0) return 0;
  return 1 + int(std::floor(std::clamp(p, 0.0f, 1.0f) * float(bones - 1) + 1e-4f));
}

void LongHairKeyItemWidget::SetUp() {
  KeyItemWidget::SetUp();
  segment_poses.assign(hair_bone_chain.size(), glm::vec3(0.0f));
  segment_vel.assign(hair_bone_chain.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i < hair_bone_chain.size(); ++i) {
    if (Transform* bone = hair_bone_chain[i].get()) segment_poses[i] = bone->Position();
  }
  if (hair_bone_chain.empty()) {
    Log::Write(fmt::format("{}: the braid has no bones; it stays as it is", gameObject().Path()));
  }
  HairWidget* braid = long_hair_widget.get();
  CharacterStructureWidget* owner = my_characterStructureWidget();
  if (braid && owner) braid->transform().SetParent(&owner->transform(), true);
}

void LongHairKeyItemWidget::LateTick() {
  if (hair_bone_chain.empty() || segment_poses.size() != hair_bone_chain.size()) return;
  CharacterStructureWidget* owner = OwnerOrSayOnce("braid her hair");
  HeadWidget* head = owner ? owner->OwnHead() : nullptr;
  Transform* holder = head ? head->hair_holder.get() : nullptr;
  if (!holder) {
    Log::Once(fmt::format("long-hair-no-holder:{}", gameObject().Path()),
              fmt::format("{}: her head has no hair holder to hang the braid from", gameObject().Path()));
    return;
  }
  const float dt = world().time().FrameTime();
  const int shown = ShownBones(hair_bone_chain.size(), DisplayedShare());
  segment_poses[0] = holder->Position();
  if (Transform* root = hair_bone_chain[0].get()) root->SetPosition(segment_poses[0]);
  for (std::size_t i = 1; i < hair_bone_chain.size(); ++i) {
    // Working from root to tip makes each goal the previous bone's place in this same frame.
    // `smooth_speed` is passed as a time, so a larger value makes the braid lag more.
    segment_poses[i] = SmoothDamp(segment_poses[i], segment_poses[i - 1], segment_vel[i], smooth_speed, dt);
    Transform* bone = hair_bone_chain[i].get();
    // An empty entry still gets its pose worked out, so the bones after it have a goal to follow.
    if (!bone) continue;
    bone->SetPosition(segment_poses[i]);
    const bool show = int(i) < shown;
    if (bone->gameObject().active_self() != show) bone->gameObject().SetActive(show);
  }
}

}  // namespace lumi
