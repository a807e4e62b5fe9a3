#include "track/money_item_widget.h"

#include "persistence/save_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"
#include "track/pick_up_spinners.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MoneyItemWidget)
LUMI_REGISTER_COMPONENT(ChestKeyItemWidget)

namespace {
int StartSpin(Component& owner, Transform* visual, const glm::vec3& rate) {
  if (!visual) return 0;
  return owner.world().Service<PickUpSpinners>().Start(*visual, rate);
}
void StopSpin(Component& owner, int& id) {
  if (id == 0) return;
  if (auto* spinners = owner.world().FindService<PickUpSpinners>()) spinners->Stop(id);
  id = 0;
}
// The visual hides; the burst and its sound stay where the pick-up was.
void Hide(Ref<Transform>& visual) {
  if (Transform* t = visual.get()) t->gameObject().SetActive(false);
}
void PlayOwn(Ref<ParticleEmitter>& effect) {
  if (ParticleEmitter* e = effect.get()) {
    if (!e->gameObject().active_self()) e->gameObject().SetActive(true);
    e->Play();
  }
}
}  // namespace

// --------------------------------------------------------------- coin --

void MoneyItemWidget::Operations(OperationTable<MoneyItemWidget>& ops) { ops.Add("Collect", &MoneyItemWidget::Collect); }

void MoneyItemWidget::OnEnable() {
  if (spin && !triggered && spin_id_ == 0) spin_id_ = StartSpin(*this, visual_holder.get(), spin_rate);
}

void MoneyItemWidget::OnDisable() { StopSpin(*this, spin_id_); }

void MoneyItemWidget::Triggered(Collider&, Passer) { Take(); }

void MoneyItemWidget::Collect() {
  if (triggered) return;
  triggered = true;
  VFXManager::Play(Rules().burst, transform().Position());
  Take();
}

void MoneyItemWidget::Take() {
  StopAllRoutines();
  StopSpin(*this, spin_id_);
  Hide(visual_holder);
  PlayOwn(collected_effect);
  if (SoundSource* sound = my_audiosource.get()) sound->Play();
  if (SaveData* save = TrackLevel::LiveSave()) save->IncrementCoinCount(coin_increment_amount);
}

// ---------------------------------------------------------- chest key --

void ChestKeyItemWidget::OnEnable() {
  if (spin && !triggered && spin_id_ == 0) spin_id_ = StartSpin(*this, visual_holder.get(), spin_rate);
}

void ChestKeyItemWidget::OnDisable() { StopSpin(*this, spin_id_); }

void ChestKeyItemWidget::Triggered(Collider&, Passer) { Take(); }

void ChestKeyItemWidget::Collect() {
  if (triggered) return;
  triggered = true;
  VFXManager::Play(Rules().burst, transform().Position());
  Take();
}

void ChestKeyItemWidget::Take() {
  StopSpin(*this, spin_id_);
  Hide(visual_holder);
  PlayOwn(collected_effect);
  SoundsManager::Play(&SoundsManager::chest_key_collected_sound, 0.3f);
  if (SaveData* save = TrackLevel::LiveSave()) save->IncrementChestKeysCount(1);
}

}  // namespace lumi
