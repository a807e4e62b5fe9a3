// Draws the interface over the game: the canvases as the UI model lays them
// out (panels with rounded corners, bar and radial fills, pictures, rich
// text with inline icons, masks), world text in the 3D view, and the front
// end's overlays. One shader and one pass over one vertex list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/gl_api.h"
#include "render/gl_shader.h"
#include "render/glyph_atlas.h"
#include "render/ui_draw_list.h"
#include "render/ui_icons.h"

namespace lumi {
class World;
struct UiElement;
}  // namespace lumi

namespace lumi::render {

struct ViewSetup;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(GlDialect dialect, std::string& error);

  // The canvases of `world` over the rect (x, y, width, height) of the bound
  // framebuffer, whose size the world's input screen size matches.
  void DrawCanvases(World& world, int x, int y, int width, int height);
  // The same with the elements UiService::BuildElements gave this frame.
  void DrawElements(const std::vector<UiElement>& elements, int x, int y, int width, int height);
  // Whether one of `elements` hides the whole `width` × `height` picture: a
  // plain, square-cornered, unclipped and wholly opaque panel over all of it
  // (the loading screen), so nothing under the interface need be drawn.
  static bool CoversScreen(const std::vector<UiElement>& elements, int width, int height);
  // Labels under no canvas, as the camera of `view` sees them, depth tested
  // against what it drew.
  void DrawWorldText(World& world, const ViewSetup& view);
  // A list made by the front end, in pixels of the rect.
  void DrawList(const UiDrawList& list, int x, int y, int width, int height);

  // Where camera pictures come from: the GL texture of a render texture's
  // last picture, 0 while none was drawn (the image is then left out).
  using PictureSource = std::function<GLuint(std::uint64_t render_texture_id)>;
  void SetPictureSource(PictureSource source) { picture_source_ = std::move(source); }

  // Bakes every letter of the printable ASCII range in both faces and draws
  // a panel, text and an icon over the rect and in the 3D view's depth test
  // once, so the driver compiles both now; leaves the rect as it was drawn
  // (the caller clears it).
  void WarmUp(int x, int y, int width, int height);

  GlyphAtlas& glyphs() { return glyphs_; }
  const UiIcons& icons() const { return icons_; }
  int last_element_count() const { return last_elements_; }

 private:
  void Upload();
  void Submit(const UiDrawList& list, const float* transform, int x, int y, bool depth_test);

  bool ready_ = false;
  ShaderProgram program_;
  GLint transform_ = -1;
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  GLuint glyph_texture_ = 0, icon_texture_ = 0;
  std::uint64_t uploaded_glyphs_ = 0;
  GlyphAtlas glyphs_;
  UiIcons icons_;
  UiDrawList list_;
  PictureSource picture_source_;
  int last_elements_ = 0;
};

}  // namespace lumi::render
