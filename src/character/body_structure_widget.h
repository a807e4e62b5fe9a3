// The body rig under every character: the bones gates stretch and scale,
// the body mesh with its outfit and skin materials, the fatness blend
// shape, the skin tint and the flash of a good or a bad choice.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "persistence/save_data.h"
#include "platform/animation/animator.h"
#include "platform/callback.h"
#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/primitive_renderer.h"

namespace lumi {

class HeadWidget;

// The blend shape of the body mesh that makes the character fat.
inline constexpr int kFatnessBlendShape = 14;

// On the rig's "body" object. The body mesh is one renderer (a primitive of
// kind "none" holding materials [outfit, skin] and the blend-shape weights)
// whose parts are the primitives that name it in "part_of".
//   "my_animator": "", "skinnedMeshRenderer": "",
//   "default_head": "head",
//   "hip_bone", "neck_bone", "head_scaler_bone": bone paths,
//   "hands_scaler_bone", "legs_scaler_bone", "foots_scaler_bone",
//   "arm_scaler_bone": [left, right],
//   "spine_bones": [root, 1, 2, 3] (at least four),
//   "spine_1_scaler_bone": the torso's scale (collapsed: no torso),
//   "legs_bone_chain_Left", "legs_bone_chain_Right": [hip joint, thigh top,
//       knee, ankle] (at least four; 1–2 the upper leg, 2–3 the shin),
//   "shoes_bone_chain_Left", "shoes_bone_chain_Right": what shoes with
//       bone chains follow,
//   "ALL_BONES": [...] (empty: gathered on set-up), "filter_bones_root":
//       the bones whose names body hair copies,
//   "renderers": [""]   the renderers that flash,
//   "impact_material": "materials/lumi_flash",
//   "my_characterSaveData": {...}, "use_global_character_save_data": true,
//   "skirt_holder": where skirts hang; fatness widens it
class BodyStructureWidget : public Component {
  LUMI_COMPONENT(BodyStructureWidget)
 public:
  Ref<Animator> my_animator;
  Ref<PrimitiveRenderer> skinnedMeshRenderer;
  Ref<HeadWidget> default_head;
  Ref<Transform> hip_bone;
  Ref<Transform> neck_bone;
  Ref<Transform> head_scaler_bone;
  std::vector<Ref<Transform>> hands_scaler_bone;
  std::vector<Ref<Transform>> legs_scaler_bone;
  std::vector<Ref<Transform>> foots_scaler_bone;
  std::vector<Ref<Transform>> arm_scaler_bone;
  std::vector<Ref<Transform>> spine_bones;
  Ref<Transform> spine_1_scaler_bone;
  std::vector<Ref<Transform>> legs_bone_chain_Left;
  std::vector<Ref<Transform>> legs_bone_chain_Right;
  std::vector<Ref<Transform>> shoes_bone_chain_Left;
  std::vector<Ref<Transform>> shoes_bone_chain_Right;
  std::vector<Ref<Transform>> ALL_BONES;
  Ref<Transform> filter_bones_root;
  std::vector<Ref<Renderer>> renderers;
  Asset<Material> impact_material;
  CharacterSaveData my_characterSaveData;
  bool use_global_character_save_data = true;
  Ref<Transform> skirt_holder;

  // Fatness moves the skirt holder down and widens it up to these.
  static constexpr glm::vec3 kMaxFatnessSkirtOffset{0.0f, -0.00031f, 0.0f};
  static constexpr glm::vec3 kMaxFatnessSkirtScale{1.0f, 1.6f, 1.75f};
  // Set-up bodies refresh their shape when the player's record changes.
  static SimpleCallback REFRESH_VISUAL_CALLBACK;

  template <class V>
  void Fields(V& v) {
    v("my_animator", my_animator);
    v("skinnedMeshRenderer", skinnedMeshRenderer);
    v("default_head", default_head);
    v("hip_bone", hip_bone);
    v("neck_bone", neck_bone);
    v("head_scaler_bone", head_scaler_bone);
    v("hands_scaler_bone", hands_scaler_bone);
    v("legs_scaler_bone", legs_scaler_bone);
    v("foots_scaler_bone", foots_scaler_bone);
    v("arm_scaler_bone", arm_scaler_bone);
    v("spine_bones", spine_bones);
    v("spine_1_scaler_bone", spine_1_scaler_bone);
    v("legs_bone_chain_Left", legs_bone_chain_Left);
    v("legs_bone_chain_Right", legs_bone_chain_Right);
    v("shoes_bone_chain_Left", shoes_bone_chain_Left);
    v("shoes_bone_chain_Right", shoes_bone_chain_Right);
    v("ALL_BONES", ALL_BONES);
    v("filter_bones_root", filter_bones_root);
    v("renderers", renderers);
    v("impact_material", impact_material);
    v("my_characterSaveData", my_characterSaveData);
    v("use_global_character_save_data", use_global_character_save_data);
    v("skirt_holder", skirt_holder);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Once: the normal and flash material sets, the broadcast subscription,
  // the body shape from the character record.
  void SetUp();
  bool is_set_up() const { return set_up_; }
  void RefreshVisual();
  void ApplyCharacterSaveData(const CharacterSaveData* characterSaveData);
  // 0 thin .. 1 fat (more exaggerates the blend shape; the skirt holder
  // stops at its widest).
  void SetFatness(float fatness_between_0_and_1);
  // "_SkinColor" on every material of the normal set that takes a skin tint.
  void SetSkinColor(const Color& color);
  void SetBodyOutfitMaterial(std::shared_ptr<Material> mat);
  void SetBodySkinMaterial(std::shared_ptr<Material> mat);
  void ShowIndicationMaterials(bool show);
  // The body flashes `color` for 0.1 s; nothing starts while it is off.
  void FlashIndication(const Color& color);
  // ALL_BONES := every bone under the rig named like a bone under
  // `filter_bones_root`, in hierarchy order.
  void GatherAllBonesAndFilter();

  const std::vector<std::vector<std::shared_ptr<Material>>>& normal_set() const { return normal_set_; }
  const Color& skin_color() const { return skin_color_; }
  bool showing_indication() const { return showing_indication_; }
  Material* flash_material() const { return impact_.get(); }
  float fatness() const { return fatness_; }

 private:
  Routine FlashRoutine();
  std::vector<std::vector<std::shared_ptr<Material>>> normal_set_;  // one array per renderer
  std::vector<std::vector<std::shared_ptr<Material>>> flash_set_;
  std::shared_ptr<Material> impact_;
  Color skin_color_ = Color::White();
  float fatness_ = 0.0f;
  RoutineHandle flash_routine_;
  int refresh_subscription_ = 0;
  bool set_up_ = false;
  bool showing_indication_ = false;
};

}  // namespace lumi
