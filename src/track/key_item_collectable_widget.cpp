/*
 * Dresses a key-item ring in the level's look, keeps it spinning, and turns a touch into puffs and
 * a record for the passer. On the first frame the ring's kind is looked up in the level's manager,
 * and its material and verdict go through SetUp; when the lookup fails, the authored values stay.
 * The record carries the verdict and a pointer back to the ring. The chime's pitch and time live
 * in a world service, so one ring carries on the run another began.
 */
#include "track/key_item_collectable_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "presentation/sounds_manager.h"
#include "presentation/vfx_manager.h"
#include "track/pick_up_spinners.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(KeyItemCollectableWidget)

namespace {
constexpr float kChimeVolume = 0.1f;
constexpr float kChimeStep = 0.1f;
constexpr float kBadChimePitch = 0.2f;
}  // namespace

void KeyItemCollectableWidget::OnFirstFrame() {
  const KeyItemManager* manager = KeyItemManager::instance;
  if (!manager) {
    Log::Once("ring-no-manager", "A key item ring found no KeyItemManager in the level; rings keep their own look");
    return;
  }
  const KeyItemCollectableData* kind = manager->GetMyData(keyItemCollectableID);
  if (!kind) {
    // A ring of a kind the level forgot: it keeps its authored look and
    // verdict rather than read an entry that is not there.
    Log::Once(fmt::format("ring-no-kind {}", EnumText(keyItemCollectableID)),
              fmt::format("{}: the level's KeyItemManager has no ring kind {}; the ring keeps its own look",
                          gameObject().Path(), EnumText(keyItemCollectableID)));
    return;
  }
  SetUp(KeyItemManager::LevelKeyItemID(), kind->prepared_material, kind->IS_GOOD);
}

void KeyItemCollectableWidget::OnEnable() {
  if (spin && !triggered) StartSpin();
}

void KeyItemCollectableWidget::OnDisable() { StopSpin(); }

void KeyItemCollectableWidget::StartSpin() {
  // An id of 0 means not spinning. Both OnEnable and SetUp come here, and a second Start would
  // overwrite the first id, leaving that spinner with no way to be stopped.
  if (spin_id_ != 0 || !visual_holder) return;
  spin_id_ = world().Service<PickUpSpinners>().Start(*visual_holder, spin_rate);
}

void KeyItemCollectableWidget::StopSpin() {
  if (spin_id_ == 0) return;
  if (auto* spinners = world().FindService<PickUpSpinners>()) spinners->Stop(spin_id_);
  spin_id_ = 0;
}

void KeyItemCollectableWidget::SetUp(KeyItemID key_id, const std::shared_ptr<Material>& shared_mat, bool is_good) {
  IS_GOOD = is_good;
  if (!gameObject().active_self()) gameObject().SetActive(true);
  SetVisual(key_id, shared_mat);
  if (shared_mat) MY_MAIN_COLOR = shared_mat->color();
  if (spin && !triggered) StartSpin();
}

void KeyItemCollectableWidget::SetVisual(KeyItemID id, const std::shared_ptr<Material>& shared_mat) {
  // The index stays -1 when no look matches; with duplicate ids the first entry wins.
  active_ = -1;
  for (std::size_t i = 0; i < keyItemVisualDatas.size(); ++i) {
    if (keyItemVisualDatas[i].keyItemID == id) {
      active_ = int(i);
      break;
    }
  }
  const GameObject* shown = active_ >= 0 ? keyItemVisualDatas[std::size_t(active_)].holder.get() : nullptr;
  // Holders are compared, not entries, because looks may share one. If entries 0 and 1 share an
  // egg and entry 1 is active, entry 0 must not switch that egg off.
  for (const KeyItemVisualData& look : keyItemVisualDatas) {
    GameObject* holder = look.holder.get();
    if (holder && holder != shown && holder->active_self()) holder->SetActive(false);
  }
  if (active_ < 0) return;
  KeyItemVisualData& look = keyItemVisualDatas[std::size_t(active_)];
  if (GameObject* holder = look.holder.get(); holder && !holder->active_self()) holder->SetActive(true);
  if (Renderer* r = look.visual_renderer.get(); r && shared_mat) r->SetSharedMaterial(0, shared_mat);
}

const KeyItemVisualData* KeyItemCollectableWidget::ACTIVE_keyItemVisualData() const {
  return active_ >= 0 && std::size_t(active_) < keyItemVisualDatas.size() ? &keyItemVisualDatas[std::size_t(active_)]
                                                                           : nullptr;
}

CollectionRecord KeyItemCollectableWidget::Record() {
  CollectionRecord record;
  record.kind = CollectionKind::key_item_ring;
  record.good = IS_GOOD;
  record.ring = this;
  return record;
}

void KeyItemCollectableWidget::Triggered(Collider& other, Passer passer) {
  StopAllRoutines();
  StopSpin();
  // Only the visual is hidden: the ring's root stays active, and the record handed over below
  // still points to this ring.
  if (Transform* visual = visual_holder.get()) visual->gameObject().SetActive(false);
  const glm::vec3 at = effect_pos_point ? effect_pos_point->Position() : transform().Position();
  if (IS_GOOD) {
    VFXManager::Play(&VFXManager::gate_collected_good, transform().Position());
    VFXManager::Play(&VFXManager::item_collected_good_effect, at);
  } else {
    VFXManager::Play(&VFXManager::item_collected_bad_effect, at);
  }
  HandToPasser(other, passer, Record());
}

void KeyItemCollectableWidget::PlayGoodCollectSound() {
  KeyItemRingChime& chime = world().Service<KeyItemRingChime>();
  const double now = world().time().GameClock();
  // The gap runs from the previous good ring, not from the start of the run: rings at 10.0, 10.4
  // and 10.8 seconds chime at 1.0, 1.1 and 1.2, and one at 11.4 starts again at 1.0. any_collected
  // keeps the initial time of 0.0 from counting as a ring taken.
  const bool in_a_run = chime.any_collected && now - chime.last_time_ring_collected <= kChimeRunSeconds;
  SoundsManager* sounds = SoundsManager::instance;
  if (in_a_run) {
    chime.pitch += kChimeStep;
    SoundSource* own = my_audio_source.get();
    if (own && sounds) {
      own->pitch = chime.pitch;
      own->PlayOneShot(sounds->key_item_collect_sound_GOOD, kChimeVolume);
    }
  } else {
    chime.pitch = 1.0f;
    SoundsManager::Play(&SoundsManager::key_item_collect_sound_GOOD, kChimeVolume);
  }
  chime.last_time_ring_collected = now;
  chime.any_collected = true;
}

void KeyItemCollectableWidget::PlayBadCollectSound() {
  SoundSource* own = my_audio_source.get();
  SoundsManager* sounds = SoundsManager::instance;
  if (!own || !sounds) return;
  // The good clip played very low serves as the bad sound. The shared chime is left untouched, so
  // a bad ring neither ends nor extends a run.
  own->pitch = kBadChimePitch;
  own->PlayOneShot(sounds->key_item_collect_sound_GOOD, kChimeVolume);
}

}  // namespace lumi
