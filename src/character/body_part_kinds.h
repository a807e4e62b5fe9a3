// The kinds of part a character wears, each with what the character
// structure needs to attach it: hair and hats with their renderers, outfits
// with their materials and own skirts, shoes and gloves bound to the feet
// and hands, wings held at a fixed scale, smells that puff, body hair that
// follows every bone.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "character/body_part_widget.h"
#include "platform/animation/animator.h"
#include "platform/fields.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/renderer.h"

namespace lumi {

class BodyStructureWidget;

// Every part model names its slot and id (see BodyPartWidget); the fields
// below are the kind's own, in a part template's root component.

// A hair style, worn on the head's `hair_holder`.
//   "hair_renderers": ["bun", "fringe"]   what a cover-up muds
//   "hair_cut_point": "cut", "hair_cut_particle_system": "cut/snips",
//   "visual_hair": "bun"                  what the scissors section cuts
class HairWidget : public BodyPartWidget {
  LUMI_COMPONENT(HairWidget)
 public:
  Ref<Transform> hair_cut_point;
  Ref<ParticleEmitter> hair_cut_particle_system;
  Ref<GameObject> visual_hair;
  std::vector<Ref<Renderer>> hair_renderers;

  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("hair_cut_point", hair_cut_point);
    v("hair_cut_particle_system", hair_cut_particle_system);
    v("visual_hair", visual_hair);
    v("hair_renderers", hair_renderers);
  }
};

// A hat, worn on the head's `hair_holder`.   "hat_renderers": ["crown"]
class HatWidget : public BodyPartWidget {
  LUMI_COMPONENT(HatWidget)
 public:
  std::vector<Ref<Renderer>> hat_renderers;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("hat_renderers", hat_renderers);
  }
};

// Legs or a tail in place of them (the mermaid's fin, the medusa's coil),
// ready-made on the character.   "my_animator": "fin"
class LowerBodyWidget : public BodyPartWidget {
  LUMI_COMPONENT(LowerBodyWidget)
 public:
  Ref<Animator> my_animator;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("my_animator", my_animator);
  }
};

// A cape, hung from the fourth spine bone.
class CapeWidget : public BodyPartWidget {
  LUMI_COMPONENT(CapeWidget)
 public:
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
  }
};

// An outfit: what the body's outfit and skin materials become, and the
// skirts that come with it. A cover-up (mud, goo) is an outfit too.
//   "body_outfit_material": "materials/outfits/santa",
//   "skin_material": "materials/outfits/mud_skin" | null (the catalogue's blank skin),
//   "use_extra_parts": true, "extra_parts": ["parts/skirt/santa_skirt"]
// The character never copies an outfit model: it takes copies of its
// materials and wears copies of its extra parts.
class OutfitWidget : public BodyPartWidget {
  LUMI_COMPONENT(OutfitWidget)
 public:
  Asset<Material> body_outfit_material;
  Asset<Material> skin_material;
  bool use_extra_parts = false;
  std::vector<TemplateRef> extra_parts;

  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("body_outfit_material", body_outfit_material, kFieldRequired);
    v("skin_material", skin_material);
    v("use_extra_parts", use_extra_parts);
    v("extra_parts", extra_parts);
  }
};

// A skirt, worn on the body's `skirt_holder` (which fatness widens).
//   "renderers": ["skirt"]   what a cover-up muds
class SkirtWidget : public BodyPartWidget {
  LUMI_COMPONENT(SkirtWidget)
 public:
  std::vector<Ref<Renderer>> renderers;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("renderers", renderers);
  }
};

// A tail on the first spine bone; helmets and glasses on the head.
class TailWidget : public BodyPartWidget {
  LUMI_COMPONENT(TailWidget)
 public:
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
  }
};

class HelmetWidget : public BodyPartWidget {
  LUMI_COMPONENT(HelmetWidget)
 public:
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
  }
};

class GlassesWidget : public BodyPartWidget {
  LUMI_COMPONENT(GlassesWidget)
 public:
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
  }
};

// One glove of a pair.   "my_renderer": "" (found among its children when empty)
class GloveVisualWidget : public Component {
  LUMI_COMPONENT(GloveVisualWidget)
 public:
  Ref<Renderer> my_renderer;
  template <class V>
  void Fields(V& v) {
    v("my_renderer", my_renderer);
  }
  void OnCreate() override;
};

// A pair of gloves: each visual moves onto the matching hand scaler bone
// (left first).   "gloves": ["left", "right"]
class GlovesWidet : public BodyPartWidget {
  LUMI_COMPONENT(GlovesWidet)
 public:
  std::vector<Ref<GloveVisualWidget>> gloves;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("gloves", gloves);
  }
  // Hides every glove (they stay on the hands, switched off).
  void RemoveBodyPart() override;
};

// One shoe: its own bone chain (empty: it simply sits on the foot bone),
// its size as authored and its renderers.
//   "bones": ["ankle", "toe"], "orginal_scale": [1, 1, 1], "renderers": ["sole"]
class ShoeVisualWidget : public Component {
  LUMI_COMPONENT(ShoeVisualWidget)
 public:
  std::vector<Ref<Transform>> bones;
  glm::vec3 orginal_scale{1.0f};
  std::vector<Ref<Renderer>> renderers;
  template <class V>
  void Fields(V& v) {
    v("bones", bones);
    v("orginal_scale", orginal_scale);
    v("renderers", renderers);
  }
};

// A pair of shoes on the foot scaler bones (right first, as the feet are
// listed). Shoes whose visuals all have bone chains follow the body's shoe
// bone chains every frame instead, growing with the legs.
//   "shoes": ["right", "left"]
class ShoeWidget : public BodyPartWidget {
  LUMI_COMPONENT(ShoeWidget)
 public:
  std::vector<Ref<ShoeVisualWidget>> shoes;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("shoes", shoes);
  }

  void OnCreate() override;
  void SetUp(Component* owner) override;
  void RemoveBodyPart() override;
  void LateTick() override;
  bool follows_bones() const { return follow_bones_; }

 private:
  BodyStructureWidget* OwnerBody() const;
  bool follow_bones_ = false;
  std::vector<glm::vec3> base_scales_;
};

// A smell: a cloud of puffs around the character (sweet pink sparkles, a
// green stink), ready-made on the character.   "my_particleSystem": "puffs"
class SmellWidget : public BodyPartWidget {
  LUMI_COMPONENT(SmellWidget)
 public:
  Ref<ParticleEmitter> my_particleSystem;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("my_particleSystem", my_particleSystem);
  }
  // Stops the puffs (the living ones drift away).
  void RemoveBodyPart() override;
  // Switches the smell on and starts the puffs.
  void ShowBodyPart() override;
};

// Body hair: a fuzz skeleton with the body's bone names, each bone copying
// the body's bone of the same name after every frame's poses, so the fuzz
// bends, stretches and grows with her. Ready-made on the character.
//   "ALL_BONES": [...]   (empty: matched by name to the body's bones on set-up)
//   "filter_reference_for_ALL_bones": "skeleton"
class BodyHairWidget : public BodyPartWidget {
  LUMI_COMPONENT(BodyHairWidget)
 public:
  std::vector<Ref<Transform>> ALL_BONES;
  Ref<Transform> filter_reference_for_ALL_bones;
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("ALL_BONES", ALL_BONES);
    v("filter_reference_for_ALL_bones", filter_reference_for_ALL_bones);
  }

  void SetUp(Component* owner) override;
  // Switches the fuzz off.
  void RemoveBodyPart() override;
  void LateTick() override;
  // Authoring aid: every transform under the part, in hierarchy order.
  void GrabAllBones();

 private:
  std::vector<Ref<Transform>> body_bones_;  // the owner's bone for each of ALL_BONES
};

// Wings, ready-made on the character's back. When first active they leave
// their bone for the character's root and follow an anchor left on the bone,
// at a fixed local scale, so a torso gate never stretches them. Their
// primitives are authored at 1/100 of their size for the default scale.
//   "fixed_local_scale": [100, 100, 100]
class WingsWidget : public BodyPartWidget {
  LUMI_COMPONENT(WingsWidget)
 public:
  glm::vec3 fixed_local_scale{100.0f, 100.0f, 100.0f};
  template <class V>
  void Fields(V& v) {
    BodyPartWidget::Fields(v);
    v("fixed_local_scale", fixed_local_scale);
  }

  void OnEnable() override;
  void LateTick() override;
  // How far the wings have grown in, 0..1, times the fixed scale: the
  // structure eases it up when it puts them on.
  float grow = 1.0f;
  Transform* wing_anchor() const { return wing_anchor_.get(); }
  // Takes the anchor's place and the scale now (also every frame).
  void Follow();

 private:
  void Detach();
  Ref<Transform> wing_anchor_;
  bool detached_ = false;
};

}  // namespace lumi
