/*
 * Works out a canvas's scale, checks authored values, and decides whether canvas groups let an
 * object take input. A canvas registers with the world's UiService when enabled and leaves it when
 * disabled. Group locks are not cached: AllowsInteraction walks from the object up through its
 * parents on each call.
 */
#include "platform/ui/canvas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Canvas)
LUMI_REGISTER_COMPONENT(CanvasGroup)

float Canvas::ScaleFor(glm::vec2 screen) const {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // A blend in log space, so a screen twice as wide and half as tall as the
  // reference keeps the scale at 1 when matching halfway.
  float by_width = std::log2(screen.x / reference_resolution.x);
  float by_height = std::log2(screen.y / reference_resolution.y);
  float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
  // With a 1080 × 1920 reference and a 2160 × 1920 screen, by_width is 1 and by_height 0; a match
  // of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(by_width + (by_height - by_width) * match);
}

void Canvas::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negated range test so that NaN, which fails the comparison, is reported too.
  if (!(reference_resolution.x > 0 && reference_resolution.y > 0)) {
    problems.push_back(fmt::format("reference_resolution [{}, {}] must be above 0 both ways", reference_resolution.x,
                                   reference_resolution.y));
  }
  if (!(match_width_or_height >= 0 && match_width_or_height <= 1)) {
    problems.push_back(fmt::format("match_width_or_height {} is not within 0..1", match_width_or_height));
  }
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  // CanvasGroup is final, so its type alone tells.
  const ComponentType* group_type = &CanvasGroup::StaticType();
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->IsDestroyed() || &c->Type() != group_type) continue;
      const auto* group = static_cast<const CanvasGroup*>(c.get());
      if (group->enabled() && !group->interactable) return false;
      // Ends the scan of this object only: a disabled first group lets input through, and later
      // groups on the same object are not asked.
      break;
    }
  }
  return true;
}

void CanvasGroup::CheckContent(std::vector<std::string>& problems) const {
  if (!(alpha >= 0 && alpha <= 1)) problems.push_back(fmt::format("alpha {} is not within 0..1", alpha));
}

void Canvas::OnEnable() { world().Service<UiService>().Add(*this); }

void Canvas::OnDisable() {
  if (auto* ui = world().FindService<UiService>()) ui->Remove(*this);
}

void CanvasGroup::Properties(PropertyTable<CanvasGroup>& table) { table.Add("alpha", &CanvasGroup::alpha); }

void CanvasGroup::Operations(OperationTable<CanvasGroup>& ops) { ops.Add("SetAlpha", &CanvasGroup::SetAlpha); }

}  // namespace lumi
