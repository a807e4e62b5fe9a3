/*
 * Dresses one character and changes its look afterwards, keeping a working build that records what
 * it wears. SetUp has to come first: it stores the catalogue, prepares the rig, measures the rest
 * lengths and then runs DressUp, which calls the slot setters in a fixed order and switches the
 * per-frame work on. Gates and part pick-ups arrive later through GateCollected and
 * PartsItemWidgetCollected and end in the same setters or in the proportions. Outfit, hair, skirt
 * and cover-up are tied together: a cover-up remembers the clean ids, and washing it off puts
 * those back on through the ordinary setters.
 */
#include "character/character_structure_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "character/attach_at_rest.h"
#include "character/body_scale.h"
#include "persistence/save_data_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CharacterStructureWidget)

SimpleCallback CharacterStructureWidget::REFRESH_VISUAL_CALLBACK;

namespace {

// How long a collapsed torso, tail or leg takes to grow back in.
constexpr float kScaleSeconds = 0.25f;


// Tells SetBodyOutfit which ids are the cover-up itself, so they pass while any other outfit
// chosen under a cover-up first washes it off.
bool IsCoverUp(BodyPartID id) { return id == BodyPartID::mud_coverup || id == BodyPartID::goo_coverup; }

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// ============================================================ lifecycle ==

void CharacterStructureWidget::Operations(OperationTable<CharacterStructureWidget>& ops) {
  ops.Add("SetDance", &CharacterStructureWidget::SetDance);
  ops.Add("SetAnimation",
          static_cast<void (CharacterStructureWidget::*)(const std::string&)>(&CharacterStructureWidget::SetAnimation));
  ops.Add("SetMoveBlendSpeed", &CharacterStructureWidget::SetMoveBlendSpeed);
  ops.Add("ActivateDeathMode", &CharacterStructureWidget::ActivateDeathMode);
  ops.Add("AddExtraPerformancePercentage", &CharacterStructureWidget::AddExtraPerformancePercentage);
  ops.Add("UnMount", &CharacterStructureWidget::UnMount);
  ops.Add("RefreshVisual", &CharacterStructureWidget::RefreshVisual);
}

// Reports list entries whose reference is empty, by list name and zero-based index: an empty third
// mount gives "mounts" entry 2.
void CharacterStructureWidget::CheckContent(std::vector<std::string>& problems) const {
  auto check_ids = [&](const auto& list, const char* name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) problems.push_back(fmt::format("\"{}\" entry {} names nothing", name, i));
    }
  };
  check_ids(mounts, "mounts");
  check_ids(wings, "wings");
  check_ids(smells, "smells");
  check_ids(bodyhairs, "bodyhairs");
  // OwnHead falls back on the default head, and SetUp makes it the active one. A missing body is
  // not reported here, since Fields already marks it as required.
  if (body && !body->default_head) problems.push_back("the body has no \"default_head\"");
}

void CharacterStructureWidget::OnCreate() {
  // The setters and the build accessors dereference working_ without a check, so it has to exist
  // before anything is dressed.
  working_ = std::make_shared<CharacterStructureBuildData_SO>();
  // Nothing runs every frame until the character is dressed.
  SetEnabled(false);
}

void CharacterStructureWidget::OnEnable() {
  // Before SetUp there is no dressed rig to refresh.
  if (set_up_) RefreshVisual();
}

void CharacterStructureWidget::LateTick() {
  // Being unseen stops only the bone placement; PhysicsStep goes on placing the collider.
  if (!unseen_) proportions_.PlaceBones();
}

void CharacterStructureWidget::SetUnseen(bool unseen) {
  // The flag is kept even without a rig or an animator, because LateTick reads it on its own.
  unseen_ = unseen;
  BodyStructureWidget* rig = body.get();
  if (Animator* animator = rig ? rig->my_animator.get() : nullptr) animator->SetUnseen(unseen);
}

void CharacterStructureWidget::PhysicsStep() { proportions_.PlaceCollider(); }

void CharacterStructureWidget::OnDestroy() {
  // The subscribed callback holds a bare `this`, so it must not outlive the component. Zero means
  // there is no subscription.
  if (refresh_subscription_) REFRESH_VISUAL_CALLBACK.Remove(refresh_subscription_);
  refresh_subscription_ = 0;
}

// ============================================================= dressing ==

void CharacterStructureWidget::SetUp(std::shared_ptr<CharacterStructureBuildData_SO> build_data,
                                     std::shared_ptr<BodyPartsDatabase_SO> bodyPartsDatabase_SO) {
  // The catalogue goes in first, because DressUp looks its models up there through FindModel.
  my_bodyPartsDatabase_SO.Reset(std::move(bodyPartsDatabase_SO));
  if (!my_bodyPartsDatabase_SO)
    Log::Info("{}: set up without a body parts catalogue; no part will be found", gameObject().Path());
  if (BodyStructureWidget* rig = body.get()) {
    rig->SetUp();
    // From here OwnHead answers with the active head; DressUp relies on it to hide or tint the
    // right one.
    active_head_widget_ = rig->default_head.get();
  }
  // The rest lengths come from the rig's rest pose, once: a second set-up
  // (the continue flow dressing her again) must not take a stretched neck
  // for the rest.
  if (!set_up_) proportions_.MeasureRestLengths();
  // Set before DressUp, which enables the component: OnEnable refreshes only a character that is
  // already set up.
  set_up_ = true;
  if (build_data) {
    DressUp(*build_data, true, true);
  } else {
    Log::Info("{}: set up without a build; dressed in nothing", gameObject().Path());
    DressUp(CharacterStructureBuildData_SO(), true, true);
  }
  // Subscribes on the first set-up only; a second one would otherwise make each raise of the
  // callback refresh this character twice.
  if (!refresh_subscription_) refresh_subscription_ = REFRESH_VISUAL_CALLBACK.Add([this] { RefreshVisual(); });
  RefreshVisual();
}

void CharacterStructureWidget::DressUp(const CharacterStructureBuildData_SO& build, bool apply_key_item,
                                       bool apply_mount) {
  // Starting from an empty record also clears the cover-up id, so SetBodyOutfit below dresses
  // directly instead of treating the new outfit as one chosen under mud.
  working_ = std::make_shared<CharacterStructureBuildData_SO>();
  BodyStructureWidget* rig = body.get();

  working_->torso_id = build.torso_id;
  // Collapses the torso at once. For a bot, SetTorso further down replaces `none` with the normal
  // torso, finds the bone collapsed and grows it back.
  if (build.torso_id == BodyPartID::none && rig && rig->spine_1_scaler_bone) {
    SetFlooredLocalScale(*rig->spine_1_scaler_bone, glm::vec3(0.0f));
  }

  if (HeadWidget* head = OwnHead()) head->SetUp();
  working_->head_id = build.head_id;
  // A build without a head hides the head object and also collapses its bone; ReshowHead undoes
  // both.
  if (build.head_id == BodyPartID::none) {
    if (HeadWidget* head = OwnHead()) head->gameObject().SetActive(false);
    if (rig && rig->head_scaler_bone) SetFlooredLocalScale(*rig->head_scaler_bone, glm::vec3(0.0f));
  }

  if (build.hair_id != BodyPartID::none) SetBodyPart(BodyPartType::hair, build.hair_id);
  if (build.hat_id != BodyPartID::none) SetBodyPart(BodyPartType::hat, build.hat_id);

  SetWings(build.wings_id);
  SetTorso(build.torso_id);
  // The outfit goes before the skirt because it may bring skirts of its own, which go on through
  // SetBodyPart as well. A skirt the build names is then put on after them.
  SetBodyOutfit(build.outfit);
  SetBodyPart(BodyPartType::skirt, build.skirt_id);

  // Naming a mount or a key item is not enough: both the caller's argument and the build's own
  // flag must allow it.
  if (apply_mount && build.ACTIVATE_MOUNT) SetMount(build.mount);
  if (apply_key_item && build.ACTIVATE_KEYITEM) SetKeyItem(build.key_item_id);

  SetLowerBody(build.lowerbody_id);
  // Has to follow the outfit, which replaces the body's skin material. The tint SetBodyOutfit
  // applied came from the fresh record, where the colour was still `none`.
  SetSkinColor(build.skin_standardColor_id);
  SetHelmet(build.helmet_id);
  SetTail(build.tail_id);
  SetGlasses(build.glasses);
  SetCape(build.cape_id);
  SetGloves(build.gloves_id);
  SetShoes(build.shoes_id);
  SetSmell(build.smell_id);

  // Applied in list order after the slots, so SetTorso and SetLowerBody have already started from
  // the multipliers as they were before these changes.
  for (const BodyModificationData& m : build.bodyModificationDatas) {
    ApplyBodyModification(m.gateType, m.gateProcess, m.amount);
  }
  SetEnabled(true);
}

void CharacterStructureWidget::RefreshVisual() {
  if (BodyStructureWidget* rig = body.get()) rig->RefreshVisual();
}

void CharacterStructureWidget::ApplyCharacterSaveData(const CharacterSaveData* characterSaveData) {
  if (BodyStructureWidget* rig = body.get()) rig->ApplyCharacterSaveData(characterSaveData);
}

// ========================================================= part helpers ==

HeadWidget* CharacterStructureWidget::OwnHead() const {
  if (HeadWidget* head = active_head_widget_.get()) return head;
  BodyStructureWidget* rig = body.get();
  return rig ? rig->default_head.get() : nullptr;
}

// Returns null both without a catalogue and when it lacks the part. The result is the shared
// model; parts that go into the scene are made from it with CopyOf.
BodyPartWidget* CharacterStructureWidget::FindModel(BodyPartType type, BodyPartID id) const {
  BodyPartsDatabase_SO* catalogue = my_bodyPartsDatabase_SO.get();
  return catalogue ? catalogue->GetBodyPart(world().content(), type, id) : nullptr;
}

BodyPartWidget* CharacterStructureWidget::CopyOf(const BodyPartWidget& model, Transform* parent) {
  GameObject* copy = world().Instantiate(model.gameObject(), parent);
  return copy ? copy->GetComponent<BodyPartWidget>() : nullptr;
}

// Cloning gives this character a material of its own, so changes to it do not reach others using
// the same asset. An empty asset gives null.
std::shared_ptr<Material> CharacterStructureWidget::FreshCopy(const Asset<Material>& material) const {
  return material ? CloneAsset(*material) : nullptr;
}

void CharacterStructureWidget::ReshowHead() {
  HeadWidget* head = OwnHead();
  if (!head) return;
  head->gameObject().SetActive(true);
  active_head_widget_ = head;
  // Records the id of the head really shown, whatever head was asked for.
  working_->head_id = head->bodyPartID;
  // The head comes back at the size the head gates gave it.
  BodyStructureWidget* rig = body.get();
  // Undoes the collapse from DressUp in one step, without growing: with a head multiplier of 1.5
  // the bone goes straight to 1.5 on each axis.
  if (rig && rig->head_scaler_bone) SetFlooredLocalScale(*rig->head_scaler_bone, glm::vec3(proportions_.head_multiplier));
}

// ========================================================= own setters ==

void CharacterStructureWidget::SetTorso(BodyPartID id) {
  // A bot keeps the normal torso whatever is asked, `none` included.
  if (IS_BOT) id = BodyPartID::normal_female_torso;
  BodyStructureWidget* rig = body.get();
  Transform* torso = rig ? rig->spine_1_scaler_bone.get() : nullptr;
  if (id == BodyPartID::none) {
    if (torso) SetFlooredLocalScale(*torso, glm::vec3(0.0f));
    working_->torso_id = BodyPartID::none;
    return;
  }
  // Other ids are ignored before anything changes, so the torso and its record stay as they were.
  if (id != BodyPartID::normal_female_torso && id != BodyPartID::strong_male_torso) return;
  // A torso chosen after a build without one shows again.
  if (torso && IsCollapsedScale(torso->local_scale().x)) proportions_.ScaleTo(*torso, glm::vec3(1.0f), kScaleSeconds);
  // The strong torso is full progress, 1, and the normal one is 0; both use the same scaling.
  ScaleTorsoByProgress(id == BodyPartID::strong_male_torso ? 1.0f : 0.0f, 1.0f, 1.0f, true);
  working_->torso_id = id;
}

void CharacterStructureWidget::SetLowerBody(BodyPartID id) {
  // The slot is dereferenced unchecked, so SlotKinds must keep a description for the lower body.
  // The same holds for the outfit slot below.
  const SlotKind& slot = *FindSlot(BodyPartType::lower_body);
  PutAwayWorn(slot);
  BodyStructureWidget* rig = body.get();
  working_->lowerbody_id = id;
  // Tails are ready-made on the rig rather than copied from the catalogue. A character without the
  // chosen one gets null here, yet its legs still collapse and the id is still recorded.
  LowerBodyWidget* tail = id == BodyPartID::mermaid_tail_legs  ? mermaid_tail.get()
                          : id == BodyPartID::medusa_tail_legs ? medusa_tail.get()
                                                               : nullptr;
  if (id == BodyPartID::mermaid_tail_legs || id == BodyPartID::medusa_tail_legs) {
    if (rig) {
      for (const auto& leg : rig->legs_scaler_bone) {
        if (leg) SetFlooredLocalScale(*leg, glm::vec3(0.0f));
      }
    }
    SetWorn(slot, tail);
    if (tail) {
      // Collapsed before it is shown, so the tail never appears at full size ahead of its growth.
      SetFlooredLocalScale(tail->transform(), glm::vec3(0.0f));
      tail->SetUp(this);
      tail->gameObject().SetActive(true);
      proportions_.ScaleTo(tail->transform(), glm::vec3(1.0f), kScaleSeconds);
    }
    return;
  }
  // Ordinary legs belong to the rig itself, so the slot holds no part for them.
  SetWorn(slot, nullptr);
  // Legs chosen after a tail grow back to the legs' size.
  if (rig && (id == BodyPartID::normal_female_legs || id == BodyPartID::strong_male_legs)) {
    for (const auto& leg : rig->legs_scaler_bone) {
      // Only collapsed legs are touched; legs already standing keep their scale. With a legs
      // multiplier of 1.3 they grow from nothing to 1.3.
      if (leg && IsCollapsedScale(leg->local_scale().x)) proportions_.ScaleTo(*leg, glm::vec3(proportions_.legs_multiplier), kScaleSeconds);
    }
  }
}

void CharacterStructureWidget::SetBodyOutfit(BodyPartID outfit_id) {
  if (!IsCoverUp(outfit_id) && working_->coverup_id != BodyPartID::none) {
    // Under a cover-up the new outfit is what shows once it is washed off.
    clean_outfit_ = outfit_id;
    // This comes back into SetBodyOutfit with the outfit just stored. ApplyCoverUp has cleared the
    // cover-up id by then, so the second pass skips this branch and the recursion ends.
    ApplyCoverUp(BodyPartID::none);
    return;
  }
  const SlotKind& slot = *FindSlot(BodyPartType::outfit);
  // Skirts that came with the old outfit are hidden, or they would go on showing with the new one.
  if (Worn(BodyPartType::outfit)) {
    for (const auto& extra : instantiated_extra_parts_) {
      if (extra && extra->bodyPartType == BodyPartType::skirt) extra->gameObject().SetActive(false);
    }
  }
  instantiated_extra_parts_.clear();

  // The cast gives null for a missing model and for one that is not an outfit, so both take the
  // same way out.
  auto* outfit = dynamic_cast<OutfitWidget*>(FindModel(BodyPartType::outfit, outfit_id));
  if (!outfit) {
    SetWorn(slot, nullptr);
    Log::Info("{} NO PART FOUND!!!!!", EnumText(outfit_id));
    return;
  }
  // The slot points at the catalogue's model itself. An outfit shows through the materials copied
  // onto the body, not through an object of its own.
  SetWorn(slot, outfit);
  if (BodyStructureWidget* rig = body.get()) {
    rig->SetBodyOutfitMaterial(FreshCopy(outfit->body_outfit_material));
    BodyPartsDatabase_SO* catalogue = my_bodyPartsDatabase_SO.get();
    // The outfit's own skin material wins, then the catalogue's blank skin; without a catalogue
    // the rig is handed null.
    rig->SetBodySkinMaterial(outfit->skin_material ? FreshCopy(outfit->skin_material)
                             : catalogue           ? FreshCopy(catalogue->blank_skin_material)
                                                   : nullptr);
  }
  Log::Info("temp_outfit_widget.use_extra_parts:{}", TrueFalse(outfit->use_extra_parts));
  if (outfit->use_extra_parts) {
    for (const TemplateRef& extra : outfit->extra_parts) {
      GameObject* model = world().content().Prototype(extra.name);
      BodyPartWidget* part_model = model ? model->GetComponent<BodyPartWidget>() : nullptr;
      // Only skirts are taken from an outfit's extra parts; other kinds, and names without a
      // model, are skipped.
      if (!part_model || part_model->bodyPartType != BodyPartType::skirt) continue;
      BodyPartWidget* copy = CopyOf(*part_model, &transform());
      if (!copy) continue;
      // Remembered so that the next outfit change can find the skirt and hide it.
      instantiated_extra_parts_.emplace_back(copy);
      SetBodyPart(copy);
    }
  }
  working_->outfit = outfit_id;
  // The body has just been given a different skin material, so the recorded colour has to be put
  // on it again.
  SetSkinColor(working_->skin_standardColor_id);
}

// Puts a cover-up on, or with `none` restores the clean look. The restore uses the clean ids
// whether or not a cover-up was worn, so the callers here first check that one is.
void CharacterStructureWidget::ApplyCoverUp(BodyPartID bodyPartID) {
  // Must be written before SetBodyOutfit is called: with `none` it keeps that method from coming
  // back here.
  working_->coverup_id = bodyPartID;
  if (bodyPartID == BodyPartID::none) {
    SetBodyOutfit(clean_outfit_);
    SetHair(clean_hair_);
    SetBodyPart(BodyPartType::skirt, clean_skirt_);
    BACKUP_body_parts_.reset();
    return;
  }
  // Only the first cover-up records the clean look. With goo on top of mud, the working outfit may
  // already be the mud, and recording it again would lose the real one.
  if (!BACKUP_body_parts_) {
    BACKUP_body_parts_ = working_->GetBodyPartsCheckList();
    clean_outfit_ = working_->outfit;
    clean_skirt_ = working_->skirt_id;
    clean_hair_ = working_->hair_id;
  }
  SetBodyOutfit(bodyPartID);
  std::shared_ptr<Material> mud = mud_material.shared();
  auto paint = [&](Renderer* r) {
    if (!r || !mud) return;
    // Overwrites every material slot and keeps none of the old materials; washing off puts hair
    // and skirt on again by id instead.
    for (int slot = 0; slot < r->material_count(); ++slot) r->SetSharedMaterial(slot, mud);
  };
  if (SkirtWidget* skirt = active_skirt_widget()) {
    for (const auto& r : skirt->renderers) paint(r.get());
  }
  if (HairWidget* hair = active_hair_widget()) {
    for (const auto& r : hair->hair_renderers) paint(r.get());
  }
}

void CharacterStructureWidget::SetSkinColor(StandardColor color) {
  Log::Info("CharacterStructure SetSkinColor {}", EnumText(color));
  // A bot accepts only `none` and light brown. Other colours leave both its look and its record
  // unchanged.
  if (IS_BOT && color != StandardColor::none && color != StandardColor::light_brown) {
    Log::Info("SetSkinColor IGNORED BY BOT {}", EnumText(color));
    return;
  }
  working_->skin_standardColor_id = color;
  Color tint = Color::White();
  // Light brown is the untinted skin, so it stays white and needs no table. Every other value,
  // `none` included, is looked up.
  if (color != StandardColor::light_brown) {
    if (StandardColorData_SO* table = standardColorData_SO.get()) {
      tint = table->GetColor(color);
    } else {
      Log::Once(fmt::format("character-colors:{}", InstanceId()),
                fmt::format("{}: no colour table; the skin stays untinted", gameObject().Path()));
    }
  }
  // The Color overload only paints; the record was written above. Calling that overload directly
  // leaves the working build's skin colour as it was.
  SetSkinColor(tint);
}

void CharacterStructureWidget::SetSkinColor(const Color& color) {
  if (BodyStructureWidget* rig = body.get()) rig->SetSkinColor(color);
  if (HeadWidget* head = OwnHead()) head->SetSkinColor(color);
}

// ================================================== mounts and key items ==

void CharacterStructureWidget::SetKeyItem(KeyItemID key_item) {
  KeyItemWidget* previous = active_key_item_.get();
  if (key_item == KeyItemID::none) {
    // active_key_item_ still points at the hidden item, which is why active_key_item() tests
    // visibility as well.
    if (previous) previous->gameObject().SetActive(false);
    return;
  }
  KeyItemWidget* item = GetKeyItemReference(key_item);
  if (!item) {
    Log::Once(fmt::format("key-item-slot:{}:{}", gameObject().name(), EnumText(key_item)),
              fmt::format("SetKeyItem {}: {} has no such key item among its key_items; none is handed out",
                          EnumText(key_item), gameObject().name()));
    // A failed request changes nothing: the item already in hand stays there.
    return;
  }
  // Asking again for the item already held does not switch it off and on.
  if (previous && previous != item) previous->gameObject().SetActive(false);
  // The owner is set before the item is activated, so it already knows its character when it
  // wakes.
  item->SetOwner(this);
  item->gameObject().SetActive(true);
  active_key_item_ = item;
  working_->key_item_id = key_item;
}

KeyItemWidget* CharacterStructureWidget::GetKeyItemReference(KeyItemID key_item) const {
  for (const auto& item : key_items) {
    // The first match wins, and empty entries are skipped.
    if (item && item->keyItemID == key_item) return item.get();
  }
  return nullptr;
}

KeyItemWidget* CharacterStructureWidget::active_key_item() const {
  KeyItemWidget* item = active_key_item_.get();
  // Tests the whole hierarchy, so an item under a hidden parent counts as not carried.
  return item && item->gameObject().active_in_hierarchy() ? item : nullptr;
}

// ===================================================== gates, pick-ups ==

void CharacterStructureWidget::GateCollected(const GateChangeData& gate) {
  Log::Write("GateCollected");
  switch (gate.gateType) {
    case GateType::mount:
      SetMount(gate.mountID);
      break;
    case GateType::MOUNT_PART_SELECT:
      // Mount part and mount colour gates do nothing to a character that has no active mount.
      if (MountWidget* mount = mounts_.active_mount()) mount->SetMountPart(gate.mountPartID);
      break;
    case GateType::MOUNT_SKIN_COLOR_SELECT:
      if (MountWidget* mount = mounts_.active_mount()) mount->SetSkinColor(gate.extra_info_standardColor);
      break;
    case GateType::head:
    case GateType::neck:
    case GateType::hands:
    case GateType::arms:
    case GateType::legs:
    case GateType::ears:
      ApplyBodyModification(gate.gateType, gate.gateProcess, gate.amount);
      break;
    case GateType::torso_select: {
      // A torso gate starts afresh: earlier changes to the torso multiplier are dropped before the
      // new shape is scaled.
      proportions_.torso_multiplier = 1.0f;
      // `add` chooses the strong torso and any other process the normal one; a bot gets the normal
      // one either way.
      bool strong = gate.gateProcess == GateProcess::add && !IS_BOT;
      BodyStructureWidget* rig = body.get();
      Transform* torso = rig ? rig->spine_1_scaler_bone.get() : nullptr;
      if (torso && IsCollapsedScale(torso->local_scale().x)) proportions_.ScaleTo(*torso, glm::vec3(1.0f), kScaleSeconds);
      ScaleTorsoByProgress(strong ? 1.0f : 0.0f, 1.0f, 1.0f, true);
      working_->torso_id = strong ? BodyPartID::strong_male_torso : BodyPartID::normal_female_torso;
      break;
    }
    case GateType::skin:
      SetSkinColor(gate.extra_info_standardColor);
      break;
    case GateType::BODY_PART_SELECT:
      BodyPartSelect(gate.bodyPartType, gate.bodyPartID);
      break;
    case GateType::key_item:
      // Only an item that is set and shown takes the change; without one the gate has no effect.
      if (KeyItemWidget* item = active_key_item()) item->ApplyScoreManipulation(gate.gateProcess, gate.amount);
      break;
    case GateType::WATER:
    case GateType::SHAVER:
      ApplyCharacterEffector(gate.gateType);
      break;
    default:
      break;
  }
}

void CharacterStructureWidget::PartsItemWidgetCollected(const std::vector<const BodyPartWidget*>& bodyPartWidget_list) {
  for (const BodyPartWidget* part : bodyPartWidget_list) {
    if (!part) continue;
    if (part->bodyPartType == BodyPartType::head) {
      // The cast is needed because the setter takes a mutable part. A head goes by its model,
      // while the other kinds go by id, so the pick-up's own models are not worn.
      SetBodyPart(const_cast<BodyPartWidget*>(part));
    } else {
      BodyPartSelect(part->bodyPartType, part->bodyPartID);
    }
  }
}

void CharacterStructureWidget::ApplyCharacterEffector(GateType gateType) {
  if (gateType == GateType::SHAVER) {
    // Body hair that is worn but switched off is left alone.
    if (BodyHairWidget* hair = active_bodyhair_widget(); hair && hair->gameObject().active_self()) {
      SetBodyHair(BodyPartID::none);
    }
  } else if (gateType == GateType::WATER) {
    if (SmellWidget* smell = active_smell_widget(); smell && working_->smell_id != BodyPartID::none) {
      SetSmell(BodyPartID::none);
    }
    // The cover-up id has to be tested first, since restoring with nothing recorded would put on
    // empty clean ids.
    if (working_->coverup_id != BodyPartID::none) ApplyCoverUp(BodyPartID::none);
  }
}

// ============================================ animation and presentation ==

void CharacterStructureWidget::ActivateDeathMode(bool death_activate) {
  if (death_activate) {
    // Twice in a row keeps the first list: the second would find nothing
    // visible and forget what the revive must show again.
    if (death_mode_) return;
    death_mode_ = true;
    ALL_INTERNAL_RENDERERS_.clear();
    std::vector<Renderer*> found;
    gameObject().GetComponentsInChildren<Renderer>(found, false);
    for (Renderer* r : found) {
      // Renderers that are already off are left out of the list, so a revive does not show
      // something that was hidden before the death.
      if (!r->IsActiveAndEnabled()) continue;
      r->SetEnabled(false);
      ALL_INTERNAL_RENDERERS_.emplace_back(r);
    }
    return;
  }
  death_mode_ = false;
  for (const auto& r : ALL_INTERNAL_RENDERERS_) {
    // A renderer may be destroyed between death and revive; its reference then gives null and is
    // skipped.
    if (Renderer* renderer = r.get()) renderer->SetEnabled(true);
  }
}

void CharacterStructureWidget::FlashIndication(const Color& color) {
  if (BodyStructureWidget* rig = body.get()) rig->FlashIndication(color);
  HeadWidget* head = OwnHead();
  // The head is skipped when the record says there is none, though OwnHead can still return the
  // hidden one.
  if (head && working_->head_id != BodyPartID::none) head->FlashIndication(color);
}

}  // namespace lumi
