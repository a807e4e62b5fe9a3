/*
 * Runs a creature from its alert to its end: ActivateChase marks it chasing, shows the exclamation
 * and starts a routine that waits, then steps the body toward its target frame by frame. The chase
 * ends through Die, either when its time runs out or when Triggered has dealt with the runner it
 * caught. The target type picks whom it pursues, whether the alert is heard and, through Rules,
 * who can trigger it. SetTargetToBot must come before ActivateChase, because the routine looks its
 * target up once, at its start.
 */
#include "track/alerted_enemy_widget.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "bot/bot_controller_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(AlertedEnemyWidget)

namespace {
// Closer than this to its target the creature has no direction to run in
// and keeps its turn.
constexpr float kArrivedEpsilon = 1e-5f;
constexpr float kAlertVolume = 0.3f;
// Its mud burst shows this far above it.
constexpr glm::vec3 kBurstRaise{0.0f, 1.0f, 0.0f};
}  // namespace

void AlertedEnemyWidget::Operations(OperationTable<AlertedEnemyWidget>& ops) {
  ops.Add("ActivateChase", &AlertedEnemyWidget::ActivateChase);
  ops.Add("SetTargetToBot", &AlertedEnemyWidget::SetTargetToBot);
  ops.Add("Die", &AlertedEnemyWidget::Die);
}

void AlertedEnemyWidget::CheckContent(std::vector<std::string>& problems) const {
  // The negated comparison also reports NaN, which a plain "at most 0" test would let through.
  if (!(chase_speed > 0.0f)) {
    problems.push_back(fmt::format("\"chase_speed\" {} would never reach her: above 0", chase_speed));
  }
  if (target_type != "Player" && target_type != "Bot") {
    problems.push_back(fmt::format("\"target_type\" \"{}\" is neither \"Player\" nor \"Bot\"", target_type));
  }
}

Transform* AlertedEnemyWidget::Target() const {
  // Any text other than "Bot" means the Lumi; the result is null while the chosen character has no
  // instance.
  if (target_type == "Bot") {
    BotControllerWidget* bot = BotControllerWidget::instance;
    return bot ? &bot->transform() : nullptr;
  }
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  return runner ? &runner->transform() : nullptr;
}

void AlertedEnemyWidget::ActivateChase() {
  // Nothing here sets this back to false, so only the first call raises an alert.
  if (chasing) return;
  chasing = true;
  // The Lumi hears it notice her; the rival's creature only shows it.
  if (target_type == "Player") SoundsManager::Play(&SoundsManager::exclamation_alert_sound, kAlertVolume);
  const Transform* alert = alert_point.get();
  VFXManager::Play(&VFXManager::alert_exclamation_indication, alert ? alert->Position() : transform().Position());
  chase_start_time = world().time().GameClock();
  Log::Info("{}: alerted, chasing the {}", gameObject().Path(), target_type == "Bot" ? "rival" : "Lumi");
  StartRoutine(ChaseRoutine());
}

Routine AlertedEnemyWidget::ChaseRoutine() {
  if (Animator* animator = my_animator.get()) animator->SetTrigger("alerted");
  Ref<Transform> target = Target();
  // With no target the routine still runs its full time, standing still, and then bursts.
  if (!target) {
    Log::Once(fmt::format("creature-no-target {}", gameObject().Path()),
              fmt::format("{}: no {} to chase", gameObject().Path(), target_type));
  }
  co_await WaitSeconds(kChaseStartDelay);
  for (;;) {
    Transform* body = my_rigidbody ? my_rigidbody.get() : &transform();
    if (const Transform* goal = target.get()) {
      const glm::vec3 to_goal = goal->Position() - body->Position();
      const float distance = glm::length(to_goal);
      // Dividing by a distance of almost zero would give a meaningless direction, so the step
      // becomes zero instead.
      direction = distance < kArrivedEpsilon ? glm::vec3(0.0f) : to_goal / distance;
      body->SetPosition(body->Position() + direction * world().time().FrameTime() * chase_speed);
      // On top of her there is no way to face: it keeps its turn.
      if (distance >= kArrivedEpsilon) {
        Transform& model = my_animator ? my_animator->transform() : *body;
        model.SetRotation(LookRotation(direction));
      }
    }
    // The time counts from the alert, so the 0.5 s startled wait leaves about 4.5 of the 5 seconds
    // for running.
    if (world().time().GameClock() - chase_start_time >= kChaseSeconds) {
      Log::Info("{}: gives up the chase", gameObject().Path());
      Die();  // switches it off, which ends this routine
      co_return;
    }
    co_await NextFrame();
  }
}

void AlertedEnemyWidget::SetTargetToBot() {
  target_type = "Bot";
  if (TriggerEventWidget* wake_up = my_trigger_event_widget.get()) wake_up->SetTargetToBot();
}

void AlertedEnemyWidget::Triggered(Collider& other, Passer passer) {
  Log::Info("{}: caught the {}", gameObject().Path(), passer == Passer::bot ? "rival" : "Lumi");
  if (const GateWidget* gate = my_internal_gate_widget.get()) {
    HandToPasser(other, passer, gate->Record());
  } else {
    Log::Once(fmt::format("creature-no-gate {}", gameObject().Path()),
              fmt::format("{}: caught a runner but has no gate to give", gameObject().Path()));
  }
  Die();
}

void AlertedEnemyWidget::Die() {
  // A creature already switched off returns here, so a repeated call shows no second burst.
  if (!gameObject().active_self()) return;
  VFXManager::Play(&VFXManager::mud_explosion, transform().Position() + kBurstRaise);
  gameObject().SetActive(false);
}

}  // namespace lumi
