// The rings (or tokens) of key-item levels: running through a good one grows
// the item the Lumi carries, a bad one shrinks it. Each ring shows the look
// of the level's key item in its kind's colour, and a quick run of good
// rings chimes higher and higher.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "keyitems/key_item_ids.h"
#include "keyitems/key_item_manager.h"
#include "platform/audio/sound_source.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/world.h"
#include "track/choice_meta_data_widget.h"
#include "track/collection_record.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// One look of a ring: shown when the level's key item is `keyItemID`. Looks
// may share a holder (every egg the same egg shape).
//   {"keyItemID": "dragon_egg", "holder": "visual/egg", "visual_renderer": "visual/egg/shell"}
struct KeyItemVisualData {
  KeyItemID keyItemID = KeyItemID::none;
  Ref<GameObject> holder;
  Ref<Renderer> visual_renderer;

  template <class V>
  void Fields(V& v) {
    v("keyItemID", keyItemID, kFieldRequired);
    v("holder", holder, kFieldRequired);
    v("visual_renderer", visual_renderer);
  }
};

// When the last good ring was taken and the pitch of its chime: shared by
// every ring of the world.
struct KeyItemRingChime final : public WorldService {
  explicit KeyItemRingChime(World&) {}
  double last_time_ring_collected = 0.0;
  float pitch = 1.0f;
  bool any_collected = false;
};

// On the ring's root, beside a trigger collider:
//   "keyItemCollectableID": "type_zero"   its kind: the level's key item
//                                      manager says its colour and whether it
//                                      is good
//   "visual_holder": "visual",  "keyItemVisualDatas": [...],
//   "IS_GOOD": true                    until the manager says otherwise
//   "my_audio_source": "sound", "effect_pos_point": "visual"
// Spins (0, 180, 0) degrees a second. Only the Lumi takes it, once.
class KeyItemCollectableWidget : public TrackTriggerWidget, public IDetectionInfo {
  LUMI_COMPONENT(KeyItemCollectableWidget)
 public:
  KeyItemCollectableID keyItemCollectableID = KeyItemCollectableID::type_zero;
  Ref<Transform> visual_holder;
  std::vector<KeyItemVisualData> keyItemVisualDatas;
  bool IS_GOOD = true;
  Color MY_MAIN_COLOR = Color::White();
  Ref<SoundSource> my_audio_source;
  Ref<Transform> effect_pos_point;
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;
  glm::vec3 spin_rate{0.0f, 180.0f, 0.0f};
  bool spin = true;
  // Within this long of the last good ring, the next chimes higher.
  static constexpr double kChimeRunSeconds = 0.5;

  template <class V>
  void Fields(V& v) {
    v("keyItemCollectableID", keyItemCollectableID);
    v("visual_holder", visual_holder);
    v("keyItemVisualDatas", keyItemVisualDatas);
    v("IS_GOOD", IS_GOOD);
    v("MY_MAIN_COLOR", MY_MAIN_COLOR, kFieldWriteOnly);
    v("my_audio_source", my_audio_source);
    v("effect_pos_point", effect_pos_point);
    v("choiceMetaDataWidget", choiceMetaDataWidget);
    v("spin_rate", spin_rate);
    v("spin", spin);
    v("triggered", triggered, kFieldWriteOnly);
    v("ACTIVE_keyItemVisualData", active_, kFieldWriteOnly);
  }

  // Asks the level's key item manager for its kind's look and verdict.
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

  // The level's key item `key_id`, its kind's material and verdict.
  void SetUp(KeyItemID key_id, const std::shared_ptr<Material>& shared_mat, bool is_good);
  // Shows the look of `id` (drawn with `shared_mat`), hides the others; no
  // look of that id shows none.
  void SetVisual(KeyItemID id, const std::shared_ptr<Material>& shared_mat);
  const KeyItemVisualData* ACTIVE_keyItemVisualData() const;
  void PlayGoodCollectSound();
  void PlayBadCollectSound();

  // ---- the detection interface.
  bool IsGood() const override { return IS_GOOD; }
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) override { choiceMetaDataWidget = choice; }
  ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const override { return choiceMetaDataWidget.get(); }
  GameObject& GetBaseObject() override { return gameObject(); }
  void Die() override { gameObject().SetActive(false); }

  // What taking it does: the verdict, and itself to chime.
  CollectionRecord Record();

 protected:
  // The Lumi only; once; its own puffs, by its verdict.
  TriggerRules Rules() const override { return {.lumi = true, .rival = false, .once = true, .burst = nullptr}; }
  void Triggered(Collider& other, Passer passer) override;

 private:
  void StartSpin();
  void StopSpin();
  int active_ = -1;
  int spin_id_ = 0;
};

}  // namespace lumi
