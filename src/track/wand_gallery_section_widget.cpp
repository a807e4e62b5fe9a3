/*
 * Runs the wand gallery from the touch that opens it to the moment she runs on. Triggered takes
 * control from the runner, hands it to the wand's hand and starts GalleryRoutine, which each frame
 * asks TargetHit whether the hand's ray has found a listed bubble. A hit or the time limit ends
 * the wait; then the gift is given, the bubbles go, and the hand is put away before the runner is
 * freed.
 */
#include "track/wand_gallery_section_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/vfx_manager.h"
#include "track/track_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(WandTargetWidget)
LUMI_REGISTER_COMPONENT(WandGallerySectionWidget)

namespace {
// Set when a gallery opens; its closing or destruction clears it only if it still points to that
// gallery, so one never wipes out another's entry.
WandGallerySectionWidget* g_running = nullptr;
}

void WandTargetWidget::OnFirstFrame() {
  // The gift's gate is hidden, so it never colours itself: it is judged
  // here, as a gate on the track would be.
  if (GateWidget* g = gate.get()) g->UpdateGateVisual(TrackLevel::RequiredBuild());
}

bool WandTargetWidget::IsGood() const {
  const GateWidget* g = gate.get();
  return g && g->IsGood();
}

void WandGallerySectionWidget::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negated test so that a NaN is reported as well.
  if (!(time_limit > 0.0f)) problems.push_back(fmt::format("\"time_limit\" {}: above 0", time_limit));
  if (targets.empty()) problems.push_back("a wand gallery needs bubbles to aim at (\"targets\")");
}

WandGallerySectionWidget* WandGallerySectionWidget::Running() { return g_running; }

void WandGallerySectionWidget::OnDestroy() {
  if (g_running == this) g_running = nullptr;
}

void WandGallerySectionWidget::Triggered(Collider& other, Passer /*passer*/) {
  LumiCharacterControllerWidget* runner = RunnerOf(other.body_object());
  WeaponControllerWidget* hand = weaponControllerWidget.get();
  // The base has already marked the section spent, so running through here uses it up.
  if (!runner || !hand) {
    Log::Info("{}: no runner or hand for the wand gallery; she runs through", gameObject().Path());
    return;
  }
  // Taken before the movement is stopped, so the routine can restart the same kind at the end.
  const MovementKind before = runner->RunningMovementKind();
  runner->StopActiveMovementRoutine();
  // The finger is the hand's now: her touch layer lets go (she stands).
  runner->DisableCharacterMovementControls();
  hand->Activate(true);
  running = true;
  g_running = this;
  Log::Info("{}: the wand gallery opens", gameObject().Path());
  StartRoutine(GalleryRoutine(runner, before));
}

WandTargetWidget* WandGallerySectionWidget::TargetHit() const {
  const WeaponControllerWidget* hand = weaponControllerWidget.get();
  const Collider* hit = hand && hand->PROCESS_TARGET_WAS_HIT ? hand->TARGET_WAS_HIT.collider.get() : nullptr;
  if (!hit) return nullptr;
  // The collider may sit on a child of the bubble, so the search goes up through its parents.
  WandTargetWidget* target = hit->gameObject().GetComponentInParent<WandTargetWidget>();
  for (const auto& t : targets) {
    if (t.get() == target && !target->burst) return target;
  }
  return nullptr;
}

Routine WandGallerySectionWidget::GalleryRoutine(Ref<LumiCharacterControllerWidget> runner, MovementKind before) {
  const double opened = world().time().GameClock();
  WandTargetWidget* chosen = nullptr;
  for (;;) {
    WeaponControllerWidget* hand = weaponControllerWidget.get();
    if (!hand) break;
    // The hit is checked before the clock, so a bubble hit on the last frame still counts. Opened
    // at 10 with a limit of 6, the wait ends on the first frame at 16 or later.
    if ((chosen = TargetHit())) break;
    // Aimed at something else: not a choice; aim on.
    hand->PROCESS_TARGET_WAS_HIT = false;
    if (world().time().GameClock() - opened >= time_limit) break;
    co_await NextFrame();
  }
  if (chosen) {
    chosen->burst = true;
    Log::Info("{}: the wand bursts {}", gameObject().Path(), chosen->gameObject().name());
    const GateWidget* gift = chosen->gate.get();
    VFXManager::Play(chosen->IsGood() ? &VFXManager::item_collected_good_effect : &VFXManager::item_collected_bad_effect,
                     chosen->transform().Position());
    // The runner is held as a Ref and looked up again, as she may have gone during the wait.
    if (LumiCharacterControllerWidget* lumi = runner.get(); lumi && gift) lumi->GateCollected(gift->Record());
  } else {
    Log::Info("{}: time is up; the bubbles float away", gameObject().Path());
  }
  // Every bubble goes: the one burst, and the others float off.
  for (const auto& t : targets) {
    if (WandTargetWidget* target = t.get()) target->gameObject().SetActive(false);
  }
  // This also forgets the last hit and returns the hand to its rest position.
  if (WeaponControllerWidget* hand = weaponControllerWidget.get()) hand->Activate(false);
  running = false;
  if (g_running == this) g_running = nullptr;
  if (LumiCharacterControllerWidget* lumi = runner.get()) {
    lumi->EnableCharacterMovementControls();
    // She runs on as she ran in, from where she stood.
    lumi->RestartMovement(before);
  }
}

}  // namespace lumi
