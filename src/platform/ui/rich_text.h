// The rich-text tags of the game's labels: "<color=green>+10 <sprite=0>",
// "GET <size=70%>X</size>3", "ABTestID:1<br>". Parsing turns a label's text
// into runs of one style each, for the layout to measure and set.
//
// Tags, case-insensitive ("<SPRITE=0>" and "<sprite=0>" are the same):
//   <color=NAME> or <color=#RRGGBB> or <color=#RRGGBBAA> … </color>
//       NAME: black, blue, cyan, green, grey/gray, orange, pink, purple, red,
//       white, yellow; the value may be quoted
//   <b> … </b>                bold (DejaVu Sans Bold)
//   <size=N> … </size>        font size N canvas units
//   <size=N%> … </size>       N percent of the label's font size
//   <sprite=N>                an inline icon (ui_sprites.h), sized by the text
//   <br>, or a newline        line break
//   <uppercase> … </uppercase>  capitals
// Anything else that looks like a tag ("<i>", "<color=blurple>", a lone "<")
// is shown as written. A closing tag with nothing open is dropped.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace lumi {

struct TextStyle {
  Color color;           // meaningful when `colored`
  bool colored = false;  // a <color> tag chose it; else the label's colour
  bool bold = false;
  bool uppercase = false;
  bool absolute_size = false;
  // Canvas units when `absolute_size`, else a share of the label's size
  // (1 for plain text, 0.7 inside <size=70%>).
  float size = 1.0f;

  // The font size this style sets text at in a label of `label_size`.
  float SizeIn(float label_size) const { return absolute_size ? size : size * label_size; }
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  enum class Kind : std::uint8_t { text, sprite, line_break };
  Kind kind = Kind::text;
  std::string_view text;  // UTF-8 inside the parsed source (kind text)
  int sprite = -1;        // the icon's index (kind sprite)
  TextStyle style;        // a line break keeps the style it was met in
};

class RichText {
 public:
  // Appends the runs of `source` to `runs` (cleared first). The runs point
  // into `source`, which must outlive them. `bold` makes the whole text bold.
  static void Parse(std::string_view source, bool bold, std::vector<TextRun>& runs);
  // The colour a <color=…> value names; false when it names none.
  static bool ParseColor(std::string_view value, Color& out);
  // The indices of "<sprite=N>" tags naming icons the game lacks (content
  // checks report them; at run time they show as text).
  static std::vector<int> MissingIcons(std::string_view source);
};

}  // namespace lumi
