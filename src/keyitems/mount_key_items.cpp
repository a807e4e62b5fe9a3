/*
 * Seats the owner on a mount, sizes that mount from the displayed score and draws the camera back
 * by the true one. SetUp stores the mount it found; while that reference is null, LateTick stops
 * after the camera step and PhysicsStep does nothing. The subclasses name the mount and turn a
 * share of the score into its scale, and the roll then fits its texture to that scale.
 */
#include "keyitems/mount_key_items.h"

#include <fmt/format.h>

#include <glm/common.hpp>

#include "character/body_scale.h"
#include "character/character_structure_widget.h"
#include "character/mount_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

// The shared riding class is abstract, so just the two concrete items are registered.
LUMI_REGISTER_COMPONENT(MoneyRollKeyItemWidget)
LUMI_REGISTER_COMPONENT(SnowballKeyItemWidget)

namespace {
constexpr float kPullBackLimit = 0.5f;
}  // namespace

void RidingKeyItemWidget::SetUp() {
  CharacterStructureWidget* owner = OwnerOrSayOnce("seat her on its mount");
  if (!owner) return;
  owner->SetMount(RiddenMount());
  MountWidget* ridden = owner->active_mount();
  // The active mount is read back to confirm that the requested one is in place. On a mismatch
  // `mount_` is not assigned, and the per-frame code then has no mount to scale.
  if (!ridden || ridden->mountID != RiddenMount()) {
    Log::Write(fmt::format("{}: {} has no {} to ride; the item grows unseen", gameObject().Path(),
                           owner->gameObject().name(), EnumText(RiddenMount())));
    return;
  }
  mount_ = ridden;
  if (!ridden->renderers.empty() && ridden->renderers.front()) {
    display_renderer = ridden->renderers.front();
    material_instance = display_renderer->OwnMaterial(0);
    // The overlay keeps its authored colour but starts at alpha 0, so no tint shows before a
    // flash.
    if (material_instance) SetOverlay(material_instance->GetColor("_OverlayColor"), 0.0f);
  } else {
    Log::Write(fmt::format("{}: the {} has no renderer; it never flashes", gameObject().Path(),
                           EnumText(RiddenMount())));
  }
  Transform* seat = ridden->rider_point.get();
  if (!seat) return;
  // This point has to be made before the seat is moved below, while `seat->parent()` still gives
  // the parent that grows with the mount. It marks where the seat would have been carried.
  GameObject& sub = world().CreateObject("sub_rider_point", seat->parent());
  sub.transform().SetPosition(seat->Position());
  sub_rider_point_ = &sub.transform();
  // The seat leaves the growing mount, so she keeps her own size; it stays
  // inside her character (under the mount's parent) so everything that
  // goes with her takes it along.
  seat->SetParent(ridden->transform().parent(), true);
}

void RidingKeyItemWidget::LateTick() {
  CharacterStructureWidget* owner = my_characterStructureWidget();
  pull_back_.Step(owner, ScoreShare(), kPullBackLimit, world().time().FrameTime());
  MountWidget* ridden = mount_.get();
  if (!ridden) return;
  // Scaling comes first because it moves `sub_rider_point_`; copying the seat's pose before it
  // would leave her one frame behind the mount's size.
  SetFlooredLocalScale(ridden->transform(), MountScale(DisplayedShare()));
  if (Transform* seat = ridden->rider_point.get(); seat && sub_rider_point_) {
    seat->SetPositionAndRotation(sub_rider_point_->Position(), sub_rider_point_->Rotation());
    if (seat->local_scale() != glm::vec3(1.0f)) seat->SetLocalScale(glm::vec3(1.0f));
  }
  AfterScaling(*ridden);
}

void RidingKeyItemWidget::PhysicsStep() {
  CharacterStructureWidget* owner = my_characterStructureWidget();
  Collider* collider = owner && mount_ ? owner->main_collider.get() : nullptr;
  if (!collider) return;
  Transform& t = collider->transform();
  glm::vec3 p = t.Position();
  const float ground = owner->transform().Position().y;
  // The height is assigned from `ground` itself, so the exact comparison holds once it is set and
  // skips needless writes. Only y changes; x and z stay where the character put them.
  if (p.y == ground) return;
  p.y = ground;
  t.SetPosition(p);
}

glm::vec3 MoneyRollKeyItemWidget::MountScale(float p) const {
  const Transform* small = min_ref_point.get();
  const Transform* big = max_ref_point.get();
  if (!small || !big) return glm::vec3(1.0f);
  // Poses scaled 0.5 and 2 on every axis give 1.25 at p = 0.5, so the roll becomes (1, 1.25,
  // 1.25). The reference poses' x scale has no effect.
  const glm::vec3 s = glm::mix(small->local_scale(), big->local_scale(), p);
  return {1.0f, s.y, s.z};
}

// Reads the height back from the mount, so it depends on LateTick having set the scale already. A
// y scale of 1.25 gives a vertical texture scale of 1.25.
void MoneyRollKeyItemWidget::AfterScaling(MountWidget& ridden) {
  // The notes' picture repeats along the roll's height as it grows.
  if (material_instance) material_instance->SetTextureScale("_MainTex", {1.0f, ridden.transform().local_scale().y});
}

glm::vec3 SnowballKeyItemWidget::MountScale(float p) const {
  const Transform* small = min_ref_point.get();
  const Transform* big = max_ref_point.get();
  // Without both reference poses the mount stays at scale 1, whatever the score.
  if (!small || !big) return glm::vec3(1.0f);
  return glm::mix(small->local_scale(), big->local_scale(), p);
}

}  // namespace lumi
