/*
 * Turns tagged text into runs in one pass from left to right, holding the current style in a
 * colour stack, a size stack and two counters for bold and capitals. Plain text gathers from
 * `run_start` until a line break or a recognised tag; it is then flushed in the style that held
 * before the tag, and the tag acts afterwards. Anything that forms no valid tag stays in the
 * pending text. The runs are views into the source, so no characters are copied or changed here;
 * capitals are just a flag in the style.
 */
#include "platform/ui/rich_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"
#include "platform/ui/ui_sprites.h"

namespace lumi {
namespace {

// Handles ASCII letters alone, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Lowers `a` but not `b`, so `b` must already be in lower case: "SPRITE" matches "sprite", but
// nothing matches "Sprite".
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != b[i]) return false;
  }
  return true;
}

// Strips one matching pair of quotes. The size check keeps a single quote character from counting
// as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// `name` must be in lower case, or `ParseColor` can't match it.
struct NamedColor {
  std::string_view name;
  Color color;
};
// clang-format off
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"green", {0, 1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"pink", {1, 0.753f, 0.796f, 1}},
    {"purple", {0.627f, 0.125f, 0.941f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};
// clang-format on

// A size value: "120" (canvas units) or "70%" (of the label's size).
bool ParseSize(std::string_view v, TextStyle& style) {
  // "70%" gives size 0.7 with `absolute_size` false; "120" gives 120 with it true. `style` is
  // written after all the checks, so a refused value leaves it as it was.
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  // Checked after the percent sign is gone, so a lone "%" is refused too.
  if (v.empty()) return false;
  float number = 0;
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
  // The whole value must be read, so "12px" fails. from_chars also accepts "inf" and "nan", which
  // isfinite turns away.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(number) || number <= 0) return false;
#else
  // The web toolchain's standard library reads no fractions with
  // from_chars: strtof takes the same decimal text, once what from_chars
  // refuses (space or a plus sign in front, hexadecimal) is refused here.
  if (v.size() > 63 || v.front() == '+' || std::isspace(static_cast<unsigned char>(v.front())) ||
      v.find_first_of("xX") != std::string_view::npos) {
    return false;
  }
  // strtof needs a terminated string, which a view doesn't promise; the limit of 63 characters
  // leaves room for the terminator.
  char text[64];
  std::memcpy(text, v.data(), v.size());
  text[v.size()] = '\0';
  char* end = nullptr;
  number = std::strtof(text, &end);
  if (end != text + v.size() || !std::isfinite(number) || number <= 0) return false;
#endif
  style.absolute_size = !percent;
  style.size = percent ? number / 100.0f : number;
  return true;
}

// `out` may change even when this returns false: "12x" stores 12 before the end check refuses it.
bool ParseInt(std::string_view v, int& out) {
  if (v.empty()) return false;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size();
}

// Nested styles; deeper nesting than a label ever needs keeps the innermost.
template <class T>
struct StyleStack {
  static constexpr int kDepth = 16;
  T items[kDepth];
  int depth = 0;
  void Push(const T& v) {
    if (depth < kDepth) {
      items[depth] = v;
    } else {
      items[kDepth - 1] = v;
    }
    // Depth counts on past the array so that closing tags still pair up with opening ones: with 18
    // open, two closings bring it to 16, not 14.
    ++depth;
  }
  bool Pop() {
    if (depth == 0) return false;
    --depth;
    return true;
  }
  // Null means no such tag is open, and the caller then leaves the style at its default.
  const T* Top() const { return depth == 0 ? nullptr : &items[(depth < kDepth ? depth : kDepth) - 1]; }
};

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
  value = Unquote(value);
  // A value starting with '#' is settled by `FromHex`; if that fails, the names aren't tried.
  if (!value.empty() && value.front() == '#') return Color::FromHex(value, out);
  for (const NamedColor& c : kNamedColors) {
    if (EqualsNoCase(value, c.name)) {
      out = c.color;
      return true;
    }
  }
  return false;
}

std::vector<int> RichText::MissingIcons(std::string_view source) {
  std::vector<int> missing;
  // The search resumes one character after each '<', not after its '>', so a stray '<' in front of
  // a tag doesn't hide it. An icon asked for twice is listed twice.
  for (std::size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1)) {
    std::size_t close = source.find('>', at);
    if (close == std::string_view::npos) break;
    std::string_view body = source.substr(at + 1, close - at - 1);
    std::size_t eq = body.find('=');
    int index = 0;
    if (eq != std::string_view::npos && EqualsNoCase(body.substr(0, eq), "sprite") &&
        ParseInt(Unquote(body.substr(eq + 1)), index) && !InlineSprites::Find(index)) {
      missing.push_back(index);
    }
  }
  return missing;
}

void RichText::Parse(std::string_view source, bool bold, std::vector<TextRun>& runs) {
  runs.clear();
  struct SizeTag {
    bool absolute;
    float size;
  };
  StyleStack<Color> colors;
  StyleStack<SizeTag> sizes;
  // A counter, so nested <b> tags need as many closings. Text that is bold as a whole starts at 1,
  // and </b> can't take it below that.
  int bold_depth = bold ? 1 : 0;
  int upper_depth = 0;

  auto style = [&] {
    TextStyle s;
    if (const Color* c = colors.Top()) {
      s.color = *c;
      s.colored = true;
    }
    if (const SizeTag* z = sizes.Top()) {
      s.absolute_size = z->absolute;
      s.size = z->size;
    }
    s.bold = bold_depth > 0;
    s.uppercase = upper_depth > 0;
    return s;
  };

  std::size_t run_start = 0;  // start of the text not yet in a run
  auto flush = [&](std::size_t end) {
    if (end > run_start) {
      TextRun r;
      r.text = source.substr(run_start, end - run_start);
      r.style = style();
      runs.push_back(r);
    }
  };

  std::size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    if (c == '\n') {
      flush(i);
      TextRun r;
      r.kind = TextRun::Kind::line_break;
      r.style = style();
      runs.push_back(r);
      run_start = ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    // A tag runs to the next '>', with no '<' inside.
    std::size_t close = i + 1;
    while (close < source.size() && source[close] != '>' && source[close] != '<') ++close;
    if (close >= source.size() || source[close] != '>') {
      ++i;  // a lone '<' is text
      continue;
    }
    std::string_view body = source.substr(i + 1, close - i - 1);
    bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::size_t eq = body.find('=');
    // Without an '=', `eq` is npos and the name is the whole body; "size=70%" splits into "size"
    // and "70%".
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    bool has_value = eq != std::string_view::npos;

    // What the tag does once the text before it is in its run.
    enum class Act {
      none,
      push_color,
      pop_color,
      push_size,
      pop_size,
      bold_on,
      bold_off,
      upper_on,
      upper_off,
      sprite,
      line_break
    };
    Act act = Act::none;
    Color color;
    TextStyle size_style;
    int sprite = -1;
    if (closing) {
      if (has_value) {
        act = Act::none;
      } else if (EqualsNoCase(name, "color")) {
        act = Act::pop_color;
      } else if (EqualsNoCase(name, "size")) {
        act = Act::pop_size;
      } else if (EqualsNoCase(name, "b")) {
        act = Act::bold_off;
      } else if (EqualsNoCase(name, "uppercase")) {
        act = Act::upper_off;
      }
    } else if (has_value) {
      if (EqualsNoCase(name, "color")) {
        // A value that can't be read leaves `act` at none, so the tag shows as written.
        if (ParseColor(value, color)) act = Act::push_color;
      } else if (EqualsNoCase(name, "size")) {
        if (ParseSize(Unquote(value), size_style)) act = Act::push_size;
      } else if (EqualsNoCase(name, "sprite")) {
        if (ParseInt(Unquote(value), sprite)) {
          if (InlineSprites::Find(sprite)) {
            act = Act::sprite;
          } else {
            Log::Once(
                fmt::format("rich-text sprite {}", sprite),
                fmt::format("A label asks for <sprite={}>, an icon the game does not have; it shows as text", sprite));
          }
        }
      }
    } else if (EqualsNoCase(name, "b")) {
      act = Act::bold_on;
    } else if (EqualsNoCase(name, "br")) {
      act = Act::line_break;
    } else if (EqualsNoCase(name, "uppercase")) {
      act = Act::upper_on;
    }
    if (act == Act::none) {
      // Steps over the '<' alone and leaves `run_start` where it is, so the text stays in one run
      // and a newline inside the brackets is still met as a line break.
      ++i;  // not a tag the game knows: shown as written
      continue;
    }
    // Must come before the switch, because `flush` reads the stacks as they are now. In "+10
    // <color=red>5" the '<' is at 4, so "+10 " becomes an uncoloured run; then red is pushed,
    // `run_start` moves to 15, and "5" is flushed in red.
    flush(i);
    switch (act) {
      case Act::push_color:
        colors.Push(color);
        break;
      case Act::pop_color:
        colors.Pop();
        break;
      case Act::push_size:
        sizes.Push({size_style.absolute_size, size_style.size});
        break;
      case Act::pop_size:
        sizes.Pop();
        break;
      case Act::bold_on:
        ++bold_depth;
        break;
      case Act::bold_off:
        if (bold_depth > (bold ? 1 : 0)) --bold_depth;
        break;
      case Act::upper_on:
        ++upper_depth;
        break;
      case Act::upper_off:
        if (upper_depth > 0) --upper_depth;
        break;
      case Act::sprite:
      case Act::line_break: {
        TextRun r;
        r.kind = act == Act::sprite ? TextRun::Kind::sprite : TextRun::Kind::line_break;
        // Still -1 for <br>, which never sets it.
        r.sprite = sprite;
        r.style = style();
        runs.push_back(r);
        break;
      }
      case Act::none:
        break;
    }
    i = close + 1;
    run_start = i;
  }
  // Text after the last tag has nothing else to flush it. Tags left open simply hold to the end.
  flush(source.size());
}

}  // namespace lumi
