// The interface as the renderer draws it: the rich-text rules of the labels
// carried through to the letters and icons on the screen (line breaks, icon
// widths at the text size, colour runs, typing out, fading), panels with
// rounded corners and fills, and world text in its object's plane.
#include "render/ui_draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_sprites.h"
#include "render/glyph_atlas.h"
#include "render/ui_icons.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using render::UiDrawnQuad;

// A canvas on a 540 × 960 screen: half the 1080 × 1920 reference, so one
// canvas unit is half a pixel.
class UiDrawing : public ::testing::Test {
 protected:
  // The screen size sets the scale of half a pixel a unit, on which the pixel numbers in these
  // tests rest.
  UiDrawing() {
    w->input().SetScreenSize(540, 960);
    canvas = &w->CreateObject("canvas");
    canvas->AddComponent<Canvas>();
  }

  // With anchors and pivot in the lower left corner, at is the element's lower left corner in
  // canvas units and size is its full size. The default (540, 960) is the middle of the canvas.
  GameObject& Element(const std::string& name, glm::vec2 size, glm::vec2 at = {540, 960}) {
    GameObject& o = w->CreateObject(name, &canvas->transform());
    auto& rect = o.AddComponent<RectLayout>();
    rect.anchor_min = rect.anchor_max = {0, 0};
    rect.pivot = {0, 0};
    rect.anchored_position = at;
    rect.size = size;
    return o;
  }
  // Left and top alignment start the text at a known corner, and width alone decides where lines
  // break. White leaves the colours of tags and icons unmixed.
  Label& AddLabel(const std::string& text, float font_size, float width) {
    Label& label = Element("label", {width, 600}).AddComponent<Label>();
    label.text = text;
    label.font_size = font_size;
    label.horizontal_alignment = HorizontalAlignment::left;
    label.vertical_alignment = VerticalAlignment::top;
    label.color = Color::White();
    return label;
  }
  // Rebuilds the elements from the present components, so a test can change a label and draw
  // again. record_quads keeps the letter, line and sprite of each quad, which the vertices don't
  // tell.
  render::UiDrawList Draw() {
    render::UiDrawList list;
    list.record_quads = true;
    list.AddElements(w->Service<UiService>().BuildElements(), glyphs, icons);
    return list;
  }
  // The letters of each line, in order (icons as '@').
  static std::vector<std::string> Lines(const std::vector<UiDrawnQuad>& quads) {
    std::vector<std::string> out;
    for (const auto& q : quads) {
      // Grows to the quad's line number, so a line without quads would stay as an empty string.
      if (q.line >= int(out.size())) out.resize(std::size_t(q.line) + 1);
      // Spaces have no quad and so are missing from the expected texts. The letter is cut to a
      // char, so the cases keep to ASCII.
      out[std::size_t(q.line)] += q.sprite >= 0 ? '@' : char(q.codepoint);
    }
    return out;
  }

  test::TestWorld w;
  GameObject* canvas = nullptr;
  render::GlyphAtlas glyphs;
  // Painted once for all the tests.
  static inline const render::UiIcons& icons = *new render::UiIcons();
};

// The width of the text set on one line, in the units of its font size. With wrapping off, a long
// text isn't broken and measured short.
float LineWidth(const std::string& text, float size) {
  TextLayout layout;
  TextSettings s;
  s.font_size = size;
  s.wrap = false;
  layout.Build(text, s);
  return layout.width;
}

// One label text, the text that sets its width, and the lines expected on the screen.
struct DrawnTextCase {
  const char* name;
  const char* text;
  const char* fits;  // the label is just wider than this
  std::vector<std::string> lines;
};

TEST_F(UiDrawing, LinesBreakOnTheScreenAsTheLayoutSetsThem) {
  // "WW" only reserves room for the icon; with "Get 50" there is one spare unit, so the icon moves
  // down. The <br> label is wide enough for its whole text, so its break can come from the tag
  // alone.
  const DrawnTextCase cases[] = {
      {"fits on one line", "Collect the coins", "Collect the coins", {"Collectthecoins"}},
      {"last word moves down", "Collect the coins", "Collect the", {"Collectthe", "coins"}},
      {"an icon stays on its line when it fits", "Get 50 <sprite=0> now", "Get 50 WW", {"Get50@", "now"}},
      {"an icon wraps like a word", "Get 50 <sprite=0> now", "Get 50", {"Get50", "@", "now"}},
      {"<br> breaks", "Opens at<br>level 9", "Opens at level 9", {"Opensat", "level9"}},
  };
  for (const auto& c : cases) {
    // Removes the label of the case before; on the first pass there is none, and the lookup gives
    // null.
    for (GameObject* o : {w->FindObject("canvas/label")}) {
      if (o) w->Destroy(o);
    }
    // Lets the destroyed label go before a new one of the same name is added, so Draw sees one
    // label.
    w.Frames(1);
    // One unit more than the measured text, so rounding can't push its last word down.
    AddLabel(c.text, 60, LineWidth(c.fits, 60) + 1);
    render::UiDrawList list = Draw();
    EXPECT_EQ(Lines(list.quads), c.lines) << c.name;
    // Each line sits wholly below the one before it, on the screen.
    for (const auto& a : list.quads) {
      for (const auto& b : list.quads) {
        // y grows upward, so a lower line has the smaller top. Icons are left out and letters are
        // compared with letters.
        if (b.line == a.line + 1 && a.sprite < 0 && b.sprite < 0) {
          EXPECT_LT(b.max.y, a.max.y) << c.name;
        }
      }
    }
  }
}

TEST_F(UiDrawing, IconsTakeTheirWidthAtTheTextSizeInPixels) {
  // Quad 0 is the x, 1 the coin, 2 the key. The coin is set at 200% of 80 = 160 units and the key
  // is back at 80 once the tag closes.
  AddLabel("x<size=200%><sprite=0></size><sprite=5>", 80, 1000);
  render::UiDrawList list = Draw();
  ASSERT_EQ(list.quads.size(), 3u);
  const InlineSprite& coin = *InlineSprites::Find(0);
  const InlineSprite& key = *InlineSprites::Find(5);
  const float px = 0.5f;  // pixels a canvas unit
  EXPECT_NEAR(list.quads[1].max.x - list.quads[1].min.x, coin.width * 160 * px, 0.01f) << "the coin at 200%";
  EXPECT_NEAR(list.quads[2].max.x - list.quads[2].min.x, key.width * 80 * px, 0.01f) << "the chest key";
  EXPECT_GE(list.quads[2].min.x, list.quads[1].max.x) << "the pen moves past the coin";
  EXPECT_NEAR(list.quads[2].min.x - list.quads[1].min.x, coin.advance * 160 * px, 3.0f) << "by its advance";
  EXPECT_EQ(list.quads[1].sprite, 0);
  EXPECT_EQ(list.quads[2].sprite, 5);
  // The icon quads show the icon's picture from the atlas.
  std::size_t pictures = 0;
  // The fill kind travels in the vertex as a float, hence the cast. Two icons of four corners make
  // 8; the letter has another kind.
  for (const auto& v : list.vertices) pictures += v.fill == float(render::UiFill::picture);
  EXPECT_EQ(pictures, 8u);
}

TEST_F(UiDrawing, ColourRunsReachTheLetters) {
  // The last colour tag is never closed and runs to the end of the text. Its alpha 80 is
  // hexadecimal, 128 of 255.
  Label& label = AddLabel("<color=green>+10 <sprite=0></color> <b>left</b> <color=#FF000080>x", 60, 2000);
  // Not white, so that a letter in the label's colour can't be mistaken for an icon's untinted
  // white.
  label.color = {1.0f, 0.8f, 0.2f, 1.0f};
  render::UiDrawList list = Draw();
  std::string colours;
  for (const auto& q : list.quads) {
    if (q.sprite >= 0) {
      colours += q.color == Color(1, 1, 1, 1) ? 'w' : '?';
    } else if (q.color == Color(0, 1, 0, 1)) {
      colours += 'g';
    } else if (q.color == label.color) {
      colours += 'l';
    } else if (q.color == Color(1, 0, 0, 128.0f / 255.0f)) {
      colours += 'r';
    } else {
      colours += '?';
    }
  }
  EXPECT_EQ(colours, "gggwllllr") << "a tag's colour, the icon's own, the label's, a see-through tag";
}

TEST_F(UiDrawing, TypingOutAndFadingHideLettersTheirWay) {
  Label& label = AddLabel("Hello there", 60, 2000);
  // Counts from the start of the text; the -1 set later lifts the limit, and the ten letters
  // without the space come back.
  label.max_visible_characters = 4;
  EXPECT_EQ(Draw().quads.size(), 4u) << "Hell";
  label.max_visible_characters = -1;
  // Sits on the canvas and not on the label, so the fade has to be carried down to the children.
  auto& group = canvas->AddComponent<CanvasGroup>();
  group.alpha = 0.25f;
  render::UiDrawList faded = Draw();
  ASSERT_EQ(faded.quads.size(), 10u);
  // The label's own alpha is 1, so the group's 0.25 arrives unchanged.
  for (const auto& q : faded.quads) EXPECT_FLOAT_EQ(q.color.a, 0.25f);
  group.alpha = 0;
  EXPECT_TRUE(Draw().quads.empty()) << "nothing invisible is drawn";
}

TEST_F(UiDrawing, PanelsCarryTheirRoundingAndFills) {
  // The elements are drawn in the order they are made, and the vertex numbers below rely on it:
  // button 0 to 3, bar 4 to 7, ring from 8.
  auto& button = Element("button", {400, 120}, {100, 100}).AddComponent<Image>();
  button.corner_radius = 60;
  Color::FromHex("#FF6FA8", button.color);
  auto& bar = Element("bar", {600, 40}, {100, 400}).AddComponent<Image>();
  bar.fill_method = FillMethod::horizontal;
  bar.fill_amount = 0.25f;
  auto& ring = Element("ring", {200, 200}, {100, 600}).AddComponent<Image>();
  ring.fill_method = FillMethod::radial;
  ring.fill_amount = 0.5f;
  ring.fill_origin = FillOrigin::top;
  render::UiDrawList list = Draw();
  // Button: one quad, rounded by 60 canvas units (30 pixels) over its whole rect.
  const auto& b = list.vertices[0];
  EXPECT_FLOAT_EQ(b.radius, 30);
  // 400 × 120 units are 200 × 60 pixels, half of which is (100, 30). The radius equals the half
  // height, so the ends are full half circles.
  EXPECT_EQ(b.half_size, glm::vec2(100, 30));
  // Bar: a quarter of its width, from the left.
  float bar_min = 1e9f, bar_max = -1e9f;
  for (int i = 4; i < 8; ++i) {
    bar_min = std::min(bar_min, list.vertices[std::size_t(i)].position.x);
    bar_max = std::max(bar_max, list.vertices[std::size_t(i)].position.x);
  }
  EXPECT_FLOAT_EQ(bar_min, 50);
  // The bar starts at 100 / 2 = 50 and is 300 pixels wide when full; a quarter is 75, so it ends
  // at 125.
  EXPECT_FLOAT_EQ(bar_max, 50 + 300 * 0.25f * 1.0f);
  // Ring: half a turn clockwise from the top covers the right half exactly.
  float area = 0;
  // The ring comes in groups of four vertices with the middle first. The first three are taken as
  // a triangle, and half the cross product of its two sides is its area.
  for (std::size_t i = 8; i + 3 < list.vertices.size(); i += 4) {
    glm::vec2 c(list.vertices[i].position), p(list.vertices[i + 1].position), q(list.vertices[i + 2].position);
    area += 0.5f * std::abs((p.x - c.x) * (q.y - c.y) - (q.x - c.x) * (p.y - c.y));
    // The ring's rect runs from 50 to 150 pixels, so its middle is x = 100.
    EXPECT_GE(std::min(p.x, q.x), 100 - 1e-3f) << "nothing left of the middle";
  }
  // The rect is 100 pixels square, and half of it is 5000.
  EXPECT_NEAR(area, 100.0f * 100.0f / 2.0f, 0.5f);
}

TEST_F(UiDrawing, WorldTextLiesInItsObjectsPlane) {
  // Made outside the canvas and given to AddWorldLabel directly, so it is measured in world units
  // and not pixels.
  GameObject& gate = w->CreateObject("gate");
  gate.transform().SetPosition({2, 1, 5});
  auto& rect = gate.AddComponent<RectLayout>();
  rect.size = {2, 1};
  auto& number = gate.AddComponent<Label>();
  number.text = "+5";
  number.font_size = 0.8f;
  render::UiDrawList list;
  list.record_quads = true;
  list.AddWorldLabel(number, glyphs, icons);
  ASSERT_EQ(list.quads.size(), 2u);
  for (const auto& v : list.vertices) {
    EXPECT_NEAR(v.position.z, 5, 1e-4) << "in the gate's x/y plane";
    // The rect is 2 wide about x = 2, so letters may lie from 1 to 3.
    EXPECT_NEAR(v.position.x, 2, 1.0f) << "within the label's rect about the gate";
  }
}

TEST_F(UiDrawing, TextWithoutFontFilesStillDraws) {
  test::TempDir empty;
  // The font folder is shared by the whole process, so it is put back at the end or later tests
  // would draw with the fallback too.
  std::string before = Fonts::Directory();
  Fonts::SetDirectory(empty.path());
  AddLabel("Still here", 60, 2000);
  render::UiDrawList list = Draw();
  // EXPECT and not ASSERT, so that a failure still reaches the line that restores the folder.
  // "Still here" has nine letters without its space.
  EXPECT_EQ(list.quads.size(), 9u);
  EXPECT_TRUE(glyphs.using_fallback()) << "letters from the built-in pixel font";
  Fonts::SetDirectory(before);
}

}  // namespace
}  // namespace lumi
