// Where every character of a label goes: rich-text runs measured with the
// real font metrics, broken into lines inside the label's rect and aligned.
// The renderer draws these quads as they are; tests read the same numbers.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/enum_table.h"
#include "platform/ui/rich_text.h"

namespace lumi {

class FontFace;

LUMI_ENUM(HorizontalAlignment, left = 0, center = 1, right = 2)
LUMI_ENUM(VerticalAlignment, top = 0, middle = 1, bottom = 2)

struct TextSettings {
  float width = 0;  // the label's rect in canvas units
  float height = 0;
  float font_size = 36;
  bool bold = false;
  HorizontalAlignment horizontal = HorizontalAlignment::left;
  VerticalAlignment vertical = VerticalAlignment::top;
  // Break lines at spaces (inside an over-long word when it must) to stay
  // within `width`; without it only <br> and newlines break.
  bool wrap = true;
  float line_spacing = 1.0f;  // times the font's own line distance
  // Largest `font_size` in [min, max] at which the text fits the rect.
  bool auto_size = false;
  float font_size_min = 18;
  float font_size_max = 72;
  bool operator==(const TextSettings&) const = default;
};

// One glyph or inline icon, in the label's rect: origin at its bottom-left
// corner, y up, canvas units.
struct TextQuad {
  glm::vec2 min{0.0f};  // the ink box (the icon's picture for a sprite)
  glm::vec2 max{0.0f};
  glm::vec2 origin{0.0f};       // the pen on the baseline
  float size = 0;               // font size it is set at
  std::uint32_t codepoint = 0;  // 0 for a sprite
  int sprite = -1;
  bool bold = false;
  bool colored = false;  // `color` from a <color> tag; else the label's
  Color color;
  int character = 0;  // its place among the label's characters
  int line = 0;
};

struct TextLine {
  int first_quad = 0;
  int quad_count = 0;
  int first_character = 0;
  float x = 0;  // left end of the line's ink run
  float baseline = 0;
  float width = 0;  // without trailing spaces
  float ascent = 0;
  float descent = 0;
};

class TextLayout {
 public:
  // Parses `source` and sets it with `settings`; the source need not outlive
  // the call.
  void Build(std::string_view source, const TextSettings& settings);
  // Sets runs already parsed.
  void BuildRuns(const std::vector<TextRun>& runs, const TextSettings& settings);

  std::vector<TextQuad> quads;  // spaces have none
  std::vector<TextLine> lines;
  // Every character the player reads one by one, spaces included and line
  // breaks not: what a conversation types out.
  int character_count = 0;
  float width = 0;      // the widest line
  float height = 0;     // first line's top to last line's bottom
  float font_size = 0;  // the size used (after auto size)

 private:
  struct Item {
    std::uint32_t codepoint;  // 0 sprite, '\n' line break
    int sprite;
    int run;
    const FontFace* face;
    float size;
    float advance;
    float kern_before;
    float ascent, descent, gap;
    bool space;
  };
  void Collect(const std::vector<TextRun>& runs, float font_size);
  // Breaks and places the collected items; the text block's size.
  void Place(const std::vector<TextRun>& runs, const TextSettings& settings, bool emit);
  bool Fits(const TextSettings& settings) const;

  std::vector<TextRun> runs_;
  std::vector<Item> items_;
  struct Span {
    int begin, end;  // items on the line
    int next;        // first item of the next line
  };
  std::vector<Span> spans_;
};

}  // namespace lumi
