// One character made of a body rig and part models: the Lumi, the rival
// bot, the figure on the requirements panel and in the home. Gates and
// pick-ups change a character only through it; it keeps a working build of
// everything it wears for the judges.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "character/body_part_kinds.h"
#include "character/body_parts_database.h"
#include "character/body_structure_widget.h"
#include "character/character_animation.h"
#include "character/character_mounts.h"
#include "character/character_movement_state.h"
#include "character/character_proportions.h"
#include "character/character_slots.h"
#include "character/character_structure_build_data.h"
#include "character/gate_change_data.h"
#include "character/head_widget.h"
#include "character/mount_widget.h"
#include "character/standard_color_data.h"
#include "keyitems/key_item_ids.h"
#include "keyitems/key_item_widget.h"
#include "platform/callback.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "platform/render/particle_emitter.h"

namespace lumi {

// On the character's root object. Authored fields:
//   "IS_ACTIVE_PLAYABLE_CHARACTER": true, "IS_BOT": false,
//   "standardColorData_SO": "standard_colors",
//   "body": "holder/body", "holder": "holder", "main_collider": "collider",
//   "behind_virtual_camera": "behind_camera",
//   "special_sparkling_particle_system": "sparkles",
//   "smoke_particle_system": "smoke"      the puff when a mount comes or goes
//   "mud_material": "materials/mud",      what a cover-up paints hair and skirt with
//   "mermaid_tail", "medusa_tail": lower bodies ready-made on the rig,
//   "mounts": [...], "key_items": [...], "wings": [...], "smells": [...],
//   "bodyhairs": [...]   the ready-made alternatives, chosen by id,
//   the body's proportions (multipliers, offsets; see below).
// The catalogue comes with SetUp. The component switches itself off when
// created and on once dressed: the bone placement runs only on a dressed
// character.
class CharacterStructureWidget : public Component {
  LUMI_COMPONENT(CharacterStructureWidget)
 public:
  // ---- role and links
  bool IS_ACTIVE_PLAYABLE_CHARACTER = true;
  bool IS_BOT = false;
  Asset<BodyPartsDatabase_SO> my_bodyPartsDatabase_SO;
  Asset<StandardColorData_SO> standardColorData_SO;
  Ref<BodyStructureWidget> body;
  Ref<Transform> holder;
  Ref<Collider> main_collider;
  Ref<VirtualCamera> behind_virtual_camera;
  Ref<ParticleEmitter> special_sparkling_particle_system;
  Ref<ParticleEmitter> smoke_particle_system;
  Asset<Material> mud_material;
  float extra_performance_percentage = 0.0f;

  // ---- ready-made alternatives
  Ref<LowerBodyWidget> mermaid_tail;
  Ref<LowerBodyWidget> medusa_tail;
  std::vector<Ref<MountWidget>> mounts;
  std::vector<Ref<KeyItemWidget>> key_items;
  std::vector<Ref<WingsWidget>> wings;
  std::vector<Ref<SmellWidget>> smells;
  std::vector<Ref<BodyHairWidget>> bodyhairs;

  template <class V>
  void Fields(V& v) {
    v("IS_ACTIVE_PLAYABLE_CHARACTER", IS_ACTIVE_PLAYABLE_CHARACTER);
    v("IS_BOT", IS_BOT);
    v("my_bodyPartsDatabase_SO", my_bodyPartsDatabase_SO);
    v("standardColorData_SO", standardColorData_SO);
    v("body", body, kFieldRequired);
    v("holder", holder, kFieldRequired);
    v("main_collider", main_collider);
    v("behind_virtual_camera", behind_virtual_camera);
    v("special_sparkling_particle_system", special_sparkling_particle_system);
    v("smoke_particle_system", smoke_particle_system);
    v("mud_material", mud_material);
    v("extra_performance_percentage", extra_performance_percentage);
    v("mermaid_tail", mermaid_tail);
    v("medusa_tail", medusa_tail);
    v("mounts", mounts);
    v("key_items", key_items);
    v("wings", wings);
    v("smells", smells);
    v("bodyhairs", bodyhairs);
    CharacterProportions& p = proportions_;
    v("head_multiplier", p.head_multiplier);
    v("neck_multiplier", p.neck_multiplier);
    v("hand_multiplier", p.hand_multiplier);
    v("arm_multiplier", p.arm_multiplier);
    v("torso_multiplier", p.torso_multiplier);
    v("legs_multiplier", p.legs_multiplier);
    v("ears_multiplier", p.ears_multiplier);
    v("character_position_offset", p.character_position_offset);
    v("body_position_offset", p.body_position_offset);
    v("upright_rotation", p.upright_rotation);
    v("global_scale_lower_bound", p.global_scale_lower_bound);
    v("global_scale_upper_bound", p.global_scale_upper_bound);
  }
  static void Operations(OperationTable<CharacterStructureWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // Every set-up character refreshes its body shape when the player's
  // character record changes (the character editor raises it).
  static SimpleCallback REFRESH_VISUAL_CALLBACK;

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateTick() override;
  void PhysicsStep() override;

  // A figure nobody sees (a display model whose picture is frozen): its
  // animator falls behind and its bones are not placed, until it is seen
  // again.
  void SetUnseen(bool unseen);
  bool unseen() const { return unseen_; }

  // ---------------------------------------------------------- dressing --
  // First-time set-up: keeps the catalogue, sets the rig up, measures the
  // rest lengths of neck and legs, dresses from `build_data`.
  void SetUp(std::shared_ptr<CharacterStructureBuildData_SO> build_data,
             std::shared_ptr<BodyPartsDatabase_SO> bodyPartsDatabase_SO);
  // Dresses from a build into a fresh working build. Parts the new build
  // leaves empty in hair, hat, skirt and wings stay on; modifications act
  // on the current multipliers.
  void DressUp(const CharacterStructureBuildData_SO& build, bool apply_key_item, bool apply_mount);
  void RefreshVisual();
  void ApplyCharacterSaveData(const CharacterSaveData* characterSaveData);

  // ------------------------------------------------------ part setters --
  // The one part setter: puts part `id` on in slot `type` by the slot's
  // description (see character_slots.h); a slot with no description is
  // ignored. The named setters below are it for one slot each.
  void SetPart(BodyPartType type, BodyPartID id);
  // Hats, hair, skirts and heads from the catalogue ("SetBodyPart hat:x",
  // and "NO PART FOUND!!!!!" when the catalogue lacks it); other slots by
  // their own rules.
  void SetBodyPart(BodyPartType type, BodyPartID id);
  // Attaches a hat, hair or skirt copy already made (an outfit's own
  // skirt), or, for a head model, re-shows the own head.
  void SetBodyPart(BodyPartWidget* body_part);
  // `none` takes the hair off.
  void SetHair(BodyPartID id);
  void SetWings(BodyPartID id) { SetPart(BodyPartType::wings, id); }
  void SetTorso(BodyPartID id);
  void SetBodyOutfit(BodyPartID outfit_id);
  void SetLowerBody(BodyPartID id);
  void SetHelmet(BodyPartID id) { SetPart(BodyPartType::helmet, id); }
  void SetTail(BodyPartID id) { SetPart(BodyPartType::tail, id); }
  void SetGlasses(BodyPartID id) { SetPart(BodyPartType::glasses, id); }
  void SetCape(BodyPartID id) { SetPart(BodyPartType::cape, id); }
  void SetGloves(BodyPartID id) { SetPart(BodyPartType::gloves, id); }
  void SetShoes(BodyPartID id) { SetPart(BodyPartType::shoes, id); }
  void SetSmell(BodyPartID id) { SetPart(BodyPartType::smell, id); }
  void SetBodyHair(BodyPartID id) { SetPart(BodyPartType::body_hair, id); }
  void ApplyCoverUp(BodyPartID bodyPartID);
  void SetSkinColor(StandardColor color);
  void SetSkinColor(const Color& color);
  // A copy of the catalogue's model, on `holder` (or at the top of the
  // scene), growing in from nothing over 0.25 s; null when there is none.
  BodyPartWidget* StandardSetPart(BodyPartType type, BodyPartID id, Transform* holder_transform);
  // Every slot kind, and the one of a part type (null: the type has no slot).
  static const std::vector<SlotKind>& SlotKinds();
  static const SlotKind* FindSlot(BodyPartType type);
  // What the slot of `type` wears now (null when nothing).
  BodyPartWidget* Worn(BodyPartType type) const;

  // ------------------------------------------------- mounts, key items --
  // Her mounts (see CharacterMounts).
  void SetMount(MountID mount) { mounts_.SetMount(mount); }
  void UnMount() { mounts_.UnMount(); }
  MountWidget* GetMountWidgetReference(MountID mountID) const { return mounts_.GetMountWidgetReference(mountID); }
  void SetUpMountsVisuals() { mounts_.SetUpMountsVisuals(); }
  // Hands the character the entry of `key_items` with this id (the one
  // before is put away); `none` only puts the active one away, which stays
  // the slot's item and keeps its id in the working build.
  void SetKeyItem(KeyItemID key_item);
  KeyItemWidget* GetKeyItemReference(KeyItemID key_item) const;

  // ---------------------------------------------------- gates, pick-ups --
  // The change a gate makes (a gate hands it through its collection record).
  void GateCollected(const GateChangeData& gate);
  void BodyPartSelect(BodyPartType bodyPartType, BodyPartID bodyPartID);
  // A part pick-up's models, in order (a head model re-shows the own head).
  void PartsItemWidgetCollected(const std::vector<const BodyPartWidget*>& bodyPartWidget_list);
  // Water washes off smell and cover-up; a shaver takes the body hair.
  void ApplyCharacterEffector(GateType gateType);

  // --------------------------------------------------------- proportions --
  // Her multipliers, lengths and bone placement (see CharacterProportions).
  CharacterProportions& proportions() { return proportions_; }
  const CharacterProportions& proportions() const { return proportions_; }
  void ApplyBodyModification(GateType gate_type, GateProcess gateProcess, float amount) {
    proportions_.ApplyBodyModification(gate_type, gateProcess, amount);
  }
  void ScaleTorsoByProgress(float progress, float min, float scale_multiplier, bool animate) {
    proportions_.ScaleTorsoByProgress(progress, min, scale_multiplier, animate);
  }
  void PlaceBones() { proportions_.PlaceBones(); }

  // ------------------------------------------ animation, presentation --
  // What her body's animator is told (see CharacterAnimation).
  CharacterAnimation& animation() { return animation_; }
  void SetAnimatorState(CharacterMovementState state) { animation_.SetAnimatorState(state); }
  void SetAnimation(const std::string& trigger) { animation_.SetAnimation(trigger); }
  void SetAnimationFloat(const std::string& parameter, float value) { animation_.SetAnimationFloat(parameter, value); }
  void SetMoveBlendSpeed(float blend_speed) { animation_.SetMoveBlendSpeed(blend_speed); }
  void SetDance(int dance_anim) { animation_.SetDance(dance_anim); }
  void ActivateDeathMode(bool death_activate);
  void AddExtraPerformancePercentage(float amount) { extra_performance_percentage += amount; }
  // The good (green) or bad (red) flash on the body and, when shown, the head.
  void FlashIndication(const Color& color);

  // ------------------------------------------------------------ state --
  // Her own head: the one shown, else the rig's default head.
  HeadWidget* OwnHead() const;
  CharacterStructureBuildData_SO& working_character_structure_build_data() { return *working_; }
  const CharacterStructureBuildData_SO& working_character_structure_build_data() const { return *working_; }
  CharacterMovementState movement_state() const { return animation_.movement_state(); }

  HatWidget* active_hat_widget() const { return WornAs<HatWidget>(BodyPartType::hat); }
  HairWidget* active_hair_widget() const { return WornAs<HairWidget>(BodyPartType::hair); }
  HeadWidget* active_head_widget() const { return active_head_widget_.get(); }
  LowerBodyWidget* active_lowerbody_widget() const { return WornAs<LowerBodyWidget>(BodyPartType::lower_body); }
  WingsWidget* active_wings() const { return WornAs<WingsWidget>(BodyPartType::wings); }
  MountWidget* active_mount() const { return mounts_.active_mount(); }
  // The key item she carries: set and shown (null when she carries none).
  KeyItemWidget* active_key_item() const;
  SkirtWidget* active_skirt_widget() const { return WornAs<SkirtWidget>(BodyPartType::skirt); }
  // The catalogue's model, never a copy.
  OutfitWidget* active_outfit_widget() const { return WornAs<OutfitWidget>(BodyPartType::outfit); }
  TailWidget* active_tail_widget() const { return WornAs<TailWidget>(BodyPartType::tail); }
  HelmetWidget* active_helmet_widget() const { return WornAs<HelmetWidget>(BodyPartType::helmet); }
  CapeWidget* active_cape_widget() const { return WornAs<CapeWidget>(BodyPartType::cape); }
  GlovesWidet* active_gloves_widget() const { return WornAs<GlovesWidet>(BodyPartType::gloves); }
  ShoeWidget* active_shoes_widget() const { return WornAs<ShoeWidget>(BodyPartType::shoes); }
  GlassesWidget* active_glasses_widget() const { return WornAs<GlassesWidget>(BodyPartType::glasses); }
  SmellWidget* active_smell_widget() const { return WornAs<SmellWidget>(BodyPartType::smell); }
  BodyHairWidget* active_bodyhair_widget() const { return WornAs<BodyHairWidget>(BodyPartType::body_hair); }
  const std::vector<Ref<BodyPartWidget>>& instantiated_extra_parts() const { return instantiated_extra_parts_; }
  const std::vector<Ref<Renderer>>& ALL_INTERNAL_RENDERERS() const { return ALL_INTERNAL_RENDERERS_; }
  bool has_clean_look_recorded() const { return BACKUP_body_parts_.has_value(); }
  BodyPartID clean_outfit() const { return clean_outfit_; }
  BodyPartID clean_skirt() const { return clean_skirt_; }
  BodyPartID clean_hair() const { return clean_hair_; }
  bool is_set_up() const { return set_up_; }

 private:
  // A slot only ever holds a part of its kind (checked as it is worn).
  template <class Kind>
  Kind* WornAs(BodyPartType type) const {
    return static_cast<Kind*>(Worn(type));
  }
  static std::size_t SlotIndex(const SlotKind& kind);
  void SetWorn(const SlotKind& kind, BodyPartWidget* part);
  Transform* HolderOf(SlotHolder where) const;
  void PutAwayWorn(const SlotKind& kind);
  void SetGrownPart(const SlotKind& kind, BodyPartID id);
  void SetReadyMadePart(const SlotKind& kind, BodyPartID id);
  void PlacePairOnBones(const SlotKind& kind, BodyPartWidget& part);
  void SetHeadFromCatalogue(BodyPartID id);
  // The slots' own rules.
  void HairNeedsAHead(BodyPartWidget& hair);
  void WingsStartUngrown(BodyPartWidget& wings);
  void WingsGrowIn(BodyPartWidget& wings);
  Routine GrowWingsRoutine(Ref<WingsWidget> wings, float duration);
  BodyPartWidget* CopyOf(const BodyPartWidget& model, Transform* parent);
  BodyPartWidget* FindModel(BodyPartType type, BodyPartID id) const;
  void ReshowHead();
  std::shared_ptr<Material> FreshCopy(const Asset<Material>& material) const;

  std::shared_ptr<CharacterStructureBuildData_SO> working_;

  // What each slot wears, in the order of SlotKinds().
  std::array<Ref<BodyPartWidget>, kSlotKindCount> worn_;
  Ref<HeadWidget> active_head_widget_;
  Ref<KeyItemWidget> active_key_item_;

  std::vector<Ref<BodyPartWidget>> instantiated_extra_parts_;
  std::optional<std::vector<BodyPartCheckData>> BACKUP_body_parts_;
  BodyPartID clean_skirt_ = BodyPartID::none;
  BodyPartID clean_outfit_ = BodyPartID::none;
  BodyPartID clean_hair_ = BodyPartID::none;
  std::vector<Ref<Renderer>> ALL_INTERNAL_RENDERERS_;
  bool death_mode_ = false;

  CharacterProportions proportions_{*this};
  CharacterMounts mounts_{*this};
  CharacterAnimation animation_{*this};
  int refresh_subscription_ = 0;
  bool set_up_ = false;
  bool unseen_ = false;
};

}  // namespace lumi
