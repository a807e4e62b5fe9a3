// A line or block of the interface's text: the level number, the coin
// counter "<sprite=0>120", bubbles "<color=green>+10 <SPRITE=0>", the
// conversation box that types itself out. Rich-text tags are in rich_text.h.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text_layout.h"

namespace lumi {

// Under a canvas its rect is its object's RectLayout. A label under no
// canvas is world text (the number on a gate): set in its object's local x/y
// plane, in world units before the object's transform, with its RectLayout's
// size and pivot placing the rect about the object (`WorldRect`); without
// a RectLayout the rect is a point, so centred text centres on the object.
//   "text": "<sprite=0>{0}"
//   "font_size": 36           canvas units (the em square)
//   "color": "#FFFFFF"        text without a <color> tag; its alpha fades all
//   "bold": false             the whole text in bold
//   "horizontal_alignment": "left" | "center" | "right"
//   "vertical_alignment": "top" | "middle" | "bottom"
//   "wrap": true              break lines to stay within the rect's width
//   "auto_size": false        the largest size in [font_size_min,
//   "font_size_min": 18        font_size_max] at which the text fits the rect
//   "font_size_max": 72
//   "line_spacing": 1
//   "max_visible_characters": -1   only the first N characters show (-1: all)
//   "raycast_target": false   takes touches like an image does
class Label : public Component {
  LUMI_COMPONENT(Label)
 public:
  std::string text;
  float font_size = 36.0f;
  Color color = Color::White();
  bool bold = false;
  HorizontalAlignment horizontal_alignment = HorizontalAlignment::center;
  VerticalAlignment vertical_alignment = VerticalAlignment::middle;
  bool wrap = true;
  bool auto_size = false;
  float font_size_min = 18.0f;
  float font_size_max = 72.0f;
  float line_spacing = 1.0f;
  int max_visible_characters = -1;
  bool raycast_target = false;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("font_size", font_size, kFontSizeRange);
    v("color", color);
    v("bold", bold);
    v("horizontal_alignment", horizontal_alignment);
    v("vertical_alignment", vertical_alignment);
    v("wrap", wrap);
    v("auto_size", auto_size);
    v("font_size_min", font_size_min, kFontSizeRange);
    v("font_size_max", font_size_max, kFontSizeRange);
    v("line_spacing", line_spacing);
    v("max_visible_characters", max_visible_characters);
    v("raycast_target", raycast_target);
  }
  static void Properties(PropertyTable<Label>& table);
  static void Operations(OperationTable<Label>& ops);

  void SetText(const std::string& value) { text = value; }
  void SetMaxVisibleCharacters(int count) { max_visible_characters = count; }

  // The text set inside a rect of `size` canvas units; kept until the text,
  // a setting, the size or the fonts change.
  const TextLayout& LayoutIn(glm::vec2 size) const;
  // The text set inside its own rect as it is now.
  const TextLayout& Layout() const;
  // World text's rect in the object's local x/y plane (see above).
  UiRect WorldRect() const;
  // The characters a conversation types out one by one.
  int CharacterCount() const { return Layout().character_count; }
  bool IsCharacterVisible(int character) const {
    return max_visible_characters < 0 || character < max_visible_characters;
  }
  // A quad's colour before canvas-group alpha: its tag's colour with the
  // label's alpha, or the label's colour; an icon's is white (its picture's
  // own colours) with the label's alpha.
  Color QuadColor(const TextQuad& quad) const;
  TextSettings Settings(glm::vec2 size) const;
  void CheckContent(std::vector<std::string>& problems) const override;
  // Shown labels are listed by the interface service, so the renderer finds
  // world text without walking the scene.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiService;
  int listed_slot_ = -1;
  mutable TextLayout layout_;
  mutable std::string laid_text_;
  mutable TextSettings laid_settings_;
  mutable std::uint32_t laid_fonts_ = 0;
};

}  // namespace lumi
