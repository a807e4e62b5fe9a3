/*
 * Lays out styled runs as lines and positioned quads in a rect with its origin at the bottom-left.
 * Collect flattens the runs into measured items for one label size; Place then breaks the items
 * into spans, measures the block and, when asked, emits lines and quads. Automatic sizing repeats
 * these two steps without output and asks Fits about the width and height Place left behind.
 * Items, spans and totals are shared members, so Collect must precede Place, and Place must
 * precede Fits.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font_metrics.h"
#include "platform/ui/ui_sprites.h"

namespace lumi {
namespace {

constexpr float kFitSlack = 0.01f;  // canvas units a line may exceed its rect by rounding

// The next code point of UTF-8 text; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text uses up one byte, so
  // the caller's loop always advances.
  if (extra < 0 || i + std::size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The shifted mask keeps the lead byte's payload bits. For C3 A9 that is 3, and 3 << 6 | 0x29
  // gives 0xE9.
  std::uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + std::size_t(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, since it may start the next character.
      i += std::size_t(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

// Capitals for the Latin letters the game writes.
std::uint32_t Upper(std::uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Latin-1 capitals sit 32 below their small letters; 0xF7 is the division sign and has none. The
  // capital of 0xFF lies outside that block.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  return c;
}

}  // namespace

void TextLayout::Build(std::string_view source, const TextSettings& settings) {
  RichText::Parse(source, settings.bold, runs_);
  BuildRuns(runs_, settings);
}

void TextLayout::BuildRuns(const std::vector<TextRun>& runs, const TextSettings& settings) {
  // A size that is not a size sets nothing visible rather than garbage.
  auto sane = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  float size = sane(settings.font_size);
  if (settings.auto_size && settings.width > 0 && settings.height > 0 && sane(settings.font_size_max) > 0) {
    // Sorting the two limits lets them be given in either order.
    float lo = std::min(sane(settings.font_size_min), sane(settings.font_size_max));
    float hi = std::max(sane(settings.font_size_min), sane(settings.font_size_max));
    // The largest size is tried first; if it fits, no search is needed.
    Collect(runs, hi);
    Place(runs, settings, false);
    if (Fits(settings)) {
      size = hi;
    } else {
      // Eight halvings find the size to within half a percent of the range.
      size = lo;
      // `size` is the last size that fitted, or the lower limit if none did. Between 10 and 50 the
      // first try is 30: if it fits the next is 40, otherwise 20.
      for (int step = 0; step < 8; ++step) {
        float mid = 0.5f * (lo + hi);
        Collect(runs, mid);
        Place(runs, settings, false);
        if (Fits(settings)) {
          size = mid;
          lo = mid;
        } else {
          hi = mid;
        }
      }
    }
  }
  font_size = size;
  // The search leaves items for the last size tried, which may not be the chosen one, so they are
  // collected again before output.
  Collect(runs, size);
  Place(runs, settings, true);
}

void TextLayout::Collect(const std::vector<TextRun>& runs, float label_size) {
  items_.clear();
  character_count = 0;
  // Index of the previous glyph's item, or -1 after a break or an icon, so no kerning reaches
  // across those.
  int prev_glyph = -1;  // kerning pairs only within one face and size
  const FontFace& regular = Fonts::Regular();
  const FontFace& bold = Fonts::Bold();
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const FontFace* face = run.style.bold ? &bold : &regular;
    float size = run.style.SizeIn(label_size);
    Item base{};
    base.sprite = -1;
    base.run = int(r);
    base.face = face;
    base.size = size;
    base.ascent = face->ascent() * size;
    base.descent = face->descent() * size;
    base.gap = face->line_gap() * size;
    switch (run.kind) {
      case TextRun::Kind::line_break: {
        Item it = base;
        it.codepoint = '\n';
        items_.push_back(it);
        prev_glyph = -1;
        break;
      }
      case TextRun::Kind::sprite: {
        const InlineSprite* s = InlineSprites::Find(run.sprite);
        if (!s) break;
        Item it = base;
        it.codepoint = 0;
        it.sprite = run.sprite;
        it.advance = s->advance * size;
        // An icon raises the line only where it exceeds the text. With height 1.2, 0.2 of it below
        // the baseline and size 50, it needs 50 above and 10 below.
        it.ascent = std::max(it.ascent, (s->height - s->below_baseline) * size);
        it.descent = std::max(it.descent, s->below_baseline * size);
        items_.push_back(it);
        ++character_count;
        prev_glyph = -1;
        break;
      }
      case TextRun::Kind::text: {
        std::string_view t = run.text;
        std::size_t i = 0;
        while (i < t.size()) {
          std::uint32_t cp = NextCodepoint(t, i);
          // Dropped without an item or a count, so "\r\n" acts as one break.
          if (cp == '\r') continue;
          if (cp == '\t') cp = ' ';
          if (run.style.uppercase) cp = Upper(cp);
          float kern = 0;
          if (prev_glyph >= 0) {
            const Item& p = items_[std::size_t(prev_glyph)];
            if (p.face == face && p.size == size) kern = face->Kerning(p.codepoint, cp) * size;
          }
          prev_glyph = int(items_.size());
          Item& it = items_.emplace_back(base);
          it.codepoint = cp;
          it.space = cp == ' ';
          it.advance = face->GlyphFor(cp).advance * size;
          it.kern_before = kern;
          ++character_count;
        }
        break;
      }
    }
  }
}

// Works from the items of the latest Collect. With `emit` false only the spans, width and height
// are renewed, and the lines and quads of an earlier output stay as they were.
void TextLayout::Place(const std::vector<TextRun>& runs, const TextSettings& settings, bool emit) {
  const int n = int(items_.size());
  const bool wrap = settings.wrap && settings.width > 0;
  const float limit = settings.width + kFitSlack;

  // Lines: greedy, breaking at the last run of spaces that fits, or inside a
  // word too long for a line of its own.
  spans_.clear();
  int i = 0;
  while (i < n) {
    // A span holds its begin, its end and where the next line starts. `break_end` is the first
    // space after the last whole word, `break_next` the item after those spaces. With unit-wide
    // characters and a width of 5, "ab cd ef" overflows at 'e' and gives {0, 5, 6}: "ab cd", with
    // the space skipped.
    int begin = i, break_end = -1, break_next = -1;
    bool content = false;
    float x = 0;
    int j = begin;
    bool ended = false;
    for (; j < n; ++j) {
      const Item& it = items_[std::size_t(j)];
      if (it.codepoint == '\n') {
        spans_.push_back({begin, j, j + 1});
        i = j + 1;
        ended = true;
        break;
      }
      float w = x + (j > begin ? it.kern_before : 0.0f) + it.advance;
      // Spaces never force a wrap; they may hang past the limit. Leading spaces offer no break
      // point, as breaking there would leave a line without visible content.
      if (it.space) {
        if (content && !items_[std::size_t(j - 1)].space) break_end = j;
        if (content) break_next = j + 1;
        x = w;
        continue;
      }
      // Requiring content puts at least one visible item on each wrapped line, so the loop
      // advances even when a single glyph is wider than the rect.
      if (wrap && content && w > limit) {
        if (break_end >= 0) {
          spans_.push_back({begin, break_end, break_next});
          i = break_next;
        } else {
          spans_.push_back({begin, j, j});
          i = j;
        }
        ended = true;
        break;
      }
      x = w;
      content = true;
    }
    if (!ended) {
      spans_.push_back({begin, n, n});
      i = n;
    }
  }
  // A text that ends in a line break has an empty last line.
  if (n > 0 && items_[std::size_t(n - 1)].codepoint == '\n') spans_.push_back({n, n, n});

  // Line metrics and the text block.
  if (emit) {
    lines.clear();
    quads.clear();
  }
  // Reset on trial passes too, because Fits reads these totals.
  width = 0;
  height = 0;
  struct Metrics {
    float ascent, descent, gap, width;
  };
  auto measure = [&](const Span& s) {
    Metrics m{0, 0, 0, 0};
    // A blank line takes its metrics from its own newline item. The extra last line begins at n,
    // past the items, so the index is held to the final newline.
    if (s.begin == s.end) {
      // An empty line is as tall as the text it stands in.
      const Item& k = items_[std::size_t(std::min(s.end, n - 1))];
      return Metrics{k.ascent, k.descent, k.gap, 0};
    }
    float x = 0;
    for (int k = s.begin; k < s.end; ++k) {
      const Item& it = items_[std::size_t(k)];
      m.ascent = std::max(m.ascent, it.ascent);
      m.descent = std::max(m.descent, it.descent);
      m.gap = std::max(m.gap, it.gap);
      x += (k > s.begin ? it.kern_before : 0.0f) + it.advance;
      // The width stops at the last visible item, so trailing spaces do not shift centred or
      // right-aligned lines. Leading spaces do count.
      if (!it.space) m.width = x;
    }
    return m;
  };

  // Baselines from the block's top, going down.
  float block = 0;
  float prev_descent = 0, prev_gap = 0;
  for (std::size_t l = 0; l < spans_.size(); ++l) {
    Metrics m = measure(spans_[l]);
    if (l == 0) {
      block = m.ascent;
    } else {
      // Line spacing scales the whole step between baselines but not the first ascent. Descent 2,
      // gap 1 and ascent 8 at spacing 1.5 move down 16.5.
      block += (prev_descent + prev_gap + m.ascent) * settings.line_spacing;
    }
    prev_descent = m.descent;
    prev_gap = m.gap;
    width = std::max(width, m.width);
    if (emit) {
      TextLine line;
      line.baseline = -block;  // moved into the rect below
      line.width = m.width;
      line.ascent = m.ascent;
      line.descent = m.descent;
      lines.push_back(line);
    }
  }
  height = spans_.empty() ? 0 : block + prev_descent;
  if (!emit) return;

  // The block's upper edge, measured from the rect's bottom. Text 40 high in a rect of 100 starts
  // at 100, 70 or 40 for top, middle or bottom.
  float top = settings.height;
  if (settings.vertical == VerticalAlignment::middle) top = 0.5f * (settings.height + height);
  if (settings.vertical == VerticalAlignment::bottom) top = height;

  int character = 0;
  int next_item = 0;
  for (std::size_t l = 0; l < spans_.size(); ++l) {
    const Span& s = spans_[l];
    TextLine& line = lines[l];
    // Characters skipped at a wrap (the spaces) still count for typing.
    for (; next_item < s.begin; ++next_item) {
      // In "ab cd ef" wrapped after "cd", the skipped space is character 5 and 'e' is 6. Newlines
      // are not counted, in line with `character_count`.
      if (items_[std::size_t(next_item)].codepoint != '\n') ++character;
    }
    line.baseline += top;
    line.x = 0;
    if (settings.horizontal == HorizontalAlignment::center) line.x = 0.5f * (settings.width - line.width);
    if (settings.horizontal == HorizontalAlignment::right) line.x = settings.width - line.width;
    line.first_quad = int(quads.size());
    line.first_character = character;
    float pen = line.x;
    for (int k = s.begin; k < s.end; ++k) {
      const Item& it = items_[std::size_t(k)];
      // The first item on a line has no neighbour to its left, so its kerning is left out, just as
      // when measuring.
      if (k > s.begin) pen += it.kern_before;
      if (!it.space) {
        TextQuad& q = quads.emplace_back();
        q.origin = {pen, line.baseline};
        q.size = it.size;
        q.bold = runs[std::size_t(it.run)].style.bold;
        q.colored = runs[std::size_t(it.run)].style.colored;
        q.color = runs[std::size_t(it.run)].style.color;
        q.character = character;
        q.line = int(l);
        if (it.sprite >= 0) {
          // Needs no null test: Collect makes an icon item only after finding its sprite.
          const InlineSprite* sp = InlineSprites::Find(it.sprite);
          q.sprite = it.sprite;
          float w = sp->width * it.size, h = sp->height * it.size;
          // Centres the icon in its advance: width 1.0 in an advance of 1.2 leaves 0.1 times the
          // size on either side.
          q.min = {pen + 0.5f * (it.advance - w), line.baseline - sp->below_baseline * it.size};
          q.max = q.min + glm::vec2(w, h);
        } else {
          const FontFace::Glyph& g = it.face->GlyphFor(it.codepoint);
          q.codepoint = it.codepoint;
          q.min = {pen + g.x0 * it.size, line.baseline + g.y0 * it.size};
          q.max = {pen + g.x1 * it.size, line.baseline + g.y1 * it.size};
        }
      }
      pen += it.advance;
      ++character;
    }
    // Set to the visible end, not the next line's start, so the loop above can count what lies
    // between.
    next_item = s.end;
    line.quad_count = int(quads.size()) - line.first_quad;
  }
}

bool TextLayout::Fits(const TextSettings& settings) const {
  return width <= settings.width + kFitSlack && height <= settings.height + kFitSlack;
}

}  // namespace lumi
