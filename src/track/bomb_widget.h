// Bombs on the track: they turn slowly where they stand, like a coin, and
// running into one ends the run — the game offers a continue.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/physics.h"
#include "platform/render/particle_emitter.h"
#include "track/choice_meta_data_widget.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// On the bomb's object, beside its trigger volume (on the "Choice" layer).
// Authored fields:
//   "visual_holder": "visual"       what turns, and hides when it goes off
//   "collected_effect": "blast"     its explosion (authored switched off)
//   "spin_rate": [0, 180, 0]        degrees a second about its own axes
// Only the Lumi sets it off, once: a revived Lumi who runs through the spent
// bomb again does not die a second time.
class BombWidget : public TrackTriggerWidget, public IDetectionInfo {
  LUMI_COMPONENT(BombWidget)
 public:
  Ref<Transform> visual_holder;
  Ref<ParticleEmitter> collected_effect;
  glm::vec3 spin_rate{0.0f, 180.0f, 0.0f};
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;

  template <class V>
  void Fields(V& v) {
    v("visual_holder", visual_holder);
    v("collected_effect", collected_effect);
    v("spin_rate", spin_rate);
    v("triggered", triggered, kFieldWriteOnly);
    v("choiceMetaDataWidget", choiceMetaDataWidget, kFieldWriteOnly);
  }
  static void Operations(OperationTable<BombWidget>& ops);

  void OnEnable() override;
  void OnDisable() override;

  // ---- the detection interface: never a good choice.
  bool IsGood() const override { return false; }
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) override { choiceMetaDataWidget = choice; }
  ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const override { return choiceMetaDataWidget.get(); }
  GameObject& GetBaseObject() override { return gameObject(); }
  void Die() override { gameObject().SetActive(false); }

 protected:
  TriggerRules Rules() const override { return {.lumi = true, .rival = false, .once = true, .burst = nullptr}; }
  // It stops, hides, blasts and reports her death.
  void Triggered(Collider& other, Passer passer) override;

 private:
  void StopSpin();
  int spin_id_ = 0;
};

}  // namespace lumi
