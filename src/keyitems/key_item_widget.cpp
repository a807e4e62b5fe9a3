/*
 * Keeps a key item's score and shows it as size and as a coloured flash. Gates and increments
 * change the total score at once, and a display routine then eases the displayed score towards it,
 * calling the virtual ShowDisplayedScore at each step so that subclasses can show it their own
 * way. A separate flash routine drives the overlay of the item's own material. Starting either
 * routine first stops its predecessor, so two never write the same value. OnFirstFrame runs SetUp
 * before it sets the starting score.
 */
#include "keyitems/key_item_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/common.hpp>

#include "character/character_structure_widget.h"
#include "keyitems/key_item_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(KeyItemWidget)

namespace {
constexpr double kDisplaySeconds = 0.25;
// Used once for the way in and once for the way out, so a full flash lasts 0.2 s.
constexpr double kFlashHalfSeconds = 0.1;

const char* kMainTextureTintColor = "_MainTextureTintColor";
const char* kOverlayColor = "_OverlayColor";
const char* kOverlayAlpha = "_OverlayAlpha";
const char* kEmissionColor = "_EmissionColor";

// The share of `seconds` passed since `start`, within 0..1.
float ShareSince(const Time& time, std::int64_t start, double seconds) {
  const double elapsed = Time::TicksToSeconds(time.GameTicks() - start);
  // 0.1 s into a 0.25 s ease gives 0.4. The clamp makes a long frame land on exactly 1, which the
  // routines' loops rely on both to end and to show the final value.
  return float(std::clamp(elapsed / seconds, 0.0, 1.0));
}
}  // namespace

void KeyItemWidget::Operations(OperationTable<KeyItemWidget>& ops) { AddKeyItemOperations(ops); }

void KeyItemWidget::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negated comparison so that NaN is reported too.
  if (!(max_score > 0.0f)) problems.push_back("\"max_score\" must be above 0: progress is the score over it");
  if (start_progress < 0.0f || start_progress > 1.0f) {
    problems.push_back("\"start_progress\" is a share of max_score in 0..1");
  }
}

void KeyItemWidget::SetOwner(CharacterStructureWidget* owner) { owner_ = owner; }

void KeyItemWidget::OnFirstFrame() {
  SetUp();
  // Comes after SetUp and so overrides any score set there. A start_progress of 0.2 with max_score
  // 50 gives 10, and the displayed score is set equal so the item appears at that size instead of
  // growing into it.
  total_score = start_progress * max_score;
  displayed_score = total_score;
  UpdateVisual();
}

void KeyItemWidget::SetUp() {
  Renderer* renderer = display_renderer.get();
  if (!renderer) return;
  // Without a renderer or material, material_instance stays null and flashes do nothing; the score
  // and the size still work.
  material_instance = renderer->OwnMaterial(0);
  if (!material_instance) return;
  // The item wears the colour of the level's first ring kind, so rings and
  // item read as one family.
  const KeyItemCollectableData* first_kind =
      KeyItemManager::instance ? KeyItemManager::instance->GetMyData(KeyItemCollectableID::type_zero) : nullptr;
  if (first_kind) {
    material_instance->SetColor(kMainTextureTintColor, first_kind->color);
  } else {
    Log::Once(fmt::format("key-item-tint:{}", EnumText(keyItemID)),
              fmt::format("KeyItemWidget {}: the level has no key item manager with a type_zero ring kind; the "
                          "item keeps its own colour",
                          EnumText(keyItemID)));
  }
  SetOverlay(material_instance->GetColor(kOverlayColor), 0.0f);
}

void KeyItemWidget::Increment(float amount) {
  Log::Info("Increment {}", amount);
  // The score stays within 0..max_score, but the flash goes by the sign of the amount, not by what
  // changed: an increment on a full item still flashes good, and so does an amount of 0.
  total_score = std::clamp(total_score + amount, 0.0f, max_score);
  if (flash_increment) FlashColor(amount >= 0.0f);
  UpdateVisual();
}

// Add and subtract go through Increment and so obey flash_increment; multiply and divide flash
// regardless of it, in a colour fixed by the process. For example, subtracting 30 from a score of
// 20 leaves 0.
void KeyItemWidget::ApplyScoreManipulation(GateProcess process, float amount) {
  switch (process) {
    case GateProcess::add:
      Increment(amount);
      break;
    case GateProcess::subtract:
      Increment(-amount);
      break;
    case GateProcess::multiply:
      total_score = std::clamp(total_score * amount, 0.0f, max_score);
      FlashColor(true);
      UpdateVisual();
      break;
    case GateProcess::divide:
      // A divide by nothing would throw the score to infinity: the gate is
      // spent without effect.
      if (amount == 0.0f) break;
      total_score = std::clamp(total_score / amount, 0.0f, max_score);
      FlashColor(false);
      UpdateVisual();
      break;
    // Neither touches the score, the flash or the display routine.
    case GateProcess::set:
    case GateProcess::none:
      break;
  }
}

// Not clamped, unlike ScoreShare, so a progress set outside 0..1 is reported as it is.
float KeyItemWidget::GetCurrentProgress() const { return max_score > 0.0f ? total_score / max_score : 0.0f; }

// Jumps without easing or flash. The running display routine has to be stopped, or its next step
// would overwrite the displayed score with a value eased from its old start. The progress is not
// clamped here.
void KeyItemWidget::SetCurrentProgress(float progress) {
  total_score = max_score * progress;
  displayed_score = total_score;
  StopRoutine(display_routine_);
  ShowDisplayedScore();
}

void KeyItemWidget::IndicateFlash(bool good) {
  FlashColor(good);
  UpdateVisual();
}

void KeyItemWidget::UpdateVisual() {
  // Stopped before the active check, so an old ease cannot go on after the item has been put away.
  StopRoutine(display_routine_);
  if (!gameObject().active_in_hierarchy()) {
    // A key item put away (not carried) shows its score when it comes out.
    displayed_score = total_score;
    ShowDisplayedScore();
    return;
  }
  display_routine_ = StartRoutine(UpdateVisualRoutine());
}

Routine KeyItemWidget::UpdateVisualRoutine() {
  const Time& time = world().time();
  const std::int64_t start = time.GameTicks();
  // The start is fixed while the total is read anew each step. From 10 to 30, a share of 0.4 shows
  // 18; a change at that moment restarts the ease from 18, so the size never jumps back.
  const float from = displayed_score;
  for (;;) {
    const float t = ShareSince(time, start, kDisplaySeconds);
    // Linear on purpose: the item swells at an even pace, the flash is
    // what catches the eye.
    displayed_score = from + (total_score - from) * t;
    ShowDisplayedScore();
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  // Reached only when the ease runs to its end, not when a newer update stops it or when
  // UpdateVisual shows an inactive item directly.
  DisplayRoutineEnded();
}

float KeyItemWidget::DisplayedShare() const {
  return max_score > 0.0f ? std::clamp(displayed_score / max_score, 0.0f, 1.0f) : 0.0f;
}

float KeyItemWidget::ScoreShare() const {
  return max_score > 0.0f ? std::clamp(total_score / max_score, 0.0f, 1.0f) : 0.0f;
}

CharacterStructureWidget* KeyItemWidget::OwnerOrSayOnce(const char* what) const {
  // Callers must handle null. The log key holds only the object's path, so the message appears
  // once although the body items ask every frame.
  CharacterStructureWidget* owner = owner_.get();
  if (!owner) {
    Log::Once(fmt::format("key-item-no-owner:{}", gameObject().Path()),
              fmt::format("{}: nobody carries this key item, so it cannot {}", gameObject().Path(), what));
  }
  return owner;
}

void KeyItemWidget::ShowDisplayedScore() {
  Transform* visual = visual_holder.get();
  Transform* small = min_ref_point.get();
  Transform* big = max_ref_point.get();
  // All three transforms are needed, otherwise the visual keeps its pose. Scale and position are
  // blended and rotation is left alone: scales 1 and 3 at a quarter of the score give 1.5.
  if (!visual || !small || !big) return;
  const float p = DisplayedShare();
  visual->SetLocalScale(glm::mix(small->local_scale(), big->local_scale(), p));
  visual->SetLocalPosition(glm::mix(small->local_position(), big->local_position(), p));
}

void KeyItemWidget::FlashColor(bool is_good) {
  StopRoutine(flash_routine_);
  if (!material_instance) return;
  flash_routine_ = StartRoutine(FlashRoutine(is_good ? good_overlay_color : bad_overlay_color));
}

Routine KeyItemWidget::FlashRoutine(Color overlay) {
  const Time& time = world().time();
  Material* m = material_instance.get();
  if (!m) co_return;
  // Into the overlay colour over 0.1 s, then its strength back to nothing.
  const Color from_color = m->GetColor(kOverlayColor);
  // Starting from the current strength keeps an interrupted flash smooth: cut off at 0.6, the next
  // one rises from 0.6 to 1 and passes 0.8 halfway.
  const float from_alpha = m->GetFloat(kOverlayAlpha);
  std::int64_t start = time.GameTicks();
  for (;;) {
    const float t = ShareSince(time, start, kFlashHalfSeconds);
    const Color c{from_color.r + (overlay.r - from_color.r) * t, from_color.g + (overlay.g - from_color.g) * t,
                  from_color.b + (overlay.b - from_color.b) * t, from_color.a + (overlay.a - from_color.a) * t};
    SetOverlay(c, from_alpha + (1.0f - from_alpha) * t);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  // The fade-out needs its own start time; with the old one the share would already be 1 and the
  // overlay would vanish in a single step.
  start = time.GameTicks();
  for (;;) {
    const float t = ShareSince(time, start, kFlashHalfSeconds);
    SetOverlay(overlay, 1.0f - t);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
}

void KeyItemWidget::SetOverlay(const Color& color, float alpha) {
  Material* m = material_instance.get();
  if (!m) return;
  m->SetColor(kOverlayColor, color);
  m->SetFloat(kOverlayAlpha, alpha);
  // The renderer has no overlay pass of its own; the same blend as the
  // item's own glow makes the flash visible.
  m->SetColor(kEmissionColor, Color{color.r, color.g, color.b, alpha});
}

void KeyItemWidget::Disable() {
  // Stops the routines before the component is switched off, then drops both handles so that
  // neither refers to a stopped routine.
  StopAllRoutines();
  display_routine_.Reset();
  flash_routine_.Reset();
  SetEnabled(false);
}

}  // namespace lumi
