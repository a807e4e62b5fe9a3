/*
 * Turns a key item's score into the shape of the character who carries it. The base item changes
 * and eases the score; the items here read it every frame and write it to her body, so an item
 * without an owner mostly has nothing to shape. Ears and hands follow the eased, displayed score,
 * while legs, neck and torso follow the total score at once. Legs and neck set distances in the
 * owner's proportions and then call PlaceBones, whereas the others set scales in LateTick.
 */
#include "keyitems/body_key_items.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/common.hpp>

#include "character/body_scale.h"
#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RollingEggKeyItemWidget)
LUMI_REGISTER_COMPONENT(EarsKeyItemWidget)
LUMI_REGISTER_COMPONENT(LongLegsKeyItemWidget)
LUMI_REGISTER_COMPONENT(NeckKeyItemWidget)
LUMI_REGISTER_COMPONENT(LargeHandsKeyItemWidget)
LUMI_REGISTER_COMPONENT(StrongBodyKeyItemWidget)

// ------------------------------------------------------------------ ears --

void EarsKeyItemWidget::SetUp() {
  // Left empty, the ears are the owner's own head's.
  if (ears_scalers.empty()) {
    // The ears are borrowed here and not looked for again in LateTick, so SetOwner has to come
    // before the SetUp that OnFirstFrame runs. Holder and renderers are taken only together with
    // the scalers, and only where none were authored.
    CharacterStructureWidget* owner = OwnerOrSayOnce("grow her ears");
    if (HeadWidget* head = owner ? owner->OwnHead() : nullptr) {
      ears_scalers = head->ears_scaler_bone;
      if (!ears_holder) ears_holder = head->ears_holder;
      if (ears_renderers.empty()) {
        for (const Ref<Transform>& ear : ears_scalers) {
          if (Renderer* r = ear ? ear->gameObject().GetComponent<Renderer>() : nullptr) ears_renderers.push_back(r);
        }
      }
    }
  }
  // Has to follow the borrowing above, which may have just filled the list, and come before the
  // material is taken from this renderer.
  if (!display_renderer && !ears_renderers.empty()) display_renderer = ears_renderers.front();
  if (Renderer* renderer = display_renderer.get()) material_instance = renderer->OwnMaterial(0);
  // The ears flash as one: every ear wears the same copy, untinted.
  if (material_instance) {
    for (const Ref<Renderer>& ear : ears_renderers) {
      if (Renderer* r = ear.get()) r->SetMaterials({material_instance});
    }
    // Strength 0 hides the overlay but keeps its colour, so the first flash blends from that
    // colour.
    SetOverlay(material_instance->GetColor("_OverlayColor"), 0.0f);
  }
  if (GameObject* holder = ears_holder.get()) holder->SetActive(true);
}

void EarsKeyItemWidget::LateTick() {
  Transform* small = min_ref_point.get();
  Transform* big = max_ref_point.get();
  if (!small || !big) return;
  // With reference scales 1 and 3 and a displayed share of 0.5, each ear gets 2. The reference
  // poses' positions are not used.
  const glm::vec3 scale = glm::mix(small->local_scale(), big->local_scale(), DisplayedShare());
  std::size_t scaled = 0;
  for (const Ref<Transform>& ear : ears_scalers) {
    if (Transform* t = ear.get()) {
      SetFlooredLocalScale(*t, scale);
      ++scaled;
    }
  }
  // Null entries are skipped, not fatal: with one valid scaler that ear still grows, and the
  // message is logged once for this object's path.
  if (scaled < 2) {
    Log::Once(fmt::format("key-item-ears:{}", gameObject().Path()),
              fmt::format("{}: {} of the two ear scalers are there; only those grow", gameObject().Path(), scaled));
  }
}

// ------------------------------------------------------------------ legs --

float LongLegsKeyItemWidget::LimitedLength(float wanted, float rest, float maximum) {
  // A rig whose rest length is already beyond the maximum keeps it.
  return std::clamp(wanted, rest, std::max(rest, maximum));
}

void LongLegsKeyItemWidget::Tick() {
  CharacterStructureWidget* owner = OwnerOrSayOnce("lengthen her legs");
  if (!owner) return;
  CharacterProportions& body = owner->proportions();
  // Both lengths aim at the same distance, each held at its own rest length. With MAX_DISTANCE 1,
  // a rest of 0.4 and a share of 0.3, the wanted 0.3 becomes 0.4; growth shows only once the share
  // passes 0.4.
  const float d = MAX_DISTANCE * ScoreShare();
  body.leg_distance = LimitedLength(d, body.default_leg_distance, MAX_DISTANCE);
  body.shin_distance = LimitedLength(d, body.default_shin_distance, MAX_DISTANCE);
  // Called after both distances are written, so one placement uses the new thigh and shin
  // together.
  owner->PlaceBones();
}

// ------------------------------------------------------------------ neck --

void NeckKeyItemWidget::Tick() {
  CharacterStructureWidget* owner = OwnerOrSayOnce("lengthen her neck");
  if (!owner) return;
  // Every character's neck starts from the Lumi's rest length, so the
  // rival's neck and hers grow alike; with no Lumi, the owner's own.
  float rest = owner->proportions().default_neck_distance;
  // The Lumi is looked up anew every frame, so the rest length falls back to the owner's whenever
  // she or her structure is absent.
  const LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  if (const CharacterStructureWidget* her = lumi ? lumi->characterStructureWidget.get() : nullptr) {
    rest = her->proportions().default_neck_distance;
  }
  const float d = MAX_NECK_DISTANCE * ScoreShare();
  owner->proportions().neck_distance = LongLegsKeyItemWidget::LimitedLength(d, rest, MAX_NECK_DISTANCE);
  owner->PlaceBones();
}

// ----------------------------------------------------------------- hands --

void LargeHandsKeyItemWidget::LateTick() {
  CharacterStructureWidget* owner = OwnerOrSayOnce("grow her hands");
  if (!owner || !owner->body) return;
  // With the default scales 1 and 10, a displayed share of 0.5 gives 1 + 9 × 0.5 = 5.5.
  const float s = min_scale + (max_scale - min_scale) * DisplayedShare();
  for (const Ref<Transform>& hand : owner->body->hands_scaler_bone) {
    if (Transform* t = hand.get()) SetFlooredLocalScale(*t, glm::vec3(s));
  }
}

// ------------------------------------------------------------ strong body --

void StrongBodyKeyItemWidget::LateTick() {
  CharacterStructureWidget* owner = OwnerOrSayOnce("make her strong");
  if (!owner) return;
  const float q = ScoreShare();
  // Torso and camera get the same share, so they progress together; the limit of 1 lets the camera
  // target go all the way to the pull-back shot.
  owner->ScaleTorsoByProgress(q, min_scale, strong_scale_multiplier_max, false);
  pull_back_.Step(owner, q, 1.0f, world().time().FrameTime());
}

}  // namespace lumi
