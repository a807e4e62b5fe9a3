/*
 * Shows a short text on a panel that rises from a screen position, shrinks to nothing and is then
 * switched off. SetUp ends the message under way and starts IndicationRoutine, which moves the
 * panel frame by frame and then waits for a separate ScaleTo routine. The handles of both routines
 * are kept, so that StopIndication can end a message in either phase.
 */
#include "presentation/generic_indication_widget.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(GenericIndicationWidget)

void GenericIndicationWidget::SetUp(const std::string& text, const glm::vec3& show_start_pos, float duration) {
  if (main_text) main_text->SetText(text);
  if (my_rect_transform) my_rect_transform->gameObject().SetActive(true);
  // Must come before the new routine starts, or the old one would go on setting the same panel's
  // position.
  StopIndication();
  active_indication_routine = StartRoutine(IndicationRoutine(glm::vec2(show_start_pos), duration));
  // Takes off the theme colour an earlier message may have left.
  if (background_image) background_image->color = default_background_color;
}

void GenericIndicationWidget::SetUp(const std::string& text, const glm::vec3& show_start_pos, float duration,
                                    IndicationTheme theme) {
  SetUp(text, show_start_pos, duration);
  // Set after the plain SetUp, which puts the default colour back.
  if (background_image) background_image->color = GetThemeMainColor(theme);
}

// The first entry for a theme wins; a theme without an entry gives `Color::Clear()`.
Color GenericIndicationWidget::GetThemeMainColor(IndicationTheme theme) const {
  for (const IndcationThemeData& entry : indication_themes) {
    if (entry.indicationTheme == theme) return entry.main_color;
  }
  return Color::Clear();
}

void GenericIndicationWidget::StopIndication() {
  // The shrink belongs to the message it ends: a new message must not keep
  // shrinking the panel it has just shown.
  StopRoutine(shrink_routine_);
  StopRoutine(active_indication_routine);
  // A shrink stopped halfway leaves the panel at, say, 0.4 of its size.
  if (my_rect_transform) my_rect_transform->transform().SetLocalScale(glm::vec3(1.0f));
}

// Without both marker points the distance is 0 and the panel stays at its start position.
float GenericIndicationWidget::RiseDistance() const {
  if (!internal_top_point || !internal_bottom_point) return 0.0f;
  return glm::distance(internal_top_point->ScreenPosition(), internal_bottom_point->ScreenPosition());
}

Routine GenericIndicationWidget::IndicationRoutine(glm::vec2 start, float duration) {
  if (!my_rect_transform) co_return;
  Ref<RectLayout> panel = my_rect_transform;
  panel->transform().SetLocalScale(glm::vec3(1.0f));
  panel->gameObject().SetActive(true);
  const float rise = RiseDistance();
  const double began = world().time().GameClock();
  for (;;) {
    if (!panel) co_return;
    // A message of no length is shown at its top at once.
    const double elapsed = world().time().GameClock() - began;
    // The clamp ends the rise exactly at the top even when a frame comes late. With a rise of 80
    // and a duration of 2, after 0.5 seconds the ratio is 0.25 and 20 is added to y.
    const float ratio = duration > 0.0f ? float(std::clamp(elapsed / double(duration), 0.0, 1.0)) : 1.0f;
    panel->SetScreenPosition(start + glm::vec2(0.0f, rise * ratio));
    if (ratio >= 1.0f) break;
    co_await NextFrame();
  }
  shrink_routine_ = ScaleTo(panel->transform(), glm::vec3(0.0f), kShrinkSeconds);
  co_await shrink_routine_;
  // The panel may have gone during the wait, so it is tested again. Its scale stays at zero until
  // the next message resets it.
  if (panel) panel->gameObject().SetActive(false);
}

RoutineHandle GenericIndicationWidget::ScaleTo(Transform& object, const glm::vec3& end_scale, float duration,
                                               std::function<void()> callback) {
  return StartRoutine(ScaleToRoutine(Ref<Transform>(&object), end_scale, duration, std::move(callback)));
}

// The arguments are held by value because the routine runs on over later frames, after its
// caller's own variables may be gone.
Routine GenericIndicationWidget::ScaleToRoutine(Ref<Transform> object, glm::vec3 end_scale, float duration,
                                                std::function<void()> callback) {
  if (object && duration > 0.0f) {
    const glm::vec3 from = object->local_scale();
    const double began = world().time().GameClock();
    for (;;) {
      // Measured from the start scale, not step by step: going from 1 to 0, t = 0.25 gives 0.75
      // whatever the frame rate.
      const float t = float(std::min((world().time().GameClock() - began) / double(duration), 1.0));
      if (!object) break;
      object->SetLocalScale(from + (end_scale - from) * t);
      if (t >= 1.0f) break;
      co_await NextFrame();
    }
  } else if (object) {
    object->SetLocalScale(end_scale);
  }
  // Also called when the object was missing or vanished on the way, so it does not prove that the
  // end scale was reached.
  if (callback) callback();
}

}  // namespace lumi
