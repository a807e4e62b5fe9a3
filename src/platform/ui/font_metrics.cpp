#include "platform/ui/font_metrics.h"

#include <cstdio>

#include "platform/log.h"

// stb_truetype's implementation lives here and nowhere else; other files
// (the renderer's glyph atlas) include the header alone.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wcast-qual"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#ifndef LUMI_FONT_DIR
// Applies only when the build does not define its own folder; SetDirectory can still replace it at
// run time.
#define LUMI_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace lumi {

struct FontFace::StbFont {
  // Points into the bytes given to stbtt_InitFont, so `bytes_` must stay unchanged for as long as
  // this record is used.
  stbtt_fontinfo info;
};

namespace {

// Roughly DejaVu Sans at the size of a lower-case letter: keeps text
// readable and laid out when a font file is missing.
constexpr float kStandInAdvance = 0.6f;
constexpr float kStandInSpace = 0.32f;

// Replaces `out` with the file's contents. An empty file counts as a failure, and a read error can
// leave part of the file in `out`, which is why the constructor clears it.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  unsigned char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok && !out.empty();
}

}  // namespace

FontFace::FontFace(std::string path) : path_(std::move(path)) {
  table_.resize(kTableSize);
  known_.assign(kTableSize, 0);
  kern_.assign(std::size_t(kKernCount) * kKernCount, 0.0f);
  kern_known_.assign(std::size_t(kKernCount) * kKernCount, 0);

  if (!ReadFile(path_, bytes_)) {
    Log::Error("Font file {} is missing or unreadable; text is measured with a stand-in metric", path_);
    bytes_.clear();
    return;
  }
  font_ = std::make_unique<StbFont>();
  int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font_->info, bytes_.data(), offset)) {
    Log::Error("Font file {} is not a TrueType font; text is measured with a stand-in metric", path_);
    font_.reset();
    bytes_.clear();
    return;
  }
  // The font size names the em square, as type sizes do everywhere.
  em_scale_ = stbtt_ScaleForMappingEmToPixels(&font_->info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
  ascent_ = float(ascent) * em_scale_;
  // The font gives descent as a negative height below the baseline, so the sign is turned: -240 in
  // a face of 1000 units per em becomes 0.24.
  descent_ = -float(descent) * em_scale_;
  line_gap_ = float(gap) * em_scale_;
  loaded_ = true;
}

FontFace::~FontFace() = default;

FontFace::Glyph FontFace::Measure(std::uint32_t codepoint) const {
  Glyph g;
  if (!loaded_) {
    bool blank = codepoint == ' ' || codepoint == 0xA0 || codepoint == '\t';
    g.advance = blank ? kStandInSpace : kStandInAdvance;
    // A visible character gets an ink box from 0.05 to 0.55 em, centred in its 0.6 advance; a
    // blank keeps an empty box.
    if (!blank) {
      g.x0 = 0.05f;
      g.x1 = kStandInAdvance - 0.05f;
      g.y1 = 0.73f;
    }
    return g;
  }
  g.index = stbtt_FindGlyphIndex(&font_->info, int(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&font_->info, g.index, &advance, &bearing);
  g.advance = float(advance) * em_scale_;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // A glyph without an outline, such as a space, keeps the zero ink box but still has its advance.
  if (stbtt_GetGlyphBox(&font_->info, g.index, &x0, &y0, &x1, &y1) && !stbtt_IsGlyphEmpty(&font_->info, g.index)) {
    g.x0 = float(x0) * em_scale_;
    g.y0 = float(y0) * em_scale_;
    g.x1 = float(x1) * em_scale_;
    g.y1 = float(y1) * em_scale_;
  }
  return g;
}

// The returned reference stays valid as long as the face: `table_` is not resized after
// construction, and an unordered_map keeps its elements in place when it grows.
const FontFace::Glyph& FontFace::GlyphFor(std::uint32_t codepoint) const {
  if (codepoint < kTableSize) {
    if (!known_[codepoint]) {
      table_[codepoint] = Measure(codepoint);
      known_[codepoint] = 1;
    }
    return table_[codepoint];
  }
  auto it = others_.find(codepoint);
  if (it == others_.end()) it = others_.emplace(codepoint, Measure(codepoint)).first;
  return it->second;
}

float FontFace::Kerning(std::uint32_t left, std::uint32_t right) const {
  if (!loaded_) return 0.0f;
  // Unsigned subtraction wraps characters below 0x20 to huge values, so one comparison checks both
  // ends of the range. For 'A' and 'V', a is 33 and b is 54, giving slot 33 * 95 + 54 = 3189.
  std::uint32_t a = left - kKernFirst, b = right - kKernFirst;
  if (a < std::uint32_t(kKernCount) && b < std::uint32_t(kKernCount)) {
    std::size_t i = std::size_t(a) * kKernCount + b;
    if (!kern_known_[i]) {
      kern_[i] =
          float(stbtt_GetGlyphKernAdvance(&font_->info, GlyphFor(left).index, GlyphFor(right).index)) * em_scale_;
      kern_known_[i] = 1;
    }
    return kern_[i];
  }
  // Pairs outside printable ASCII are looked up again on each call; only their glyphs are cached.
  return float(stbtt_GetGlyphKernAdvance(&font_->info, GlyphFor(left).index, GlyphFor(right).index)) * em_scale_;
}

// ------------------------------------------------------------------ Fonts --

namespace {

struct FontState {
  std::string directory = LUMI_FONT_DIR;
  std::unique_ptr<FontFace> regular;
  std::unique_ptr<FontFace> bold;
  std::uint32_t generation = 1;
};

FontState& State() {
  static FontState state;
  return state;
}

std::string Join(const std::string& dir, std::string_view file) {
  // With an empty folder the bare file name is used, relative to the working directory.
  if (dir.empty()) return std::string(file);
  return dir.back() == '/' ? dir + std::string(file) : dir + "/" + std::string(file);
}

}  // namespace

const FontFace& Fonts::Regular() {
  FontState& s = State();
  if (!s.regular) s.regular = std::make_unique<FontFace>(Join(s.directory, kRegularFile));
  return *s.regular;
}

const FontFace& Fonts::Bold() {
  FontState& s = State();
  if (!s.bold) {
    s.bold = std::make_unique<FontFace>(Join(s.directory, kBoldFile));
    // Bold text set in the regular face still reads; better than a stand-in.
    if (!s.bold->loaded() && Regular().loaded()) {
      Log::Warning("Bold text uses {} instead", Regular().path());
      s.bold = std::make_unique<FontFace>(Regular().path());
    }
  }
  return *s.bold;
}

const std::string& Fonts::Directory() { return State().directory; }

void Fonts::SetDirectory(std::string directory) {
  FontState& s = State();
  s.directory = std::move(directory);
  // Destroys the faces, so references obtained from Regular() or Bold() must not be used after
  // this call.
  s.regular.reset();
  s.bold.reset();
  ++s.generation;
}

std::uint32_t Fonts::generation() { return State().generation; }

}  // namespace lumi
