/*
 * Turns contact with the track's clothes pick-ups into parts on a character. A contact first
 * switches the collider off and runs the placer's callback, and then hands the pick-up to the
 * runner's controller, or puts its part models straight on the character when there is no
 * controller. A bot's contact has its own, shorter path, and the mount pick-up answers to the Lumi
 * alone. Whether a part pick-up is good is judged at creation, and that stored answer is what the
 * detection interface gives out afterwards.
 */
#include "track/parts_item_widget.h"

#include <fmt/format.h>

#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"
#include "track/gate_widget.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PartsItemWidget)
LUMI_REGISTER_COMPONENT(PartsPlacementWidget)
LUMI_REGISTER_COMPONENT(DualBodyPartsItemChoiceWidget)
LUMI_REGISTER_COMPONENT(MountPartsItemWidget)

namespace {
// The collider named in the content wins; with none named, the one on the owner's own object is
// used, and with neither nothing happens.
void SwitchOff(Component& owner, Ref<Collider>& collider) {
  Collider* c = collider.get();
  if (!c) c = owner.GetComponent<Collider>();
  if (c) c->SetEnabled(false);
}
// The body that touched the trigger is asked first and the shared instance is the fallback. Both
// may be missing, so callers must test the result for null.
LumiCharacterControllerWidget* RunnerOf(const Collider& other) {
  if (auto* runner = other.body_object().GetComponentInParent<LumiCharacterControllerWidget>()) return runner;
  return LumiCharacterControllerWidget::instance;
}
}  // namespace

// ------------------------------------------------------- part pick-up --

void PartsItemWidget::CheckContent(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < bodyPartWidget_list.size(); ++i) {
    if (!bodyPartWidget_list[i]) problems.push_back(fmt::format("bodyPartWidget_list entry {} names no part", i));
  }
}

void PartsItemWidget::OnCreate() {
  // A value set by hand is left alone. With no required build to judge by, `IS_GOOD` also keeps
  // what the content gave it.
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
  // Without this test the loop below would find no wrong part and an empty pick-up would count as
  // good.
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

void PartsItemWidget::OnTriggerEnter(Collider& other) {
  switch (PasserOf(other)) {
    case Passer::lumi: {
      // Off before the callback and the hand-over, so a further contact does not collect the same
      // pick-up again.
      SwitchOffCollider();
      collected_callback.Invoke();
      if (LumiCharacterControllerWidget* runner = RunnerOf(other)) {
        // The controller gets the whole pick-up, which is not switched off here; only the branch
        // without a controller does that itself.
        runner->PartsItemWidgetCollected(*this);
      } else if (auto* lumi = other.body_object().GetComponentInParent<CharacterStructureWidget>()) {
        lumi->PartsItemWidgetCollected(Models());
        gameObject().SetActive(false);
      }
      VFXManager::Play(&VFXManager::gate_collected_good, EffectPosition());
      break;
    }
    case Passer::bot:
      CollectedByBot(other.body_object().GetComponentInParent<CharacterStructureWidget>());
      break;
    case Passer::other:
      break;
  }
}

void PartsItemWidget::CollectedByBot(CharacterStructureWidget* bot) {
  SwitchOffCollider();
  collected_callback.Invoke();
  if (bot) {
    bot->PartsItemWidgetCollected(Models());
  } else {
    // The pick-up is still used up: its callback has run, and it goes inactive below.
    Log::Info("{}: taken by a bot with no character; its parts are lost", gameObject().Path());
  }
  VFXManager::Play(&VFXManager::gate_collected_good, EffectPosition());
  gameObject().SetActive(false);
}

// Missing models and parts without an ID are skipped, so the list can be shorter than
// `bodyPartWidget_list`.
void PartsItemWidget::ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const {
  for (const auto& ref : bodyPartWidget_list) {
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

void MountPartsItemWidget::OnTriggerEnter(Collider& other) {
  // A bot's pass returns before the collider is touched, so the pick-up stays for the Lumi.
  if (PasserOf(other) != Passer::lumi) return;
  SwitchOff(*this, my_collider);
  collected_callback.Invoke();
  if (LumiCharacterControllerWidget* runner = RunnerOf(other)) runner->MountPartsItemWidgetCollected(*this);
  SoundsManager::Play(&SoundsManager::positive_gate_sound, 0.3f);
  VFXManager::Play(&VFXManager::gate_collected_good, EffectPosition());
  gameObject().SetActive(false);
}

}  // namespace lumi
