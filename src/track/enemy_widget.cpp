/*
 * Makes an obstacle's touch cost the Lumi something. Triggered plays the debris, then either hands
 * over the internal gate's record or takes key item score through her runner. EnableBotMode sets
 * the flag that the trigger rules read, so the rival's copy stops reacting.
 */
#include "track/enemy_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/vfx_manager.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(EnemyWidget)
LUMI_REGISTER_COMPONENT(LineUpEnemyWidget)
LUMI_REGISTER_COMPONENT(ConveyorSystemWidget)

glm::vec3 NearestPointOf(const Collider& other, const glm::vec3& from) {
  return ClosestPointOnShape(other.ComputeWorldShape(), from);
}

void EnemyWidget::Operations(OperationTable<EnemyWidget>& ops) {
  ops.Add("EnableBotMode", &EnemyWidget::EnableBotMode);
  ops.Add("Die", &EnemyWidget::Die);
}

void EnemyWidget::EnableBotMode() {
  // Set before the type check, so barriers become harmless too and not only saw blades.
  bot_mode = true;
  if (enemyType != EnemyType::sawblades) return;
  if (ClipPlayer* player = saw_animation.get()) {
    player->Play(kSawBladeShortClip);
  } else {
    // The key holds the object's path, so each such blade gets its own message.
    Log::Once(fmt::format("saw-no-clip {}", gameObject().Path()),
              fmt::format("{}: a saw blade with no clip player for \"{}\"", gameObject().Path(), kSawBladeShortClip));
  }
}

void EnemyWidget::Triggered(Collider& other, Passer passer) {
  VFXManager::Play(&VFXManager::barrier_debris_effect, NearestPointOf(other, transform().Position()));
  // Only the gate's data is read here, so it can stay switched off. Its cost replaces the key item
  // cost; the two never add up.
  if (const GateWidget* gate = internal_gate_widget.get()) {
    Log::Info("{}: hits the Lumi with its gate {}", gameObject().Path(), gate->gameObject().name());
    HandToPasser(other, passer, gate->Record());
  } else if (LumiCharacterControllerWidget* runner = RunnerOf(other.body_object())) {
    Log::Info("{}: hits the Lumi: -{} key item", gameObject().Path(), kObstacleKeyItemCost);
    runner->IncrementKeyItem(-kObstacleKeyItemCost);
    runner->IndicateCollectionStatus(false, true);
  } else {
    Log::Once(fmt::format("obstacle-no-runner {}", gameObject().Path()),
              fmt::format("{}: hit the Lumi, but she has no runner to take the cost", gameObject().Path()));
  }
  // One that stays hits again the next time she runs into it (its rules
  // make every entry count).
  if (enemy_dies_on_trigger) gameObject().SetActive(false);
}

}  // namespace lumi
