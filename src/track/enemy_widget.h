// Obstacles on the track: barriers and saw blades the Lumi should steer
// round. Running into one costs her key item score, or hits her like a bad
// gate. Every obstacle is a wrong choice to whatever clears her way (the
// shield, the dragon helper).
#pragma once

#include <glm/vec3.hpp>

#include "platform/animation/clip_player.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/physics.h"
#include "track/choice_meta_data_widget.h"
#include "track/gate_widget.h"
#include "track/track_trigger_widget.h"

namespace lumi {

LUMI_ENUM(EnemyType, none = 0, sawblades = 1)

// What an obstacle costs when it has no gate of its own: key item score,
// which never goes below 0.
inline constexpr float kObstacleKeyItemCost = 15.0f;

// On an obstacle's object, beside its trigger volume (on the "Choice" layer,
// where the shield looks). Authored fields:
//   "enemyType": "sawblades"           saw blades play a shorter clip on
//                                      the rival's lane
//   "enemy_dies_on_trigger": true      false: it stays and hits again every
//                                      time she runs into it anew
//   "internal_gate_widget": "gate"     optional: a hidden gate (its object
//                                      switched off) whose change the
//                                      obstacle inflicts, as if she had run
//                                      through it; without one it takes 15
//                                      from her key item, with a red flash
//                                      and the bad gate sound
//   "saw_animation": "blade"           optional: the clip player whose clip
//                                      "saw_blade_legacy_short" the rival's
//                                      lane plays
// Its copy on the rival's lane is in bot mode: it harms nobody.
class EnemyWidget : public TrackTriggerWidget, public IDetectionInfo {
  LUMI_COMPONENT(EnemyWidget)
 public:
  EnemyType enemyType = EnemyType::none;
  bool enemy_dies_on_trigger = true;
  Ref<GateWidget> internal_gate_widget;
  Ref<ClipPlayer> saw_animation;
  bool bot_mode = false;
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;

  template <class V>
  void Fields(V& v) {
    v("enemyType", enemyType);
    v("enemy_dies_on_trigger", enemy_dies_on_trigger);
    v("internal_gate_widget", internal_gate_widget);
    v("saw_animation", saw_animation);
    v("bot_mode", bot_mode, kFieldWriteOnly);
    v("triggered", triggered, kFieldWriteOnly);
    v("choiceMetaDataWidget", choiceMetaDataWidget, kFieldWriteOnly);
  }
  static void Operations(OperationTable<EnemyWidget>& ops);

  // The rival's lane's copy: it ignores every touch from now on, and a saw
  // blade plays its short clip.
  void EnableBotMode();

  // ---- the detection interface: never a good choice.
  bool IsGood() const override { return false; }
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) override { choiceMetaDataWidget = choice; }
  ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const override { return choiceMetaDataWidget.get(); }
  GameObject& GetBaseObject() override { return gameObject(); }
  void Die() override { gameObject().SetActive(false); }

 protected:
  // The Lumi only, and nobody in bot mode; once when it dies on a hit,
  // else every entry; its debris burst is played where she touched it.
  TriggerRules Rules() const override {
    return {.lumi = !bot_mode, .rival = false, .once = enemy_dies_on_trigger, .burst = nullptr};
  }
  void Triggered(Collider& other, Passer passer) override;
};

// Markers the level end looks for: the defeat line-up copies the obstacles
// marked so, and a conveyor section is told apart by its marker.
class LineUpEnemyWidget : public Component {
  LUMI_COMPONENT(LineUpEnemyWidget)
 public:
  template <class V>
  void Fields(V&) {}
};
class ConveyorSystemWidget : public Component {
  LUMI_COMPONENT(ConveyorSystemWidget)
 public:
  template <class V>
  void Fields(V&) {}
};

// The name of the clip a saw blade plays on the rival's lane.
inline constexpr const char* kSawBladeShortClip = "saw_blade_legacy_short";

// The point of `other` (the Lumi's collider) nearest to `from`: where a hit
// shows its burst.
glm::vec3 NearestPointOf(const Collider& other, const glm::vec3& from);

}  // namespace lumi
