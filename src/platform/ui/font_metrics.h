// The measurements of the game's two typefaces (DejaVu Sans and its bold),
// read once from the TrueType files so labels lay out headless exactly as the
// renderer will draw them: advances, kerning, glyph boxes and line metrics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumi {

// One typeface's metrics, in ems (multiply by the font size in canvas units).
// A face whose file is missing or not a font measures every character with a
// fixed stand-in, so text still lays out (and says so once in the log).
// Caches fill on first use; main thread only, like the rest of the game.
class FontFace {
 public:
  struct Glyph {
    float advance = 0;                     // pen movement after the glyph
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box, y up from the baseline
    int index = 0;                         // glyph index in the font (0: none)
  };

  // Reads `path`; never fails, falls back to the stand-in metric.
  explicit FontFace(std::string path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return path_; }
  // False when the stand-in metric is in use.
  bool loaded() const { return loaded_; }
  // The font file's bytes, for a renderer that bakes glyph pictures from the
  // same face; empty for the stand-in.
  const std::vector<unsigned char>& file_bytes() const { return bytes_; }

  // Above the baseline, below it (positive) and the gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float line_gap() const { return line_gap_; }

  const Glyph& GlyphFor(std::uint32_t codepoint) const;
  // Extra pen movement between two characters set next to each other.
  float Kerning(std::uint32_t left, std::uint32_t right) const;

 private:
  Glyph Measure(std::uint32_t codepoint) const;

  struct StbFont;  // stb_truetype's face record, kept out of this header
  std::string path_;
  std::vector<unsigned char> bytes_;
  std::unique_ptr<StbFont> font_;
  bool loaded_ = false;
  float em_scale_ = 0;  // font units to ems
  float ascent_ = 0.93f, descent_ = 0.24f, line_gap_ = 0.0f;

  // Latin text (the game's) from flat tables; anything else from a map.
  static constexpr std::uint32_t kTableSize = 0x250;
  mutable std::vector<Glyph> table_;
  mutable std::vector<char> known_;
  mutable std::unordered_map<std::uint32_t, Glyph> others_;
  // Kerning of printable ASCII pairs, measured on first use.
  static constexpr int kKernFirst = 0x20, kKernCount = 0x5F;
  mutable std::vector<float> kern_;
  mutable std::vector<char> kern_known_;
};

// The game's faces: DejaVu Sans for all text, DejaVu Sans Bold for <b>.
// The folder is a build setting (LUMI_FONT_DIR); tests may point it
// elsewhere. Each face is read once, when first asked for.
class Fonts {
 public:
  static const FontFace& Regular();
  static const FontFace& Bold();
  static const std::string& Directory();
  // Forgets the faces read so far; the next request reads from `directory`.
  static void SetDirectory(std::string directory);
  // Grows whenever the faces change, so cached layouts know to redo.
  static std::uint32_t generation();

  static constexpr std::string_view kRegularFile = "DejaVuSans.ttf";
  static constexpr std::string_view kBoldFile = "DejaVuSans-Bold.ttf";
};

}  // namespace lumi
