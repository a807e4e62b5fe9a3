// A bonus on the track that a rewarded video pays for: run into it and the
// advert plays; watched to the end it turns the Lumi's shield on or adds
// special-event items. It is only there while a video is ready to show.
#pragma once

#include <glm/vec3.hpp>

#include "ads/rewardable_base_class.h"
#include "platform/event_list.h"
#include "platform/physics.h"
#include "platform/render/particle_emitter.h"
#include "presentation/sprite_model_widget.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// On its root, beside a trigger collider:
//   "PLACEMENT_NAME": "Beauty_Shield"   | "Pluss_5_Special_Event_Items" | ...
//   "visual_holder": "visual"           shown exactly while a video is ready
//   "collected_effect": "burst"         detached and played when run into
//   "collected_event": [...]            called after a rewarded video
//   "main_display_spriterenderer": "visual/badge"
//   "spin_on_start": true               turns (0, 180, 0) degrees a second
// Run into while a video is ready: it goes, the Lumi stops and the advert
// is asked for; only the first answer for its placement counts. Run into
// with no video ready, nothing happens and it stays to be taken later.
class RVCollecableItemWidget : public TrackTrigger<RewardableBaseClass> {
  LUMI_COMPONENT(RVCollecableItemWidget)
 public:
  AdPlacementName PLACEMENT_NAME = AdPlacementName::Default;
  Ref<Transform> visual_holder;
  Ref<ParticleEmitter> collected_effect;
  EventList collected_event;
  Ref<SpriteModelWidget> main_display_spriterenderer;
  bool spin_on_start = false;
  glm::vec3 spin_rate{0.0f, 180.0f, 0.0f};

  template <class V>
  void Fields(V& v) {
    v("PLACEMENT_NAME", PLACEMENT_NAME);
    v("visual_holder", visual_holder);
    v("collected_effect", collected_effect);
    v("collected_event", collected_event);
    v("main_display_spriterenderer", main_display_spriterenderer);
    v("spin_on_start", spin_on_start);
    v("spin_rate", spin_rate);
    v("triggered", triggered, kFieldWriteOnly);
  }
  static void Operations(OperationTable<RVCollecableItemWidget>& ops);

  void OnCreate() override;
  void OnDisable() override;

  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;

  bool listening_for_answer() const { return listen_for_answer_; }

 protected:
  // The Lumi only, once, and only while a video is ready (else it stays for
  // a later pass); the gate burst where it was.
  TriggerRules Rules() const override {
    return {.lumi = true, .rival = false, .once = true, .burst = &VFXManager::gate_collected_good};
  }
  bool Ready() const override { return CurrentAvailability(); }
  // It goes, the Lumi stops and the advert is asked for.
  void Triggered(Collider& other, Passer passer) override;

 private:
  bool listen_for_answer_ = true;
  bool visual_follows_availability_ = true;
  int spin_id_ = 0;
};

}  // namespace lumi
