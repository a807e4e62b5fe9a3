#include "track/bomb_widget.h"

#include "flow/game_play_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "presentation/sounds_manager.h"
#include "track/pick_up_spinners.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BombWidget)

namespace {
constexpr float kBlastVolume = 0.3f;
}

void BombWidget::Operations(OperationTable<BombWidget>& ops) { ops.Add("Die", &BombWidget::Die); }

void BombWidget::OnEnable() {
  // The spinners' service turns it only while it is near and in front of
  // the camera, so the bombs of a long level cost nothing out of sight.
  if (!triggered && spin_id_ == 0 && visual_holder) {
    spin_id_ = world().Service<PickUpSpinners>().Start(*visual_holder, spin_rate);
  }
}

void BombWidget::OnDisable() { StopSpin(); }

void BombWidget::StopSpin() {
  if (spin_id_ == 0) return;
  if (auto* spinners = world().FindService<PickUpSpinners>()) spinners->Stop(spin_id_);
  spin_id_ = 0;
}

void BombWidget::Triggered(Collider& /*other*/, Passer /*passer*/) {
  StopSpin();
  if (Transform* visual = visual_holder.get()) visual->gameObject().SetActive(false);
  if (ParticleEmitter* blast = collected_effect.get()) {
    blast->gameObject().SetActive(true);
    blast->Play();
  }
  SoundsManager::Play(&SoundsManager::bomb_explosion_sound, kBlastVolume);
  Log::Info("{}: the bomb goes off", gameObject().Path());
  if (GamePlayManager* game = GamePlayManager::instance) {
    game->DeathOccurred();
  } else {
    Log::Info("{}: no game play manager to report the Lumi's death to", gameObject().Path());
  }
}

}  // namespace lumi
