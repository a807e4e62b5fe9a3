// The boyfriend who waits at the finish and reacts to how the Lumi did. He
// is whoever the player chose in the store's boyfriend category: the
// component holds one model per boyfriend item, shows the chosen one, hides
// the rest, plays happy or sad sparkles, and keeps itself current when the
// store closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/callback.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/fields.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_renderer.h"
#include "store/store_ids.h"

namespace lumi {

LUMI_ENUM(ReactionParticlesType, none = 0, happy = 1, sad = 2)

// A piece of a model (hair, a hat, a beard) that belongs on a bone of the
// body it comes with; authored beside the body, it moves onto the bone
// when the model is made, keeping its pose as the pose relative to the bone.
struct BoneAttachmentData {
  Ref<Transform> part;
  std::string bone;  // the bone's name anywhere below the model

  template <class V>
  void Fields(V& v) {
    v("part", part, kFieldRequired);
    v("bone", bone, kFieldRequired);
  }
};

// The root of one boyfriend model: a shared body with its own hair, outfit
// and colours. It names the body's animator and renderer for whoever shows
// the model, and puts its pieces on their bones when it is made.
//   "animator": "body", "skin_renderer": "body",
//   "attachments": [{"part": "hair", "bone": "hair_holder"}, ...]
class BoyfriendModelWidget : public Component {
  LUMI_COMPONENT(BoyfriendModelWidget)
 public:
  Ref<Animator> animator;
  Ref<PrimitiveRenderer> skin_renderer;
  std::vector<BoneAttachmentData> attachments;

  template <class V>
  void Fields(V& v) {
    v("animator", animator, kFieldRequired);
    v("skin_renderer", skin_renderer);
    v("attachments", attachments);
  }

  // Moves every piece onto its bone (once). A bone the body lacks leaves
  // the piece where it was authored, with one line.
  void Assemble();
  bool assembled() const { return assembled_; }

  void OnCreate() override { Assemble(); }
  void CheckContent(std::vector<std::string>& problems) const override;

 private:
  bool assembled_ = false;
};

// One boyfriend: the store item it stands for and its model, either
// authored below it or made from a template when first shown.
//   "itemID": "santa_boyfriend",
//   "my_animator": "...", "main_skin_renderer": "...",   a model below it, or
//   "use_asset_reference": true, "main_mesh_asset_ref": "boyfriend/santa_boyfriend",
//   "convo_sprite": "convo/santa_boyfriend"   his portrait in conversations
class BoyfriendVisualWidget : public Component {
  LUMI_COMPONENT(BoyfriendVisualWidget)
 public:
  ItemID itemID = ItemID::none;
  Ref<Animator> my_animator;
  Ref<PrimitiveRenderer> main_skin_renderer;
  bool use_asset_reference = false;
  TemplateRef main_mesh_asset_ref;
  std::string convo_sprite;

  template <class V>
  void Fields(V& v) {
    v("itemID", itemID);
    v("my_animator", my_animator);
    v("main_skin_renderer", main_skin_renderer);
    v("use_asset_reference", use_asset_reference);
    v("main_mesh_asset_ref", main_mesh_asset_ref);
    v("convo_sprite", convo_sprite);
  }

  // Activates the model (making it first, when it comes from a template).
  void Show();
  void Hide();
  // Makes the model from its template below this object; a template that
  // cannot be made is logged "LoadMainMeshComplete FAILED! {item}".
  void LoadMesh();
  // Removes a model made from a template.
  void UNLoadMesh();
  bool mesh_loaded() const { return static_cast<bool>(loaded_); }

  void CheckContent(std::vector<std::string>& problems) const override;

 private:
  Ref<GameObject> loaded_;
};

// On the boyfriend's object at the finish (and in store and reward
// previews), over its models.
//   "boyfriendVisualWidgets": ["models/normal_boyfriend", ...],
//   "happy_particles": "happy", "sad_particles": "sad", "carry_point": "carry_point"
class BoyfriendCharacterStructureWidget : public Component {
  LUMI_COMPONENT(BoyfriendCharacterStructureWidget)
 public:
  // Every enabled boyfriend listens; the store raises it when it closes, so
  // a newly chosen boyfriend shows at once.
  static SimpleCallback REFRESH_BOYFRIEND;

  std::vector<Ref<BoyfriendVisualWidget>> boyfriendVisualWidgets;
  Ref<ParticleEmitter> happy_particles;
  Ref<ParticleEmitter> sad_particles;
  Ref<Transform> carry_point;
  // The model shown; empty only when there is no model at all.
  Ref<BoyfriendVisualWidget> ACTIVE_BOYFRIEND;

  template <class V>
  void Fields(V& v) {
    v("boyfriendVisualWidgets", boyfriendVisualWidgets);
    v("happy_particles", happy_particles);
    v("sad_particles", sad_particles);
    v("carry_point", carry_point);
  }
  static void Operations(OperationTable<BoyfriendCharacterStructureWidget>& ops);

  // Shows the boyfriend chosen in the save's store record (`normal_boyfriend`
  // when none is).
  void Refresh();
  // Shows the boyfriend of item `id` (`none`: `normal_boyfriend`). When the
  // level may not show boyfriend content the whole boyfriend is scaled to
  // nothing, but the models still follow, so scenarios that animate him
  // keep working. With no model for `id`, `normal_boyfriend` stands in.
  void Refresh(ItemID id);
  void SetReactionParticles(ReactionParticlesType type);
  // Stops his sparkles and forgets reactions fired but not yet played.
  void StopAllReactions();

  // The shown model's animator, or null.
  Animator* ActiveAnimator() const;
  // The shown boyfriend's portrait for conversations, or `fallback` (the
  // scene registry's BOY_CONVO_SPRITE) when he has none.
  std::string ConvoSprite(const std::string& fallback) const;
  // A reaction ("idle", "hug_victory", "carry", "couple_reaction", "dance",
  // "cry") on the shown model; without one, one line and nothing else.
  void SetTrigger(std::string_view trigger);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RefreshOperation() { Refresh(); }
  void SetTriggerOperation(const std::string& trigger) { SetTrigger(trigger); }
  void Unsubscribe();
  void Choose(ItemID id, bool make_models);

  int subscription_ = 0;
};

}  // namespace lumi
