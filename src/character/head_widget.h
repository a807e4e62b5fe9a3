// The Lumi's head: where hair, hats, helmets and glasses sit, the face that
// takes her skin colour and the makeup mask, her ears, her tears, and the
// flash she gives when she passes a gate.
#pragma once

#include <vector>

#include "character/body_part_widget.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace lumi {

// The character's own head, always on the rig (the body's `default_head`);
// the bone placement puts it on the neck every frame.
//   "hair_holder": "head_scaler/hair_holder"   hair, hats, helmets, glasses
//   "head_scaler": "head_scaler"               the visible head's scale node
//   "internal_neck_bone": "neck"               where the neck meets the head
//   "ears_holder": "head_scaler/ears", "ears_scaler_bone": [".../ear_L", ".../ear_R"]
//   "face_renderer": "face"      at least three materials: [0] features,
//                                [1] skin, [2] the face (colour and mask)
//   "face_material_instance": null   (empty: the face renderer's third)
//   "substitutions": [...]       the face renderer's flash materials; the
//                                second takes the flash colour
//   "impact_material": "materials/lumi_flash"
//   "tears_particleSystems": ["head_scaler/tear_L", ...]
class HeadWidget : public BodyPartWidget {
  LUMI_COMPONENT(HeadWidget)
 public:
  Ref<Transform> hair_holder;
  Ref<Transform> head_scaler;
  Ref<Transform> internal_neck_bone;
  Ref<GameObject> ears_holder;
  std::vector<Ref<Transform>> ears_scaler_bone;
  Ref<Renderer> face_renderer;
  Asset<Material> face_material_instance;
  std::vector<Asset<Material>> substitutions;
  Asset<Material> impact_material;
  std::vector<Ref<ParticleEmitter>> tears_particleSystems;

  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("hair_holder", hair_holder);
    v("head_scaler", head_scaler);
    v("internal_neck_bone", internal_neck_bone);
    v("ears_holder", ears_holder);
    v("ears_scaler_bone", ears_scaler_bone);
    v("face_renderer", face_renderer);
    v("face_material_instance", face_material_instance);
    v("substitutions", substitutions);
    v("impact_material", impact_material);
    v("tears_particleSystems", tears_particleSystems);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnDisable() override;

  // Once: the face renderer's own materials become the normal set; without
  // an authored face material, the third of them is the face.
  void SetUp();
  bool is_set_up() const { return set_up_; }
  // Sets the face's colour and the skin of the normal set.
  void SetSkinColor(const Color& color);
  const Color& skin_color() const { return skin_color_; }
  // Flashes the face `color` for 0.1 s (a good or a bad gate). Nothing is
  // started while the head is switched off.
  void FlashIndication(const Color& color);
  // The face shows its flash materials, or its normal ones.
  void ShowIndicationMaterials(bool show);
  bool showing_indication() const { return showing_indication_; }
  // Tears flow, or stop.
  void Cry(bool cry);
  // The makeup section's painted mask over the face.
  void SetFaceMask(std::shared_ptr<Texture> mask);
  Material* face_material() const { return face_material_.get(); }
  const std::vector<std::shared_ptr<Material>>& normal_materials() const { return normal_set_; }

 private:
  Routine FlashRoutine();
  std::vector<std::shared_ptr<Material>> normal_set_;
  std::vector<std::shared_ptr<Material>> flash_set_;
  std::shared_ptr<Material> face_material_;
  std::shared_ptr<Material> impact_;
  Color skin_color_ = Color::White();
  RoutineHandle flash_routine_;
  bool set_up_ = false;
  bool showing_indication_ = false;
};

}  // namespace lumi
