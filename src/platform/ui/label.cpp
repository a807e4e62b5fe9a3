/*
 * Sets a label's text on demand and keeps the result until something that shapes it changes.
 * Layout picks the size, from the interface service's placement or else from WorldRect, and
 * LayoutIn compares text, settings and font generation with those of the last build before it
 * reuses or rebuilds. Colour and the visible character count are no part of that comparison, so
 * fading a label or typing it out does not lay the text out again.
 */
#include "platform/ui/label.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Label)

void Label::Properties(PropertyTable<Label>& table) {
  table.Add(
      "color.r", [](const Label& l) { return l.color.r; }, [](Label& l, float v) { l.color.r = v; });
  table.Add(
      "color.g", [](const Label& l) { return l.color.g; }, [](Label& l, float v) { l.color.g = v; });
  table.Add(
      "color.b", [](const Label& l) { return l.color.b; }, [](Label& l, float v) { l.color.b = v; });
  table.Add(
      "color.a", [](const Label& l) { return l.color.a; }, [](Label& l, float v) { l.color.a = v; });
  table.Add("font_size", &Label::font_size);
}

void Label::Operations(OperationTable<Label>& ops) {
  ops.Add("SetText", &Label::SetText);
  ops.Add("SetMaxVisibleCharacters", &Label::SetMaxVisibleCharacters);
}

void Label::CheckContent(std::vector<std::string>& problems) const {
  if (!(font_size > 0)) problems.push_back(fmt::format("font_size {} must be above 0", font_size));
  // The size range matters only to auto size, so a label of fixed size may hold any values here.
  if (auto_size && !(font_size_min > 0 && font_size_min <= font_size_max)) {
    problems.push_back(
        fmt::format("auto size needs 0 < font_size_min ({}) <= font_size_max ({})", font_size_min, font_size_max));
  }
  if (!(line_spacing > 0)) problems.push_back(fmt::format("line_spacing {} must be above 0", line_spacing));
  // Only -1 passes as the way to ask for all, although IsCharacterVisible treats every negative
  // count alike.
  if (max_visible_characters < -1) {
    problems.push_back(fmt::format("max_visible_characters {} must be -1 (all) or more", max_visible_characters));
  }
  for (int icon : RichText::MissingIcons(text)) {
    problems.push_back(fmt::format("text asks for <sprite={}>, an icon the game does not have", icon));
  }
}

void Label::OnEnable() { world().Service<UiService>().Add(*this); }
void Label::OnDisable() { world().Service<UiService>().Remove(*this); }

// LayoutIn notices a changed setting only through this struct, so a new field that affects layout
// must be copied here or the kept layout goes stale.
TextSettings Label::Settings(glm::vec2 size) const {
  TextSettings s;
  s.width = size.x;
  s.height = size.y;
  s.font_size = font_size;
  s.bold = bold;
  s.horizontal = horizontal_alignment;
  s.vertical = vertical_alignment;
  s.wrap = wrap;
  s.line_spacing = line_spacing;
  s.auto_size = auto_size;
  s.font_size_min = font_size_min;
  s.font_size_max = font_size_max;
  return s;
}

const TextLayout& Label::LayoutIn(glm::vec2 size) const {
  TextSettings s = Settings(size);
  // The text is compared last, so a changed font or setting skips the string comparison. One
  // layout is kept: calls that alternate between two sizes rebuild each time, and a reference
  // returned earlier then shows the newer layout.
  if (laid_fonts_ != Fonts::generation() || !(s == laid_settings_) || text != laid_text_) {
    layout_.Build(text, s);
    laid_text_ = text;
    laid_settings_ = s;
    laid_fonts_ = Fonts::generation();
  }
  return layout_;
}

const TextLayout& Label::Layout() const {
  UiLocation where;
  // The local size is the one before the element's scale, so scaling a label does not rewrap its
  // text.
  if (world().Service<UiService>().Locate(gameObject(), where)) return LayoutIn(where.element.local.size());
  return LayoutIn(WorldRect().size());
}

UiRect Label::WorldRect() const {
  const RectLayout* rect = GetComponent<RectLayout>();
  if (!rect) return {};
  // Puts the pivot on the object's origin: a size of 200 by 50 with pivot (0.5, 0) spans (-100, 0)
  // to (100, 50).
  return {-rect->pivot * rect->size, (glm::vec2(1.0f) - rect->pivot) * rect->size};
}

Color Label::QuadColor(const TextQuad& quad) const {
  // Icons keep their own colours (a gold coin in a green "+10"); only the
  // label's fading reaches them.
  if (quad.sprite >= 0) return {1, 1, 1, color.a * (quad.colored ? quad.color.a : 1.0f)};
  if (!quad.colored) return color;
  // The two alphas multiply, so a tag at 0.5 in a label at 0.5 draws at 0.25 and still fades out
  // with the label.
  return {quad.color.r, quad.color.g, quad.color.b, quad.color.a * color.a};
}

}  // namespace lumi
