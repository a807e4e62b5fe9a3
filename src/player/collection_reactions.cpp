// What the Lumi does when she runs through a gate or into a pick-up, and the
// shield: the half of LumiCharacterControllerWidget that reacts to the track.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "character/character_structure_widget.h"
#include "flow/assets_manager.h"
#include "persistence/save_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"
#include "track/gate_widget.h"
#include "track/key_item_collectable_widget.h"
#include "track/parts_item_widget.h"
#include "track/collection_record.h"
#include "track/track_level.h"

namespace lumi {

namespace {
// Bubbles float up from a little above her head.
constexpr glm::vec3 kBubbleRaise{0.0f, 1.5f, 0.0f};
// A good gate of any other kind pays this in the main game.
constexpr int kGoodChoiceCoins = 10;
constexpr float kGateSoundVolume = 0.3f;
// What a ring does to the key item she carries.
constexpr float kRingPoints = 5.0f;
// A collected part flies into her head over this long.
constexpr double kPartFlightSeconds = 0.25;
// The shield's reach and how many things it looks at in one frame.
constexpr float kShieldRadius = 3.0f;
// The cap holds for one overlap query, and the query is made again each frame the shield runs.
constexpr std::size_t kShieldColliders = 5;
// The bubble model is authored at 1/100: these are its shown sizes.
constexpr float kShieldHiddenScale = 0.0001f;
constexpr float kShieldShownScale = 0.01181825f;
constexpr double kShieldGrowSeconds = 0.25;

// Eases in and out over 0..1, so callers clamp first: 0.25 gives 0.15625, 0.5 gives 0.5, and 1
// gives exactly 1, which the flight loop relies on to end.
float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

// ------------------------------------------------------------ feedback --

bool LumiCharacterControllerWidget::CanIIndicateCollectionStatus() const {
  // False only in quillora mode with free or theme-based dressing. Gates and parts then play the
  // neutral sound in place of a verdict, and the coins tied to a good choice are not paid.
  const DressUpMode mode = TrackLevel::DressUpModeForChecks();
  return !(TrackLevel::Mode() == GameMode::quillora &&
           (mode == DressUpMode::freely_choose || mode == DressUpMode::theme_based));
}

void LumiCharacterControllerWidget::IndicateCollectionStatus(bool IS_GOOD, bool play_sound) {
  // A missing structure skips only the flash; the sound below still plays.
  if (CharacterStructureWidget* structure = characterStructureWidget.get()) {
    structure->FlashIndication(IS_GOOD ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
  }
  if (play_sound) {
    SoundsManager::Play(IS_GOOD ? &SoundsManager::positive_gate_sound : &SoundsManager::negative_gate_sound,
                        kGateSoundVolume);
  }
}

void LumiCharacterControllerWidget::ShowTextBubble(const std::string& text) {
  AssetsManager* assets = AssetsManager::MyAssets;
  Camera* camera = main_camera.get();
  if (!camera) camera = Camera::Main(world());
  if (!assets || !camera) {
    Log::Once(fmt::format("bubble-nowhere {}", gameObject().Path()),
              fmt::format("{}: no scene registry or camera for text bubbles; \"{}\" is not shown", gameObject().Path(),
                          text));
    return;
  }
  // The bubble is placed in screen space, so her raised world position is projected once, at the
  // moment of the call.
  assets->GenerateTextBubbleUI(text, camera->WorldToScreenPoint(transform().Position() + kBubbleRaise));
}

void LumiCharacterControllerWidget::AddCoins(int amount) {
  // The amount may be negative, as money gates that take coins come through here too. With no live
  // save nothing is counted.
  if (SaveData* save = TrackLevel::LiveSave()) save->IncrementCoinCount(amount);
}

void LumiCharacterControllerWidget::SetBodyPart(BodyPartWidget* body_part) {
  if (CharacterStructureWidget* structure = characterStructureWidget.get()) structure->SetBodyPart(body_part);
}

void LumiCharacterControllerWidget::BodyPartSelect(BodyPartType bodyPartType, BodyPartID bodyPartID) {
  if (CharacterStructureWidget* structure = characterStructureWidget.get()) {
    structure->BodyPartSelect(bodyPartType, bodyPartID);
  }
}

// ------------------------------------------------------------- records --

void LumiCharacterControllerWidget::Collect(const CollectionRecord& record) {
  // The record's kind alone picks the handler. Each handler takes the whole record and reads just
  // the parts that belong to its kind.
  switch (record.kind) {
    case CollectionKind::gate:
      GateCollected(record);
      break;
    case CollectionKind::body_parts:
      PartsItemWidgetCollected(record);
      break;
    case CollectionKind::mount_parts:
      MountPartsItemWidgetCollected(record);
      break;
    case CollectionKind::key_item_ring:
      KeyItemCollectableCollected(record);
      break;
  }
}

// --------------------------------------------------------------- gates --

void LumiCharacterControllerWidget::GateCollected(const GateWidget& gate) { GateCollected(gate.Record()); }

void LumiCharacterControllerWidget::GateCollected(const CollectionRecord& gate) {
  // The change reaches her body first and in every mode; the feedback and payment below depend on
  // the mode and don't hold it back.
  if (CharacterStructureWidget* structure = characterStructureWidget.get()) structure->GateCollected(gate.change);
  bool feedback = false;
  // Remembers whether a verdict was shown, because the main game pays the good-choice coins only
  // along with one.
  if (CanIIndicateCollectionStatus()) {
    IndicateCollectionStatus(gate.good, true);
    feedback = true;
  } else if (SoundSource* own = my_audio_source.get(); own && neutral_sound) {
    own->PlayOneShot(neutral_sound);
  }

  const bool money_gate = gate.change.gateType == GateType::MONEY;
  switch (TrackLevel::Mode()) {
    case GameMode::quillora: {
      if (!money_gate) {
        // A bad gate, or a good one in a level that shows no verdict, leaves the coins alone.
        // Money gates skip this test and settle below whether good or bad.
        if (gate.good && feedback) {
          ShowTextBubble("<color=green>+10 <SPRITE=0>");
          AddCoins(kGoodChoiceCoins);
        }
        break;
      }
      // Money gates pay what they apply, or take it: a multiply gate adds
      // it and a divide gate subtracts it, so the count is never multiplied.
      const GateProcess process = gate.change.gateProcess;
      const float applied = gate.change.amount;
      if (process == GateProcess::subtract || process == GateProcess::divide) {
        ShowTextBubble(fmt::format("<color=red>-{0} <SPRITE=0>", GateNumberText(applied)));
        // Truncation drops the fraction towards zero, so the same amount moves the count equally
        // both ways: 12.7 takes 12 here and would pay 12 in the branch below.
        AddCoins(int(std::trunc(-applied)));
      } else {
        ShowTextBubble(fmt::format("<color=green>+{0} <SPRITE=0>", GateNumberText(applied)));
        AddCoins(int(std::trunc(applied)));
      }
      break;
    }
    case GameMode::key_item:
      // A bad gate ends here with no bubble and no coins, though its change and its red flash have
      // already happened.
      if (!gate.good) break;
      if (!money_gate) {
        ShowTextBubble("<color=green>" + gate.number_text);
      } else {
        // Key-item levels pay a good money gate the amount it shows.
        ShowTextBubble(fmt::format("<color=green>+{0} <SPRITE=0>", GateNumberText(gate.shown_amount)));
        // Pays from the shown amount, not the applied one used in the main game, again without the
        // fraction: 7.9 pays 7.
        AddCoins(int(std::trunc(gate.shown_amount)));
      }
      break;
    // No bubble or coins in this mode; the body change and the verdict above are all a gate does.
    case GameMode::dress_your_pet:
      break;
  }
}

// ------------------------------------------------------------ pick-ups --

void LumiCharacterControllerWidget::PartsItemWidgetCollected(const CollectionRecord& item) {
  SoundSource* own = my_audio_source.get();
  // The verdict for parts is a sound, plus a bubble and coins when good. Unlike a gate, a part
  // does not flash the body.
  if (!CanIIndicateCollectionStatus()) {
    if (own && neutral_sound) own->PlayOneShot(neutral_sound);
  } else if (item.good) {
    if (own && positive_sound) own->PlayOneShot(positive_sound);
    ShowTextBubble("<color=green>+10 <SPRITE=0>");
    AddCoins(kGoodChoiceCoins);
  } else if (own && negative_sound) {
    own->PlayOneShot(negative_sound);
  }
  if (item.parts_item) {
    // The routine holds a Ref because the flight spans several frames and the pick-up may be gone
    // before it ends.
    StartRoutine(PartsItemWidgetCollectedRoutine(Ref<PartsItemWidget>(item.parts_item)));
  } else if (CharacterStructureWidget* wearer = characterStructureWidget.get()) {
    // Parts with no pick-up to fly go on at once.
    wearer->PartsItemWidgetCollected(item.body_parts);
  }
}

Routine LumiCharacterControllerWidget::PartsItemWidgetCollectedRoutine(Ref<PartsItemWidget> item) {
  if (!item) co_return;
  // This plain reference is used only before the first wait. Inside the loop the transform is
  // fetched through the item again, after the check that it still exists.
  Transform& flying = item->transform();
  const glm::vec3 start = flying.Position();
  const glm::vec3 start_scale = flying.local_scale();
  // Taken off its parent so that the parent's movement can't carry it during the flight.
  flying.SetParent(nullptr, true);
  CharacterStructureWidget* structure = characterStructureWidget.get();
  BodyStructureWidget* rig = structure ? structure->body.get() : nullptr;
  Ref<Transform> target = rig ? rig->head_scaler_bone.get() : nullptr;
  // Without a head bone the part flies to her own position instead.
  if (!target) target = &transform();
  // Measured once at the start and used to scale the arc's height, so far parts rise higher. The
  // floor of 1 keeps an arc for close ones: a part 0.4 away is treated as 1 away, one 3 away gets
  // three times the curve's offset.
  const float distance = std::max(glm::length(start - target->Position()), 1.0f);
  const double began = world().time().GameClock();
  for (;;) {
    // Checked after every wait, as the item can be destroyed between frames; the parts are then
    // not put on.
    if (!item) co_return;
    // The target is read again each frame because she keeps running during the flight. If the bone
    // goes away midway, the flight ends at her own position.
    const Transform* aim = target.get();
    const glm::vec3 end = aim ? aim->Position() : transform().Position();
    const float t = std::clamp(float((world().time().GameClock() - began) / kPartFlightSeconds), 0.0f, 1.0f);
    const float s = Smoothstep(t);
    // The end point moves, so the position is worked out afresh from the fixed start, not added to
    // the last one. At 0.125 s both t and s are 0.5, which puts the part halfway to where her head
    // is now, before the arc is added.
    glm::vec3 p = start + (end - start) * s;
    p.y += parts_item_movement_offset_curve.Evaluate(s) * distance;
    item->transform().SetPosition(p);
    item->transform().SetLocalScale(start_scale + (glm::vec3(1.0f) - start_scale) * s);
    // Tested after the pose is set, so the last pass leaves the part on the target at scale 1.
    if (s >= 1.0f) break;
    co_await NextFrame();
  }
  // The item is only switched off, not destroyed, so its models can still be read for the wearer
  // below.
  const glm::vec3 arrived = item->transform().Position();
  item->gameObject().SetActive(false);
  VFXManager::Play(&VFXManager::sharp_explosion_effect, arrived);
  // Looked up again because the structure found before the flight may no longer be there.
  if (CharacterStructureWidget* wearer = characterStructureWidget.get()) {
    wearer->PartsItemWidgetCollected(item->Models());
  }
}

void LumiCharacterControllerWidget::MountPartsItemWidgetCollected(const CollectionRecord& item) {
  CharacterStructureWidget* structure = characterStructureWidget.get();
  // Mount parts need a mount in use; without one the pick-up has no effect and gives no feedback.
  if (MountWidget* mount = structure ? structure->active_mount() : nullptr) {
    mount->MountPartsItemWidgetCollected(item.mount_parts);
  }
}

void LumiCharacterControllerWidget::KeyItemCollectableCollected(const CollectionRecord& ring) {
  CharacterStructureWidget* structure = characterStructureWidget.get();
  // With no key item in hand a ring does nothing, not even a sound or a flash.
  if (!structure || !structure->active_key_item()) return;
  if (ring.good) {
    ShowTextBubble("<color=green>+1");
    // The ring object is optional in the record; without it only its own sound is left out.
    if (ring.ring) ring.ring->PlayGoodCollectSound();
    IncrementKeyItem(kRingPoints);
    IndicateCollectionStatus(true, true);
  } else {
    if (ring.ring) ring.ring->PlayBadCollectSound();
    IncrementKeyItem(-kRingPoints);
    // The gate sound is turned off here, so a bad ring is heard through its own sound alone, while
    // a good one plays both.
    IndicateCollectionStatus(false, false);
  }
}

void LumiCharacterControllerWidget::IncrementKeyItem(float amt) {
  CharacterStructureWidget* structure = characterStructureWidget.get();
  // Takes negative amounts too, which is how a bad ring lowers the key item.
  if (KeyItemWidget* key_item = structure ? structure->active_key_item() : nullptr) key_item->Increment(amt);
}

// -------------------------------------------------------------- shield --

void LumiCharacterControllerWidget::ActivateShield(bool activate) {
  if (activate) {
    // Already on: the one check keeps running and the bubble stays.
    if (shield_is_active && shield_check_routine_.IsRunning()) return;
    // Growing and shrinking share one handle. Stopping the old one first keeps two routines from
    // writing the bubble's scale in the same frame.
    show_shield_routine_.Stop();
    show_shield_routine_ = StartRoutine(ShowShieldRoutine(true));
    shield_check_routine_.Stop();
    shield_check_routine_ = StartRoutine(ShieldCheckRoutine());
    shield_is_active = true;
    return;
  }
  // The check stops at once, so the protection ends here and not when the bubble has finished
  // shrinking.
  shield_check_routine_.Stop();
  show_shield_routine_.Stop();
  show_shield_routine_ = StartRoutine(ShowShieldRoutine(false));
  shield_is_active = false;
}

Routine LumiCharacterControllerWidget::ShowShieldRoutine(bool activate) {
  Renderer* bubble = shield_renderer.get();
  if (!bubble) co_return;
  bubble->gameObject().SetActive(true);
  bubble->sorting_order = 1;
  Ref<Transform> shield = &bubble->transform();
  // Growing starts from the hidden size, shrinking from whatever size the bubble has now, so
  // switching off midway causes no jump. Halfway through growing the scale is about 0.00596, and
  // it shrinks from there over the full 0.25 s.
  const glm::vec3 from = activate ? glm::vec3(kShieldHiddenScale) : shield->local_scale();
  const glm::vec3 to = glm::vec3(activate ? kShieldShownScale : kShieldHiddenScale);
  const double began = world().time().GameClock();
  for (;;) {
    // The renderer's object may have gone during the wait, so the reference is tested before each
    // write.
    if (!shield) co_return;
    const float t = std::clamp(float((world().time().GameClock() - began) / kShieldGrowSeconds), 0.0f, 1.0f);
    shield->SetLocalScale(from + (to - from) * Smoothstep(t));
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  // Hidden only once the shrink is complete; a new activation stops this routine first, so it
  // can't switch off a bubble that is growing again.
  if (!activate && shield) shield->gameObject().SetActive(false);
}

Routine LumiCharacterControllerWidget::ShieldCheckRoutine() {
  // The loop has no end of its own; ActivateShield(false) stops it through its handle.
  for (;;) {
    PerformShieldTask();
    co_await NextFrame();
  }
}

void LumiCharacterControllerWidget::ActivateTemporaryShieldBuff(float duration) {
  // The handle isn't kept, so the buff runs out by its own clock and switching the shield off does
  // not end it. It shows no bubble and leaves shield_is_active as it was. Overlapping buffs each
  // run to their own end.
  StartRoutine(TemporaryShieldBuffRoutine(duration));
}

Routine LumiCharacterControllerWidget::TemporaryShieldBuffRoutine(float duration) {
  // The end is fixed on the game clock at the start. Because the loop compares with <=, a duration
  // of 0 still gets a check in the first frame, while a negative one gets none.
  const double until = world().time().GameClock() + duration;
  while (world().time().GameClock() <= until) {
    PerformShieldTask();
    co_await NextFrame();
  }
}

void LumiCharacterControllerWidget::PerformShieldTask() {
  // The list is a member reused by every check, so it is emptied to keep last frame's colliders
  // out of this one.
  DETECTED_COLLIDERS.clear();
  world().physics().OverlapSphere(transform().Position(), kShieldRadius, shield_check_layermask, DETECTED_COLLIDERS,
                                  true, kShieldColliders);
  for (Collider* collider : DETECTED_COLLIDERS) {
    // Track objects carry no physics body of their own: what can be chosen
    // is the detection info on the collider's object or above it.
    const IDetectionInfo* detection_info = collider->gameObject().GetComponentInParent<IDetectionInfo>();
    // Good choices stay collectable; only bad ones go on to be blocked.
    if (!detection_info || detection_info->IsGood()) continue;
    const ChoiceMetaDataWidget* choice = detection_info->GetChoiceMetaDataWidget();
    // Objects without choice data, and choices meant for bots, are left as they are.
    if (!choice || choice->is_bot_choice) continue;
    // Only the collider goes off, so the object stays in view but can't be run into. Nothing here
    // turns it on again, so a choice blocked once stays blocked after the shield ends.
    collider->SetEnabled(false);
  }
}

// ------------------------------------------------------------- dancing --

int LumiCharacterControllerWidget::GetDanceAnimInt(ItemID itemID) {
  // The six dances map to 1 to 6 and every other item to 0, so a caller can read 0 as no dance.
  Log::Info("GetDanceAnimInt {0}", EnumText(itemID));
  switch (itemID) {
    case ItemID::chicken_dance:
      return 1;
    case ItemID::gangnam_dance:
      return 2;
    case ItemID::snake_dance:
      return 3;
    case ItemID::zombie_dance:
      return 4;
    case ItemID::robot_dance:
      return 5;
    case ItemID::twist_dance:
      return 6;
    default:
      return 0;
  }
}

}  // namespace lumi
