/*
 * Carries a touch through to the advert's answer and its reward. The trigger base calls Triggered,
 * which cuts the pick-up off from availability, holds the Lumi and asks for the advert;
 * VideoAdRewardedListener later frees her and, on success, pays out. One flag ties the picture to
 * availability until the touch, another lets a single answer through.
 */
#include "track/rv_collecable_item_widget.h"

#include "persistence/save_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/vfx_manager.h"
#include "track/pick_up_spinners.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RVCollecableItemWidget)

namespace {
// A video for the special-event placement adds this many event items.
constexpr int kSpecialEventItemsPerVideo = 5;
}  // namespace

void RVCollecableItemWidget::Operations(OperationTable<RVCollecableItemWidget>& ops) {
  RewardableBaseClass::AddRewardableOperations(ops);
}

void RVCollecableItemWidget::OnCreate() {
  SetUp();
  if (spin_on_start && visual_holder) spin_id_ = world().Service<PickUpSpinners>().Start(*visual_holder, spin_rate);
  if (PLACEMENT_NAME == AdPlacementName::Pluss_5_Special_Event_Items) {
    // The event's own item picture waits for the special events; until
    // then no event is running and the authored picture stays.
    Log::Once("rv-pick-up-special-event",
              "RVCollecableItemWidget: special events are not running yet; the special item picture is not shown");
  }
}

void RVCollecableItemWidget::OnDisable() {
  RewardableBaseClass::OnDisable();
  // Zero stands for no spin held, so a second switch-off stops nothing twice.
  if (spin_id_ != 0) {
    if (auto* spinners = world().FindService<PickUpSpinners>()) spinners->Stop(spin_id_);
    spin_id_ = 0;
  }
}

void RVCollecableItemWidget::RefreshAdVisuals(bool ad_available) {
  if (!visual_follows_availability_) return;
  if (Transform* visual = visual_holder.get(); visual && visual->gameObject().active_self() != ad_available) {
    visual->gameObject().SetActive(ad_available);
  }
}

void RVCollecableItemWidget::Triggered(Collider&, Passer) {
  visual_follows_availability_ = false;
  StopAllRoutines();
  UnSubscribeToAdAvailability();
  if (ParticleEmitter* burst = collected_effect.get()) {
    // Moved out from under this object first, since switching this object off below would take a
    // child burst with it.
    burst->transform().SetParent(nullptr, true);
    burst->gameObject().SetActive(true);
    burst->Play();
  }
  if (LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance) {
    lumi->DisableCharacterMovementControls();
  }
  gameObject().SetActive(false);
  WatchAd(PLACEMENT_NAME);
}

void RVCollecableItemWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  // An answer for another placement leaves the flag up, so the pick-up goes on waiting for its
  // own.
  if (!listen_for_answer_ || response_data.placement_name != EnumText(PLACEMENT_NAME)) return;
  listen_for_answer_ = false;
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  // Done before the result is looked at: a failed or skipped advert must give her controls back
  // too.
  if (lumi) lumi->EnableCharacterMovementControls();
  if (response_data.adResponseType != AdResponseType::SUCCESS) return;
  switch (PLACEMENT_NAME) {
    case AdPlacementName::Pluss_5_Special_Event_Items:
      if (SaveData* save = TrackLevel::LiveSave()) save->IncrementSpecialEventItemCount(kSpecialEventItemsPerVideo);
      break;
    case AdPlacementName::Beauty_Shield:
      if (lumi) lumi->ActivateShield(true);
      break;
    default:
      // Other placements pay nothing here, but their collected_event below still runs.
      break;
  }
  collected_event.Invoke();
}

}  // namespace lumi
