// The egg's finish: the end of a key-item level whose item hides a pet (an
// egg, a snowball) or a coin bonus (the money roll). The Lumi jumps onto a
// podium, holds the grown item up, it floats over her head, and from 50 %
// of its growth it hatches: the pet is hers from then on. The rewards
// screen follows either way.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "levelend/level_complete_scenario.h"
#include "platform/cameras/target_group.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/render/particle_emitter.h"

namespace lumi {

class KeyItemWidget;
class MountWidget;

// On the finish section, beside its LevelCompleteTrigger. Authored fields
// (besides the base's):
//   "podium_animator": "podium"            trigger "raise"
//   "podium_tip": "podium/lift/tip"        where she stands
//   "confetti_shower_effect": "confetti",
//   "egg_content_reveal_particle_system": "reveal"   the burst as it hatches
//   "frame_character_vcam": "egg_camera", "frame_character_target_group": "egg_camera",
//   "podium_rotation_vector": [0, 180, 0]  the hatched pet's turn, degrees a second
// A level with a rival stops her when she reaches the finish.
class HatchEggLevelCompleteScenario : public LevelCompleteScenario {
  LUMI_COMPONENT(HatchEggLevelCompleteScenario)
 public:
  // Over her head, the item floats this high above her skull.
  static constexpr float kAboveHead = 1.2f;

  Ref<Animator> podium_animator;
  Ref<Transform> podium_tip;
  Ref<Animator> man_reaction_animator;
  Ref<ParticleEmitter> confetti_shower_effect;
  Ref<ParticleEmitter> egg_content_reveal_particle_system;
  Ref<VirtualCamera> frame_character_vcam;
  Ref<TargetGroup> frame_character_target_group;
  glm::vec3 podium_rotation_vector{0.0f, 180.0f, 0.0f};

  template <class V>
  void Fields(V& v) {
    LevelCompleteScenario::Fields(v);
    v("podium_animator", podium_animator);
    v("podium_tip", podium_tip, kFieldRequired);
    v("confetti_shower_effect", confetti_shower_effect);
    v("egg_content_reveal_particle_system", egg_content_reveal_particle_system);
    v("frame_character_vcam", frame_character_vcam);
    v("frame_character_target_group", frame_character_target_group);
    v("podium_rotation_vector", podium_rotation_vector);
  }
  static void Operations(OperationTable<HatchEggLevelCompleteScenario>& ops);

  void TriggerScenario() override;
  void TriggerBotScenario() override { StopRival(); }
  // A rewards-screen scene stages her from now on: she is no longer held
  // on the podium (the hatched pet goes on turning).
  void ReleaseLumi() override { on_stand_ = false; }
  void LateTick() override;

  virtual Routine MoveToPodiumRoutine();
  // Moves the level camera over 1 s to her head, its own following off;
  // nothing in the finish starts it.
  virtual Routine MoveCameraToHeadRoutine();
  virtual Routine MoveEggIntoPlaceRoutine();
  // Counts the match up over 1 s, hatches the item from 50 % and hands the
  // level to the rewards screen either way.
  virtual Routine IndicatePercentageMatchRoutine(float percentage_match);
  virtual Routine TurnTowardsCameraRoutine();

  // The item's growth in percent: its progress × 100 (0, said once, when
  // she carries none).
  float GetSuccessPercentage() const;
  static bool Hatches(float percent) { return percent >= 50.0f; }

  std::optional<bool> hatched() const { return hatched_; }
  // The pet that came out of the item, shown on the podium.
  MountWidget* hatched_pet() const { return hatched_pet_.get(); }
  KeyItemWidget* item() const { return item_.get(); }

 private:
  Routine PodiumRoutine();
  void Hatch(KeyItemWidget& item);
  void HandOver(float percentage_match);

  Ref<KeyItemWidget> item_;
  Ref<MountWidget> hatched_pet_;
  std::optional<bool> hatched_;
  bool on_stand_ = false;
};

}  // namespace lumi
