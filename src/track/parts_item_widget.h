// Pick-ups that carry clothes: a hat on a stand, a pair of shoes, a dress,
// or parts for the mount she rides. The Lumi runs into one and it flies into
// her head and she wears it; the bot, in its own lane, wears it at once.
#pragma once

#include <utility>
#include <vector>

#include "character/body_part_widget.h"
#include "character/character_structure_build_data.h"
#include "character/mount_widget.h"
#include "flow/level_instance_manager.h"
#include "platform/callback.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "track/choice_meta_data_widget.h"
#include "track/collection_record.h"
#include "track/track_trigger_widget.h"

namespace lumi {

class CharacterStructureWidget;

// A part pick-up. On its root, beside a trigger collider:
//   "my_collider": "",                 the trigger
//   "bodyPartWidget_list": ["parts/santa_hat"]   the part models it shows
//                                      and carries (copies of part templates
//                                      under the parts holder)
//   "collection_effect_point": "effect_point",
//   "parts_holder": "parts",
//   "MANUALLY_SET_IS_GOOD": false, "IS_GOOD": false   judged from the
//                                      level's required build unless set by hand
// "choiceMetaDataWidget" is its section's record, given by the layout;
// `collected_callback` is for whoever placed it.
class PartsItemWidget : public TrackTriggerWidget, public IDetectionInfo, public ILevelBodyPartsSource {
  LUMI_COMPONENT(PartsItemWidget)
 public:
  Ref<Collider> my_collider;
  std::vector<Ref<BodyPartWidget>> bodyPartWidget_list;
  Ref<Transform> collection_effect_point;
  Ref<Transform> parts_holder;
  bool MANUALLY_SET_IS_GOOD = false;
  bool IS_GOOD = false;
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;
  SimpleCallback collected_callback;

  template <class V>
  void Fields(V& v) {
    v("my_collider", my_collider);
    v("bodyPartWidget_list", bodyPartWidget_list);
    v("collection_effect_point", collection_effect_point);
    v("parts_holder", parts_holder);
    v("MANUALLY_SET_IS_GOOD", MANUALLY_SET_IS_GOOD);
    v("IS_GOOD", IS_GOOD);
    v("choiceMetaDataWidget", choiceMetaDataWidget);
  }
  // Judges itself by the level's required build.
  void OnCreate() override;

  // Good only when every part it carries is right for `build` (the level's
  // dress-up mode is taken into account); an empty pick-up, or one with a
  // part missing, is not. The same answer serves the pick-up, the runner's
  // feedback, the shield and the bot's plan.
  bool isGood(const CharacterStructureBuildData_SO& build) const;
  // The bot takes it without running into it (a conveyor hands it over):
  // its parts go on `bot` at once, with the burst.
  void CollectedByBot(CharacterStructureWidget* bot);
  // The part models, in order (an empty reference as null).
  std::vector<const BodyPartWidget*> Models() const;
  glm::vec3 EffectPosition() const;
  // What taking it does: its parts, its verdict, and itself to fly.
  CollectionRecord Record();

  // ---- the detection interface.
  bool IsGood() const override { return IS_GOOD; }
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) override { choiceMetaDataWidget = choice; }
  ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const override { return choiceMetaDataWidget.get(); }
  GameObject& GetBaseObject() override { return gameObject(); }
  void Die() override { gameObject().SetActive(false); }

  // ---- what `lumi bake` lists: the parts it carries.
  Kind body_parts_source_kind() const override { return Kind::part_pick_up; }
  void ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const override;

 protected:
  // The Lumi and the rival; once; the gate burst at its effect point.
  TriggerRules Rules() const override {
    return {.lumi = true, .rival = true, .once = true, .burst = &VFXManager::gate_collected_good};
  }
  glm::vec3 BurstPosition() const override { return EffectPosition(); }
  // The Lumi's runner flies it into her head before she wears it; anyone
  // else wears it at once and it goes.
  void Triggered(Collider& other, Passer passer) override;

 private:
  void SwitchOffCollider();
};

// Marks where part pick-ups go in an authored layout.
class PartsPlacementWidget : public Component {
  LUMI_COMPONENT(PartsPlacementWidget)
};

// Authoring record of part pick-ups offered side by side (a pair of hats on
// stands): the game reads the pick-ups themselves, never this.
//   "partsItemWidgets": ["hat_L", "hat_R"], "bodyPartType": "hat",
//   "bodyPartIDs": ["santa_hat", "halo_hat"],
//   "show_visual_supports": true, "visual_supports": ["stand_L", "stand_R"]
class DualBodyPartsItemChoiceWidget : public Component {
  LUMI_COMPONENT(DualBodyPartsItemChoiceWidget)
 public:
  std::vector<Ref<PartsItemWidget>> partsItemWidgets;
  BodyPartType bodyPartType = BodyPartType::none;
  std::vector<BodyPartID> bodyPartIDs;
  bool show_visual_supports = true;
  std::vector<Ref<Transform>> visual_supports;

  template <class V>
  void Fields(V& v) {
    v("partsItemWidgets", partsItemWidgets);
    v("bodyPartType", bodyPartType);
    v("bodyPartIDs", bodyPartIDs);
    v("show_visual_supports", show_visual_supports);
    v("visual_supports", visual_supports);
  }
};

// A mount-part pick-up (a hat for the alpaca). Only the Lumi takes it; its
// parts go on the mount she rides, in list order, and are lost when she
// rides none.
//   "my_collider": "", "mount_parts_list": ["parts/hat"],
//   "collection_effect_point": "effect_point", "parts_holder": "parts"
class MountPartsItemWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(MountPartsItemWidget)
 public:
  Ref<Collider> my_collider;
  std::vector<Ref<MountPartWidget>> mount_parts_list;
  Ref<Transform> collection_effect_point;
  Ref<Transform> parts_holder;
  SimpleCallback collected_callback;

  template <class V>
  void Fields(V& v) {
    v("my_collider", my_collider);
    v("mount_parts_list", mount_parts_list);
    v("collection_effect_point", collection_effect_point);
    v("parts_holder", parts_holder);
  }

  std::vector<const MountPartWidget*> Parts() const;
  glm::vec3 EffectPosition() const;
  // What taking it does: its parts for the mount she rides.
  CollectionRecord Record() const;

 protected:
  // The Lumi only; once; the gate burst at its effect point.
  TriggerRules Rules() const override {
    return {.lumi = true, .rival = false, .once = true, .burst = &VFXManager::gate_collected_good};
  }
  glm::vec3 BurstPosition() const override { return EffectPosition(); }
  void Triggered(Collider& other, Passer passer) override;
};

}  // namespace lumi
