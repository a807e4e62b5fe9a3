// The podium: the end of a level without a rival. The Lumi jumps onto a
// podium that rises and turns her like a display stand, the camera frames
// her, her match percentage counts up on the requirements panel, and from
// 50 % on she has won.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "levelend/level_complete_scenario.h"
#include "platform/cameras/target_group.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/render/particle_emitter.h"

namespace lumi {

class MountWidget;

// On the finish section, beside its LevelCompleteTrigger. Authored fields
// (besides the base's):
//   "podium_animator": "podium"          trigger "raise"
//   "podium_tip": "podium/lift/tip"      where she stands (it rises with the podium)
//   "confetti_shower_effect": "confetti",
//   "frame_character_vcam": "podium_camera", "frame_character_target_group": "podium_camera",
//   "podium_rotation_vector": [0, 180, 0]   her turn on the stand, degrees a second
//   "cheerSectionWidget": "cheering"      where the level may not show
//       boyfriend content, the crowd that cheers her win instead
// A level with a rival stops her when she reaches the finish.
class PodiumLevelCompleteScenario : public LevelCompleteScenario {
  LUMI_COMPONENT(PodiumLevelCompleteScenario)
 public:
  Ref<Animator> podium_animator;
  Ref<Transform> podium_tip;
  Ref<Animator> man_reaction_animator;
  Ref<ParticleEmitter> confetti_shower_effect;
  Ref<VirtualCamera> frame_character_vcam;
  Ref<TargetGroup> frame_character_target_group;
  glm::vec3 podium_rotation_vector{0.0f, 180.0f, 0.0f};
  Ref<CheerSectionWidget> cheerSectionWidget;

  template <class V>
  void Fields(V& v) {
    LevelCompleteScenario::Fields(v);
    v("podium_animator", podium_animator);
    v("podium_tip", podium_tip, kFieldRequired);
    v("confetti_shower_effect", confetti_shower_effect);
    v("frame_character_vcam", frame_character_vcam);
    v("frame_character_target_group", frame_character_target_group);
    v("podium_rotation_vector", podium_rotation_vector);
    v("cheerSectionWidget", cheerSectionWidget);
  }
  static void Operations(OperationTable<PodiumLevelCompleteScenario>& ops);

  // The framing anchor (at the podium tip, or the gift point).
  Ref<Transform> foot_point;

  void OnFirstFrame() override;
  void TriggerScenario() override;
  void TriggerBotScenario() override { StopRival(); }
  void FrameGiftGiving() override;
  // She steps off the turning stand: the podium no longer holds her.
  void ReleaseLumi() override { on_stand_ = false; }
  void LateTick() override;

  virtual Routine MoveToPodiumRoutine();
  // Counts the match percentage up over 1 s, shows the reactions, and after
  // 1 s more hands over: the rewards screen from 50 %, else the failure one.
  virtual Routine IndicatePercentageMatchRoutine(float percentage_match);
  virtual Routine TurnTowardsCameraRoutine();

  // The Lumi's score as this podium judges it (see GetPodiumSuccessPercentage).
  float GetSuccessPercentage() const;
  // Scoring from 50 % wins.
  static bool Succeeds(float percent) { return percent >= 50.0f; }
  // How she lands on the podium: upright, or leaning back 43.8° on a
  // turtle's sloping shell.
  static glm::quat StandRotation(const MountWidget* mount);

  std::optional<bool> verdict_won() const { return verdict_won_; }

 private:
  Routine PodiumRoutine();
  std::optional<bool> verdict_won_;
  // From the podium routine on she stands on the tip and turns.
  bool on_stand_ = false;
};

}  // namespace lumi
