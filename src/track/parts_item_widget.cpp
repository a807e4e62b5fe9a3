/*
 * Turns a touch on a clothes or mount pick-up into a `CollectionRecord` and passes it to
 * `HandToPasser`, which finds who receives it. A part pick-up settles its verdict at creation, and
 * `Record()` copies that verdict along with raw pointers to the part models. `CollectedByBot` is a
 * second way in that skips the collision, so it repeats the steps a trigger would have brought. In
 * each path the collider goes off first and `collected_callback` runs before anything is handed
 * over.
 */
#include "track/parts_item_widget.h"

#include <fmt/format.h>

#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"
#include "track/passer.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PartsItemWidget)
LUMI_REGISTER_COMPONENT(PartsPlacementWidget)
LUMI_REGISTER_COMPONENT(DualBodyPartsItemChoiceWidget)
LUMI_REGISTER_COMPONENT(MountPartsItemWidget)

namespace {
void SwitchOff(Component& owner, Ref<Collider>& collider) {
  // The authored reference wins; an empty one falls back to a collider on the owner itself, and
  // with neither nothing happens.
  Collider* c = collider.get();
  if (!c) c = owner.GetComponent<Collider>();
  if (c) c->SetEnabled(false);
}
}  // namespace

// ------------------------------------------------------- part pick-up --

void PartsItemWidget::OnCreate() {
  // A verdict set by hand stands. When the level has no required build, `IS_GOOD` likewise keeps
  // its authored value.
  if (MANUALLY_SET_IS_GOOD) return;
  if (const CharacterStructureBuildData_SO* build = TrackLevel::RequiredBuild()) IS_GOOD = isGood(*build);
}

std::vector<const BodyPartWidget*> PartsItemWidget::Models() const {
  std::vector<const BodyPartWidget*> models;
  models.reserve(bodyPartWidget_list.size());
  for (const auto& part : bodyPartWidget_list) models.push_back(part.get());
  return models;
}

bool PartsItemWidget::isGood(const CharacterStructureBuildData_SO& build) const {
  // Without this an empty list would pass through the loop unchallenged and count as good.
  if (bodyPartWidget_list.empty()) return false;
  const DressUpMode mode = TrackLevel::DressUpModeForChecks();
  for (const auto& ref : bodyPartWidget_list) {
    const BodyPartWidget* part = ref.get();
    // A part that is gone cannot be the right one.
    if (!part || !build.IsCorrect(part->bodyPartType, part->bodyPartID, mode)) return false;
  }
  return true;
}

glm::vec3 PartsItemWidget::EffectPosition() const {
  if (const Transform* point = collection_effect_point.get()) return point->Position();
  return transform().Position();
}

void PartsItemWidget::SwitchOffCollider() { SwitchOff(*this, my_collider); }

CollectionRecord PartsItemWidget::Record() {
  CollectionRecord record;
  record.kind = CollectionKind::body_parts;
  record.good = IS_GOOD;
  record.body_parts = Models();
  record.parts_item = this;
  return record;
}

void PartsItemWidget::Triggered(Collider& other, Passer passer) {
  SwitchOffCollider();
  collected_callback.Invoke();
  // The runner still needs this object, which the record names in `parts_item`, so it stays active
  // for her. With any other taker it is finished and goes now.
  if (HandToPasser(other, passer, Record()) != TakenBy::runner) gameObject().SetActive(false);
}

void PartsItemWidget::CollectedByBot(CharacterStructureWidget* bot) {
  // No collision led here, so the flag, the collider and the burst are all seen to in this method.
  triggered = true;
  SwitchOffCollider();
  collected_callback.Invoke();
  if (bot) {
    ApplyToCharacter(*bot, Record());
  } else {
    Log::Info("{}: taken by a bot with no character; its parts are lost", gameObject().Path());
  }
  VFXManager::Play(&VFXManager::gate_collected_good, EffectPosition());
  gameObject().SetActive(false);
}

void PartsItemWidget::ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const {
  for (const auto& ref : bodyPartWidget_list) {
    // Gaps and `none` parts are left out here, whereas `Models()` keeps a null for each gap.
    if (const BodyPartWidget* part = ref.get(); part && part->bodyPartID != BodyPartID::none) {
      parts.emplace_back(part->bodyPartType, part->bodyPartID);
    }
  }
}

// ------------------------------------------------- mount-part pick-up --

std::vector<const MountPartWidget*> MountPartsItemWidget::Parts() const {
  std::vector<const MountPartWidget*> parts;
  parts.reserve(mount_parts_list.size());
  for (const auto& part : mount_parts_list) parts.push_back(part.get());
  return parts;
}

glm::vec3 MountPartsItemWidget::EffectPosition() const {
  if (const Transform* point = collection_effect_point.get()) return point->Position();
  return transform().Position();
}

CollectionRecord MountPartsItemWidget::Record() const {
  CollectionRecord record;
  record.kind = CollectionKind::mount_parts;
  // Whatever dresses her mount is welcome: it sounds good.
  record.good = true;
  record.mount_parts = Parts();
  return record;
}

void MountPartsItemWidget::Triggered(Collider& other, Passer passer) {
  SwitchOff(*this, my_collider);
  collected_callback.Invoke();
  // The result is not needed: this record carries no pointer to the pick-up, so it can go whoever
  // took it, even if she rides no mount.
  HandToPasser(other, passer, Record());
  SoundsManager::Play(&SoundsManager::positive_gate_sound, 0.3f);
  gameObject().SetActive(false);
}

}  // namespace lumi
