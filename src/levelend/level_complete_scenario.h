// The end of a run: the finish volume (`LevelCompleteTrigger`) and the
// level's end scenario beside it, which stages the finish (a walk to the
// judges or onto a podium, the framing camera, the verdict and its
// reactions) and hands the result to the rewards screen or the failure
// screen. Each level chooses its scenario by the component its finish
// section carries.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "character/boyfriend_character_structure_widget.h"
#include "levelend/cheer_section_widget.h"
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace lumi {

class CharacterControllerWidget;
class CharacterStructureWidget;
class LevelCompleteScenario;

// On the finish volume (a trigger collider), inside the finish section
// (tagged "LevelCompleteScenario").
//   "levelCompleteScenario": ".."   the scenario to run
// The Lumi's arrival (her body tagged "Player") starts the scenario once;
// the rival's ("Bot") tells the scenario she is there and leaves the
// trigger armed. Every trigger is `instance` from its creation, so a skip
// in a level without a rival reaches its finish too (the track layout sets
// it again in levels with one).
class LevelCompleteTrigger : public Component {
  LUMI_COMPONENT(LevelCompleteTrigger)
 public:
  static LevelCompleteTrigger* instance;

  Ref<LevelCompleteScenario> levelCompleteScenario;
  bool triggered = false;

  template <class V>
  void Fields(V& v) {
    v("levelCompleteScenario", levelCompleteScenario, kFieldRequired);
    v("triggered", triggered, kFieldWriteOnly);
  }
  static void Operations(OperationTable<LevelCompleteTrigger>& ops);

  void OnCreate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

  // Ends the run for the player: a rival who lost her head on a gate gets
  // the normal head back to be judged, then the scenario starts. The
  // revive offer calls it directly after forcing the final percentage.
  void TriggerPlayerScenario();
};

// The base of every end scenario. Authored fields:
//   "boyfriendCharacterStructureWidget": "boyfriend"   who waits at the
//                                        finish (a missing one is skipped)
//   "bf_gift_framing_point": ""          where the camera frames a gift
class LevelCompleteScenario : public Component {
 public:
  // The scenario of the open level: set when it is created and again when
  // it is triggered.
  static LevelCompleteScenario* instance;

  Ref<BoyfriendCharacterStructureWidget> boyfriendCharacterStructureWidget;
  Ref<Transform> bf_gift_framing_point;

  template <class V>
  void Fields(V& v) {
    v("boyfriendCharacterStructureWidget", boyfriendCharacterStructureWidget);
    v("bf_gift_framing_point", bf_gift_framing_point);
  }

  void OnCreate() override;
  void OnDestroy() override;

  // The Lumi arrived. Every scenario starts with this: it becomes the
  // scenario of the level and the beauty shield goes.
  virtual void TriggerScenario();
  // The rival arrived; nothing by default.
  virtual void TriggerBotScenario() {}
  // The rewards screen's gift conversation: frame the gift; nothing by
  // default.
  virtual void FrameGiftGiving() {}
  // A scene of the rewards screen stages the Lumi from now on (beside the
  // boyfriend): whatever the scenario still does to her every frame stops,
  // so the scene's placements stick. Nothing by default.
  virtual void ReleaseLumi() {}
  // The Lumi dances: her active dance item's dance, or the normal one.
  static void LumiDance();

  // Once triggered.
  bool scenario_triggered() const { return triggered_; }

 protected:
  // ---- the arrival steps the podium scenarios share.
  // A pet level saves the outfit of the mount she rides (and asks for it to
  // be unlocked at home).
  void SaveRiddenMountOutfit();
  // A tall mount stands on a higher podium tip.
  void RaisePodiumTipForMount(Transform* podium_tip);
  // The runner stops; a strong body key item is put away.
  void StopRunner();

  // ---- the boyfriend, when the finish has one (a missing one is skipped
  // with one line).
  BoyfriendCharacterStructureWidget* Boyfriend();
  Animator* BoyfriendAnimator();
  void BoyfriendTrigger(const char* trigger);
  void BoyfriendParticles(bool happy);
  void BoyfriendStopAllReactions();

  // ---- the crowd that celebrates instead where the level may not show
  // boyfriend content.
  static bool CanShowBoyfriendStuff();
  // When the finish wakes: hidden with boyfriend content, else set up, with
  // `mover` (the podium) brought to it.
  void PrepareCrowd(CheerSectionWidget* crowd, Transform* mover);
  void CrowdCheers(CheerSectionWidget* crowd);

  // ---- the rival in a level that ends on a podium: she stops at the
  // finish, as she does before the judges. The trigger tells the scenario
  // when she arrives first; once the Lumi is there it no longer does, so
  // the scenario watches for her reaching the finish line every frame.
  void StopRival();
  void WatchRivalAtFinish();
  bool rival_stopped() const { return rival_stopped_; }

  // ---- the hand-over.
  // The rewards screen with `percentage` (a fraction) and the win sound.
  void HandOverWin(float percentage);
  // The failure screen, "FAILED" on the panel and the fail sound.
  void HandOverLoss();
  // The rewards screen with `percentage` whatever the result (the egg's
  // way); `failed` shows "FAILED" on the panel and plays the fail sound.
  void HandOverToRewards(float percentage, bool failed);
  // The panel's "FAILED" in place of the match percentage.
  static void ShowFailedOnPanel();

  // Turns `character` to face the camera over 0.5 s with smoothstep: world
  // (0, 180, 0), or (0, 0, 0) in a level running the other way.
  Routine TurnTowardsCamera(Ref<CharacterStructureWidget> character);
  void PlaySound(bool win);

  bool triggered_ = false;
  bool rival_stopped_ = false;
};

// A scenario with no staging of its own: after the arrival it waits 0.25 s
// and, like a lost judgement, opens the failure screen (it would otherwise
// leave the player at the finish with nothing to tap).
//   "line_up_enemy_template": not used
class DefeatLineUpLevelCompleteScenario : public LevelCompleteScenario {
  LUMI_COMPONENT(DefeatLineUpLevelCompleteScenario)
 public:
  TemplateRef line_up_enemy_template;

  template <class V>
  void Fields(V& v) {
    LevelCompleteScenario::Fields(v);
    v("line_up_enemy_template", line_up_enemy_template);
  }

  void TriggerScenario() override;
  virtual Routine MianRoutine();
};

// Smoothstep of the clamped share: the game's size and turn easing.
float EndSmoothstep(float t);
glm::quat EulerDegrees(float x, float y, float z);

}  // namespace lumi
