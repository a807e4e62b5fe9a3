// The interface as triangles: every panel, picture and letter the canvases
// show, in the order they stack, with the clipping of masked scroll views;
// the words of world text (a gate's number) set in their object's plane;
// and the front end's own overlays (the advert, the quit question, the
// stats). Built on the CPU from the layout the UI model computes, so tests
// read exactly what the renderer draws.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text_layout.h"

namespace lumi {
class Label;
struct UiElement;
}  // namespace lumi

namespace lumi::render {

class GlyphAtlas;
class UiIcons;

// What the fragment shader does with a vertex's triangle.
// `camera_picture` samples a render texture the command names.
enum class UiFill : std::uint8_t { panel = 0, letter = 1, picture = 2, camera_picture = 3 };

struct UiVertex {
  glm::vec3 position{0.0f};  // pixels from the bottom-left (z 0); world units for world text
  glm::vec2 uv{0.0f};        // in the glyph atlas (letters) or the icon atlas (pictures)
  glm::vec4 color{1.0f};     // straight alpha
  glm::vec2 local{0.0f};     // pixels from the panel's centre, for rounded corners
  glm::vec2 half_size{0.0f};
  float radius = 0;  // corner radius in pixels; 0 keeps the corners square
  float fill = 0;    // a UiFill
};

// Indices [first_index, first_index + index_count), clipped to `clip` (pixels)
// when `clipped`.
struct UiDrawCommand {
  int first_index = 0;
  int index_count = 0;
  bool clipped = false;
  UiRect clip;
  // The render texture (its id) a camera picture samples; 0 for none.
  std::uint64_t picture = 0;
};

// What the quads of one letter or icon were, for tests: which character,
// its screen box and colour.
struct UiDrawnQuad {
  std::uint32_t codepoint = 0;  // 0 for an icon
  int sprite = -1;
  int line = 0;
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  Color color;
};

class UiDrawList {
 public:
  void Clear();

  // Every element UiService::BuildElements listed, bottom first.
  void AddElements(const std::vector<UiElement>& elements, GlyphAtlas& glyphs, const UiIcons& icons);
  // A label under no canvas, in its object's local x/y plane (world units).
  void AddWorldLabel(const Label& label, GlyphAtlas& glyphs, const UiIcons& icons);

  // ---- the front end's overlays, in pixels.
  void AddPanel(const UiRect& rect, const Color& color, float corner_radius = 0);
  // An icon by name; false when there is none.
  bool AddIcon(const UiRect& rect, std::string_view name, const Color& tint, const UiIcons& icons);
  // Rich text set in `rect` (pixels, so the settings' sizes are pixels too).
  void AddText(std::string_view rich_text, const UiRect& rect, const TextSettings& settings, const Color& color,
               GlyphAtlas& glyphs, const UiIcons& icons);

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  // Each letter and icon added, when `record_quads` is on (tests).
  bool record_quads = false;
  std::vector<UiDrawnQuad> quads;

 private:
  struct Mapper;
  void Begin(bool clipped, const UiRect& clip, std::uint64_t picture = 0);
  void Quad(const glm::vec3 corners[4], const glm::vec2 uv[4], const Color& color, UiFill fill, const UiRect& panel_px,
            float radius);
  void Panel(const UiElement& e, const UiIcons& icons);
  void Text(const TextLayout& layout, const Label* label, const Mapper& map, float alpha, const Color& fallback,
            GlyphAtlas& glyphs, const UiIcons& icons);
};

}  // namespace lumi::render
