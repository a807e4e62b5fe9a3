/*
 * Handles taking a coin or chest key from the track and paying it into the save. A touch comes in
 * through Triggered and a request from other code through Collect; both end in Take, which stops
 * the spin, hides the visual, plays the effect and calls the kind's own Pay. A spin id of 0 means
 * that no spin is running.
 */
#include "track/money_item_widget.h"

#include "persistence/save_data.h"
#include "platform/game_object.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"
#include "track/pick_up_spinners.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MoneyItemWidget)
LUMI_REGISTER_COMPONENT(ChestKeyItemWidget)

// ------------------------------------------------------ spinning pick-up --

void SpinningPickUpWidget::OnEnable() {
  // A pick-up already taken does not spin again when enabled, and a running spin is not started
  // twice.
  if (spin && !triggered && spin_id_ == 0 && visual_holder) {
    spin_id_ = world().Service<PickUpSpinners>().Start(*visual_holder, spin_rate);
  }
}

void SpinningPickUpWidget::OnDisable() { StopSpin(); }

void SpinningPickUpWidget::StopSpin() {
  if (spin_id_ == 0) return;
  if (auto* spinners = world().FindService<PickUpSpinners>()) spinners->Stop(spin_id_);
  spin_id_ = 0;
}

void SpinningPickUpWidget::Triggered(Collider&, Passer) { Take(); }

// Bypasses the touch handling, so it checks and sets `triggered` and plays the burst from Rules()
// itself.
void SpinningPickUpWidget::Collect() {
  if (triggered) return;
  triggered = true;
  VFXManager::Play(Rules().burst, transform().Position());
  Take();
}

void SpinningPickUpWidget::Take() {
  StopAllRoutines();
  StopSpin();
  // The visual hides; its own burst and sound stay where the pick-up was.
  if (Transform* visual = visual_holder.get()) visual->gameObject().SetActive(false);
  if (ParticleEmitter* effect = collected_effect.get()) {
    if (!effect->gameObject().active_self()) effect->gameObject().SetActive(true);
    effect->Play();
  }
  Pay();
}

// --------------------------------------------------------------- coin --

void MoneyItemWidget::Operations(OperationTable<MoneyItemWidget>& ops) {
  ops.Add("Collect", static_cast<void (MoneyItemWidget::*)()>(&MoneyItemWidget::Collect));
}

void MoneyItemWidget::Pay() {
  if (SoundSource* sound = my_audiosource.get()) sound->Play();
  // Without a live save the sound still plays but no coins are counted.
  if (SaveData* save = TrackLevel::LiveSave()) save->IncrementCoinCount(coin_increment_amount);
}

// ---------------------------------------------------------- chest key --

void ChestKeyItemWidget::Pay() {
  SoundsManager::Play(&SoundsManager::chest_key_collected_sound, 0.3f);
  if (SaveData* save = TrackLevel::LiveSave()) save->IncrementChestKeysCount(1);
}

}  // namespace lumi
