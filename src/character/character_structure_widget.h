// One character made of a body rig and part models: the Lumi, the rival
// bot, the figure on the requirements panel and in the home. Gates and
// pick-ups change a character only through it; it keeps a working build of
// everything it wears for the judges.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "character/body_part_kinds.h"
#include "character/body_parts_database.h"
#include "character/body_structure_widget.h"
#include "character/character_movement_state.h"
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

  // ---- proportions. Multipliers start at 1 and are never reset by
  // dressing; gates change them (see ApplyBodyModification for the limits).
  float head_multiplier = 1.0f;
  float neck_multiplier = 1.0f;
  float hand_multiplier = 1.0f;
  float arm_multiplier = 1.0f;
  float torso_multiplier = 1.0f;
  float legs_multiplier = 1.0f;
  float ears_multiplier = 1.0f;
  glm::vec3 character_position_offset{0.0f};
  glm::vec3 body_position_offset{0.0f};
  glm::vec3 upright_rotation{0.0f};
  // The clamp of SetGlobalScale's divisor.
  float global_scale_lower_bound = 1000.0f;
  float global_scale_upper_bound = 1000.0f;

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
    v("head_multiplier", head_multiplier);
    v("neck_multiplier", neck_multiplier);
    v("hand_multiplier", hand_multiplier);
    v("arm_multiplier", arm_multiplier);
    v("torso_multiplier", torso_multiplier);
    v("legs_multiplier", legs_multiplier);
    v("ears_multiplier", ears_multiplier);
    v("character_position_offset", character_position_offset);
    v("body_position_offset", body_position_offset);
    v("upright_rotation", upright_rotation);
    v("global_scale_lower_bound", global_scale_lower_bound);
    v("global_scale_upper_bound", global_scale_upper_bound);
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
  // Every mount takes its saved look, when the save has one.
  void SetUpMountsVisuals();

  // ------------------------------------------------------ part setters --
  void SetBodyPart(BodyPartType type, BodyPartID id);
  // Attaches a copy already made (or, for the head, re-shows the own head).
  void SetBodyPart(BodyPartWidget* body_part);
  void SetHair(BodyPartID id);
  void SetWings(BodyPartID id);
  void SetTorso(BodyPartID id);
  void SetBodyOutfit(BodyPartID outfit_id);
  void SetLowerBody(BodyPartID id);
  void SetHelmet(BodyPartID id);
  void SetTail(BodyPartID id);
  void SetGlasses(BodyPartID id);
  void SetCape(BodyPartID id);
  void SetGloves(BodyPartID id);
  void SetShoes(BodyPartID id);
  void SetSmell(BodyPartID id);
  void SetBodyHair(BodyPartID id);
  void ApplyCoverUp(BodyPartID bodyPartID);
  void SetSkinColor(StandardColor color);
  void SetSkinColor(const Color& color);
  // A copy of the catalogue's model, on `holder` (or at the top of the
  // scene), growing in from nothing over 0.25 s; null when there is none.
  BodyPartWidget* StandardSetPart(BodyPartType type, BodyPartID id, Transform* holder_transform);

  // ------------------------------------------------- mounts, key items --
  void SetMount(MountID mount);
  // Jumps off: the mount is left standing where it was.
  void UnMount();
  MountWidget* GetMountWidgetReference(MountID mountID) const;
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
  void ApplyBodyModification(GateType gate_type, GateProcess gateProcess, float amount);
  static float PerformGateProcess(float before, GateProcess gateProcess, float amount);
  void ScaleTorsoByProgress(float progress, float min, float scale_multiplier, bool animate);
  // Eases `thing`'s local scale to `scale_to` over `duration` (smoothstep);
  // `owner` runs it (the thing's own component for a part, so switching the
  // part off stops it). Empty when the owner is switched off.
  RoutineHandle ScaleTo(Transform& thing, const glm::vec3& scale_to, float duration);
  void SetGlobalScale(Transform& transform, const glm::vec3& globalScale);
  float CalculateBodyPositionOffsetY() const;
  // The per-frame bone placement (also run at once by key items that
  // change the neck or leg lengths).
  void PlaceBones();
  float default_neck_distance = 1.0f;
  float neck_distance = 1.0f;
  float default_leg_distance = 1.0f;
  float leg_distance = 1.0f;
  float default_shin_distance = 1.0f;
  float shin_distance = 1.0f;

  // ------------------------------------------ animation, presentation --
  void SetAnimatorState(CharacterMovementState state);
  void SetAnimation(const std::string& trigger);
  void SetAnimationFloat(const std::string& parameter, float value);
  void SetMoveBlendSpeed(float blend_speed);
  void SetDance(int dance_anim);
  void ActivateDeathMode(bool death_activate);
  void AddExtraPerformancePercentage(float amount) { extra_performance_percentage += amount; }
  // The good (green) or bad (red) flash on the body and, when shown, the head.
  void FlashIndication(const Color& color);

  // ------------------------------------------------------------ state --
  CharacterStructureBuildData_SO& working_character_structure_build_data() { return *working_; }
  const CharacterStructureBuildData_SO& working_character_structure_build_data() const { return *working_; }
  CharacterMovementState movement_state() const { return movement_state_; }
  float ACTIVE_MOVE_BLEND_SPEED = 0.0f;

  HatWidget* active_hat_widget() const { return active_hat_widget_.get(); }
  HairWidget* active_hair_widget() const { return active_hair_widget_.get(); }
  HeadWidget* active_head_widget() const { return active_head_widget_.get(); }
  LowerBodyWidget* active_lowerbody_widget() const { return active_lowerbody_widget_.get(); }
  WingsWidget* active_wings() const { return active_wings_.get(); }
  MountWidget* active_mount() const { return active_mount_.get(); }
  // The key item she carries: set and shown (null when she carries none).
  KeyItemWidget* active_key_item() const;
  SkirtWidget* active_skirt_widget() const { return active_skirt_widget_.get(); }
  OutfitWidget* active_outfit_widget() const { return active_outfit_widget_.get(); }
  TailWidget* active_tail_widget() const { return active_tail_widget_.get(); }
  HelmetWidget* active_helmet_widget() const { return active_helmet_widget_.get(); }
  CapeWidget* active_cape_widget() const { return active_cape_widget_.get(); }
  GlovesWidet* active_gloves_widget() const { return active_gloves_widget_.get(); }
  ShoeWidget* active_shoes_widget() const { return active_shoes_widget_.get(); }
  GlassesWidget* active_glasses_widget() const { return active_glasses_widget_.get(); }
  SmellWidget* active_smell_widget() const { return active_smell_widget_.get(); }
  BodyHairWidget* active_bodyhair_widget() const { return active_bodyhair_widget_.get(); }
  const std::vector<Ref<BodyPartWidget>>& instantiated_extra_parts() const { return instantiated_extra_parts_; }
  const std::vector<Ref<Renderer>>& ALL_INTERNAL_RENDERERS() const { return ALL_INTERNAL_RENDERERS_; }
  bool has_clean_look_recorded() const { return BACKUP_body_parts_.has_value(); }
  BodyPartID clean_outfit() const { return clean_outfit_; }
  BodyPartID clean_skirt() const { return clean_skirt_; }
  BodyPartID clean_hair() const { return clean_hair_; }
  bool is_set_up() const { return set_up_; }

 private:
  Routine ScaleToRoutine(Ref<Transform> thing, glm::vec3 scale_to, float duration);
  Routine ScaleNeckDistanceRoutine(float scale_to, float duration);
  Routine GrowWingsRoutine(Ref<WingsWidget> wings, float duration);
  BodyPartWidget* CopyOf(const BodyPartWidget& model, Transform* parent);
  BodyPartWidget* FindModel(BodyPartType type, BodyPartID id) const;
  Animator* BodyAnimator() const;
  HeadWidget* OwnHead() const;
  void ReshowHead();
  void PlaySmoke(const Transform& at);
  void MeasureRestLengths();
  void PlaceNeck(HeadWidget* head);
  void PlaceLegChain(const std::vector<Ref<Transform>>& chain, std::size_t from, std::size_t to, float length);
  std::shared_ptr<Material> FreshCopy(const Asset<Material>& material) const;

  std::shared_ptr<CharacterStructureBuildData_SO> working_;
  CharacterMovementState movement_state_ = CharacterMovementState::walk;

  Ref<HatWidget> active_hat_widget_;
  Ref<HairWidget> active_hair_widget_;
  Ref<HeadWidget> active_head_widget_;
  Ref<LowerBodyWidget> active_lowerbody_widget_;
  Ref<WingsWidget> active_wings_;
  Ref<MountWidget> active_mount_;
  Ref<KeyItemWidget> active_key_item_;
  Ref<SkirtWidget> active_skirt_widget_;
  Ref<OutfitWidget> active_outfit_widget_;  // the catalogue's model, never a copy
  Ref<TailWidget> active_tail_widget_;
  Ref<HelmetWidget> active_helmet_widget_;
  Ref<CapeWidget> active_cape_widget_;
  Ref<GlovesWidet> active_gloves_widget_;
  Ref<ShoeWidget> active_shoes_widget_;
  Ref<GlassesWidget> active_glasses_widget_;
  Ref<SmellWidget> active_smell_widget_;
  Ref<BodyHairWidget> active_bodyhair_widget_;

  std::vector<Ref<BodyPartWidget>> instantiated_extra_parts_;
  std::optional<std::vector<BodyPartCheckData>> BACKUP_body_parts_;
  BodyPartID clean_skirt_ = BodyPartID::none;
  BodyPartID clean_outfit_ = BodyPartID::none;
  BodyPartID clean_hair_ = BodyPartID::none;
  std::vector<Ref<Renderer>> ALL_INTERNAL_RENDERERS_;
  bool death_mode_ = false;

  RoutineHandle torso_routines_[3];
  glm::vec3 last_neck_direction_{0.0f, 1.0f, 0.0f};
  int refresh_subscription_ = 0;
  bool set_up_ = false;
};

}  // namespace lumi
