// The interface model: where elements land on different screens, which
// element a finger finds, how a tap becomes a click and is kept from the
// game, and pressing buttons by name from scripts.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/test_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {

// Counts the clicks each button reports ("Clicked" with the button's name).
class ClickCounterWidget : public Component {
  // Defined outside the unnamed namespace and registered below under its class name, the name by
  // which the test scenes ask for it in their JSON.
  LUMI_COMPONENT(ClickCounterWidget)
 public:
  // Makes Clicked reachable by name, so that a scene's "operation": "Clicked" finds it. The string
  // here must match the one in the scenes.
  static void Operations(OperationTable<ClickCounterWidget>& ops) { ops.Add("Clicked", &ClickCounterWidget::Clicked); }
  // The argument is the text authored in the scene's call. A name not met before starts at 0 and
  // becomes 1.
  void Clicked(const std::string& button) { ++clicks[button]; }
  std::map<std::string, int> clicks;
};
LUMI_REGISTER_COMPONENT(ClickCounterWidget)

// Game code reading touches in Tick, as the runner's touch layer does.
class TouchRecorderWidget : public Component {
  LUMI_COMPONENT(TouchRecorderWidget)
 public:
  void Tick() override {
    // Emptied each tick, so the map holds the fingers of the latest frame and a lifted finger does
    // not linger in it.
    seen.clear();
    for (const Touch& t : world().input().touches()) seen[t.finger_id] = t.claimed_by_ui;
  }
  std::map<int, bool> seen;  // finger → claimed by the interface
};
LUMI_REGISTER_COMPONENT(TouchRecorderWidget)

namespace {

// ------------------------------------------------------------------ layout --

struct Built {
  // Holds the world that the pointers below point into, so they are good for as long as this
  // object lives.
  test::TestWorld w;
  GameObject* canvas_object = nullptr;
  Canvas* canvas = nullptr;
  UiService* ui = nullptr;
};

void MakeCanvas(Built& b, glm::vec2 screen) {
  // The screen size is set before the canvas exists, so the canvas is never laid out for another
  // size.
  b.w->input().SetScreenSize(int(screen.x), int(screen.y));
  b.canvas_object = &b.w->CreateObject("ui");
  b.canvas = &b.canvas_object->AddComponent<Canvas>();
  b.ui = &b.w->Service<UiService>();
}

// Creates an object with a RectLayout and fills in its numbers. A null parent puts it directly
// under the canvas. The returned reference belongs to the world in b and stays usable while the
// object exists.
RectLayout& AddRect(Built& b, const char* name, Transform* parent, glm::vec2 anchor_min, glm::vec2 anchor_max,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  GameObject& o = b.w->CreateObject(name, parent ? parent : &b.canvas_object->transform());
  auto& r = o.AddComponent<RectLayout>();
  r.anchor_min = anchor_min;
  r.anchor_max = anchor_max;
  r.pivot = pivot;
  r.anchored_position = position;
  r.size = size;
  return r;
}

// Compares the four edges to within a hundredth of a unit, enough to absorb the rounding of scaled
// floats. Here y grows upwards, so min is the bottom-left corner.
void ExpectRect(const UiRect& got, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(got.min.x, min.x, 0.01f) << what;
  EXPECT_NEAR(got.min.y, min.y, 0.01f) << what;
  EXPECT_NEAR(got.max.x, max.x, 0.01f) << what;
  EXPECT_NEAR(got.max.y, max.y, 0.01f) << what;
}

// With match 0 the width ratio alone decides, with 1 the height ratio alone. At 540 × 960 both
// ratios are 0.5, so any blend of them gives 0.5.
TEST(UiLayout, TheCanvasScaleFollowsTheScreen) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  // Worked by hand: the blend is geometric, √(width ratio × height ratio) at 0.5.
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},      {{540, 960}, 0.5f, 0.5f},
      {{1080, 2340}, 0.0f, 1.0f},       // a tall phone keeping the reference width
      {{1080, 2340}, 1.0f, 1.21875f},   // 2340 / 1920
      {{1080, 2340}, 0.5f, 1.103970f},  // √1.21875
      {{1536, 2048}, 0.5f, 1.231681f},  // a tablet: √(1.42222 × 1.06667)
  };
  for (const auto& c : cases) {
    // ScaleFor depends on the canvas's own settings and the size it is given, so the canvas needs
    // no object or world here.
    Canvas canvas;
    canvas.match_width_or_height = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(UiLayout, AnchorsHoldOnTwoScreenSizes) {
  // 720 × 1600 (a 20:9 phone): scale √((720/1080) × (1600/1920)) = 0.745356,
  // so the canvas is 965.981 × 2146.625 units.
  struct Case {
    glm::vec2 screen;
    float scale;
    // The screen size divided by the scale, for example 720 / 0.745356 = 965.981. The expected
    // rects are built from it.
    glm::vec2 canvas;
  };
  const Case screens[] = {{{1080, 1920}, 1.0f, {1080, 1920}}, {{720, 1600}, 0.745356f, {965.981f, 2146.625f}}};
  for (const auto& s : screens) {
    Built b;
    MakeCanvas(b, s.screen);
    // The coin counter hangs from the top-left corner, 40 units in.
    AddRect(b, "counter", nullptr, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {300, 120});
    // A bar stretched along the bottom with 50 units either side.
    AddRect(b, "bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 200});
    // A panel in the middle, and a button in its top-right corner.
    RectLayout& panel = AddRect(b, "panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    // Anchor and pivot are both the top-right corner, so the button's corner lies 10 units in from
    // the panel's. From the canvas centre its right edge is at 300 - 10 = 290 and its left at 290
    // - 80 = 210.
    AddRect(b, "close", &panel.transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80});
    // Builds the list once before the elements are looked up with Locate below.
    b.ui->BuildElements();

    const std::string at = fmt::format(" at {}x{}", s.screen.x, s.screen.y);
    glm::vec2 c = s.canvas;
    struct Expect {
      const char* name;
      glm::vec2 min, max;  // canvas units
    };
    // The bar's width of -100 is added to the span between its anchors, which leaves 50 units on
    // either side. The counter's top is 40 below the canvas top and its height is 120, so its
    // bottom is 160 below.
    const Expect expects[] = {
        {"ui", {0, 0}, c},
        {"counter", {40, c.y - 160}, {340, c.y - 40}},
        {"bar", {50, 50}, {c.x - 50, 250}},
        {"panel", c / 2.0f - glm::vec2(300, 200), c / 2.0f + glm::vec2(300, 200)},
        {"close", c / 2.0f + glm::vec2(300 - 90, 200 - 90), c / 2.0f + glm::vec2(290, 190)},
    };
    for (const auto& e : expects) {
      // The close button lies one level deeper than the rest and needs its full path. The canvas
      // object itself is not found under "ui/", so the next line sets it directly.
      GameObject* o = b.w->FindObject(e.name == std::string("close") ? "ui/panel/close" : std::string("ui/") + e.name);
      if (std::string(e.name) == "ui") o = b.canvas_object;
      ASSERT_NE(o, nullptr) << e.name;
      UiLocation where;
      ASSERT_TRUE(b.ui->Locate(*o, where));
      ExpectRect(where.element.CanvasRect(), e.min, e.max, e.name + at);
      // Pixels are canvas units times the scale, so the same expected numbers serve both checks.
      ExpectRect(where.element.ScreenRect(), e.min * s.scale, e.max * s.scale, std::string(e.name) + " pixels" + at);
    }
    // The draw list holds the same numbers, parents before children.
    std::vector<std::string> order;
    // The order matters because it is also the drawing order: a child listed before its parent
    // would be painted over by it.
    for (const auto& e : b.ui->BuildElements()) order.push_back(e.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"ui", "counter", "bar", "panel", "close"}));
  }
}

TEST(UiLayout, ScaleShrinksAboutThePivotAndScreenPositionsRoundTrip) {
  Built b;
  MakeCanvas(b, {540, 960});  // half the reference: 2 units a pixel
  // In canvas units the bubble spans x 200 to 400 and y 400 to 500. At half a pixel a unit that is
  // 100 to 200 by 200 to 250.
  RectLayout& bubble = AddRect(b, "bubble", nullptr, {0, 0}, {0, 0}, {0.5f, 0}, {300, 400}, {200, 100});
  RectLayout& text = AddRect(b, "text", &bubble.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ExpectRect(text.ScreenRect(), {100, 200}, {200, 250}, "before shrinking");
  // A bubble shrinking away scales about its bottom-middle pivot, text too.
  bubble.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The pivot is at pixel (150, 200) and stays there. The width halves from 100 to 50 about x 150,
  // and the height from 50 to 25 upwards from y 200.
  ExpectRect(bubble.ScreenRect(), {125, 200}, {175, 225}, "bubble at half scale");
  ExpectRect(text.ScreenRect(), {125, 200}, {175, 225}, "its text with it");
  // Placing by screen point (the Lumi's head projected): the pivot lands there.
  bubble.SetScreenPosition({300, 700});
  EXPECT_NEAR(bubble.ScreenPosition().x, 300, 0.01f);
  EXPECT_NEAR(bubble.ScreenPosition().y, 700, 0.01f);
  // Setting a screen position is stored as an anchored position: 300 pixels / 0.5 = 600 units from
  // the canvas's left edge, where the anchors are.
  EXPECT_NEAR(bubble.anchored_position.x, 600, 0.01f) << "two canvas units a pixel";
  // The parent is still at half scale, so the conversion has to undo the parent's scale as well as
  // the canvas's.
  text.SetScreenPosition({310, 720});
  EXPECT_NEAR(text.ScreenPosition().x, 310, 0.01f) << "inside a scaled parent too";
  EXPECT_NEAR(text.ScreenPosition().y, 720, 0.01f);
}

TEST(UiLayout, GroupsPlaceTheirChildren) {
  // A 1000 × 1000 group hanging from the top-left of a 1080 × 1920 canvas,
  // children of 100 × 50, 200 × 80 and 50 × 50 (and one inactive). Expected
  // rects are (left, top) and (right, bottom) measured down from the group's
  // top-left corner.
  struct Case {
    const char* name;
    LayoutKind kind;
    ChildAlignment align;
    // One rect for each active child, in the order the children are made.
    std::vector<glm::vec4> rects;  // left, top, right, bottom
  };
  // The row starts at the padding, 10 across and 20 down; the second child begins at 110 + 5 =
  // 115. Centred across, the room runs from 20 to 1000 with its middle at 510, so a child 50 tall
  // lies from 485 to 535. Aligned to the end, the right edges meet at 1000.
  const Case cases[] = {
      {"row",
       LayoutKind::horizontal,
       ChildAlignment::start,
       {{10, 20, 110, 70}, {115, 20, 315, 100}, {320, 20, 370, 70}}},
      {"row centred across",
       LayoutKind::horizontal,
       ChildAlignment::center,
       {{10, 485, 110, 535}, {115, 470, 315, 550}, {320, 485, 370, 535}}},
      {"column",
       LayoutKind::vertical,
       ChildAlignment::start,
       {{10, 20, 110, 70}, {10, 75, 210, 155}, {10, 160, 60, 210}}},
      {"column to the end",
       LayoutKind::vertical,
       ChildAlignment::end,
       {{900, 20, 1000, 70}, {800, 75, 1000, 155}, {950, 160, 1000, 210}}},
      // Cells of 300 × 200 with 5 spacing: three columns fit in 1000.
      {"grid", LayoutKind::grid, ChildAlignment::start, {{10, 20, 310, 220}, {315, 20, 615, 220}, {620, 20, 920, 220}}},
  };
  for (const auto& c : cases) {
    Built b;
    MakeCanvas(b, {1080, 1920});
    RectLayout& group_rect = AddRect(b, "group", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 1000});
    LayoutGroup& group = group_rect.gameObject().AddComponent<LayoutGroup>();
    group.kind = c.kind;
    group.child_alignment = c.align;
    // The first number is the left side and the third the top, as the expected rects show by
    // starting at 10 and 20. The right and bottom are 0 here.
    group.padding = {10, 0, 20, 0};
    group.spacing = {5, 5};
    // Used by the grid case, where it replaces the children's own sizes: the child of 100 × 50 is
    // expected to fill 300 × 200.
    group.cell_size = {300, 200};
    const glm::vec2 sizes[] = {{100, 50}, {200, 80}, {50, 50}};
    std::vector<RectLayout*> kids;
    for (int i = 0; i < 3; ++i) {
      // Authored anywhere: the group moves them.
      kids.push_back(
          &AddRect(b, "kid", &group_rect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {123, 456}, sizes[i]));
      // The inactive child goes in between the first and the second. If the group gave it a place,
      // the expected rects of the later children would be wrong.
      if (i == 0)
        AddRect(b, "hidden", &group_rect.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0})
            .gameObject()
            .SetActive(false);
    }
    b.ui->BuildElements();
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const glm::vec4& r = c.rects[i];
      // The table measures down from the top and the screen measures up from the bottom, so top
      // and bottom change places: 20 to 70 down becomes y 1850 to 1900.
      ExpectRect(kids[i]->ScreenRect(), {r.x, 1920 - r.w}, {r.z, 1920 - r.y}, fmt::format("{} child {}", c.name, i));
    }
  }
}

TEST(UiLayout, AGroupThatFitsItsContentGrowsWithIt) {
  Built b;
  MakeCanvas(b, {1080, 1920});
  // Stretched across the top: only its height is the group's to choose.
  RectLayout& list = AddRect(b, "list", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10});
  LayoutGroup& group = list.gameObject().AddComponent<LayoutGroup>();
  group.kind = LayoutKind::grid;
  group.cell_size = {250, 250};
  group.spacing = {20, 20};
  group.padding = {20, 20, 30, 40};
  group.fit_content = true;
  struct Step {
    // The total number of items at this step, not the number added.
    int items;
    float height;
  };
  // (1080 − 40 + 20) / 270: 3 columns; rows × 250 + (rows − 1) × 20 + 70.
  const Step steps[] = {{0, 70}, {1, 320}, {3, 320}, {4, 590}, {7, 860}};
  int made = 0;
  for (const auto& s : steps) {
    // The counter carries on from the previous step, so each step adds the missing items to the
    // same list.
    for (; made < s.items; ++made) AddRect(b, "item", &list.transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    // BuildElements is not called in this test, so ScreenRect itself has to answer with the height
    // for the items just added.
    UiRect r = list.ScreenRect();  // game code asking right after adding items
    EXPECT_NEAR(r.size().y, s.height, 0.01f) << s.items << " items";
    EXPECT_NEAR(r.max.y, 1920, 0.01f) << "hangs from the top";
    EXPECT_NEAR(r.size().x, 1080, 0.01f);
  }
}

TEST(UiLayout, WorldTextCentresOnItsObject) {
  test::TestWorld w;
  // The number over a money gate: no canvas, no rect, half a unit tall.
  GameObject& gate = w->CreateObject("gate_number");
  Label& number = gate.AddComponent<Label>();
  number.text = "x2";
  number.font_size = 0.5f;
  const TextLayout& layout = number.Layout();
  // Without a rect there is no box to report, so the label gives the empty one, yet its text is
  // still laid out around the origin.
  EXPECT_EQ(number.WorldRect(), UiRect{});
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_NEAR(layout.lines[0].x, -layout.lines[0].width / 2, 1e-5f) << "centred on the object";
  EXPECT_NEAR(layout.lines[0].baseline + layout.lines[0].ascent, layout.height / 2, 1e-5f) << "and across";
  // With a rect: its size about its pivot, here standing on the object.
  auto& rect = gate.AddComponent<RectLayout>();
  rect.size = {2, 1};
  rect.pivot = {0.5f, 0};
  // A width of 2 about a pivot halfway across gives x -1 to 1, and a pivot at the bottom gives y 0
  // to 1.
  EXPECT_EQ(number.WorldRect(), (UiRect{{-1, 0}, {1, 1}}));
  // Inside a rect the line's x is measured from the rect's left edge, not from the object: the
  // middle of the 2-unit width is at 1, where it was 0 without a rect.
  EXPECT_NEAR(number.Layout().lines[0].x, 1 - number.Layout().lines[0].width / 2, 1e-5f) << "inside the 2-unit rect";
}

TEST(UiLayout, LabelColoursForTheRenderer) {
  test::TestWorld w;
  Label& label = w->CreateObject("bubble").AddComponent<Label>();
  // Two letters and two icons give four quads; the colour tags shape the colours and yield no quad
  // of their own.
  label.text = "a<color=#FF000080>b<sprite=0></color><sprite=0>";
  label.color = {0, 0, 0, 0.5f};
  const TextLayout& layout = label.LayoutIn({400, 100});
  ASSERT_EQ(layout.quads.size(), 4u);
  // The alphas multiply: 80 in hex is about a half, and a half of a half is 40. The label's own
  // alpha of 0.5 applies to each quad, whatever its colour comes from.
  const char* expected[] = {
      "#00000080",  // plain text: the label's colour
      "#FF000040",  // tagged: the tag's colour, both alphas
      "#FFFFFF40",  // an icon inside the tag: its own colours, both alphas
      "#FFFFFF80",  // an icon: its own colours, the label's alpha
  };
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(label.QuadColor(layout.quads[i]).ToHex(), expected[i]) << i;
  // The limit counts characters of the shown text and not of the markup, so "b" is the second one
  // despite the tag in front of it. An icon counts as a character too, and the first icon is the
  // third.
  label.max_visible_characters = 2;
  EXPECT_TRUE(label.IsCharacterVisible(layout.quads[1].character));
  EXPECT_FALSE(label.IsCharacterVisible(layout.quads[2].character)) << "typed out so far: two characters";
}

TEST(UiLayout, ImageFillsAndCorners) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    glm::vec2 min, max;
  };
  const UiRect r{{0, 0}, {200, 100}};
  // The amount is a share of the width or the height, measured from the origin's side. From the
  // right, 0.25 of 200 is 50, so the fill begins at 150; from the top, 0.4 of 100 leaves it
  // beginning at y 60. With no fill method the amount is ignored.
  const Case cases[] = {
      {FillMethod::none, FillOrigin::left, 0.3f, {0, 0}, {200, 100}},
      {FillMethod::horizontal, FillOrigin::left, 0.25f, {0, 0}, {50, 100}},
      {FillMethod::horizontal, FillOrigin::right, 0.25f, {150, 0}, {200, 100}},
      {FillMethod::vertical, FillOrigin::bottom, 0.4f, {0, 0}, {200, 40}},
      {FillMethod::vertical, FillOrigin::top, 0.4f, {0, 60}, {200, 100}},
      {FillMethod::horizontal, FillOrigin::left, 1.7f, {0, 0}, {200, 100}},  // held to 0..1
      {FillMethod::horizontal, FillOrigin::left, -1.0f, {0, 0}, {0, 100}},
  };
  for (const auto& c : cases) {
    Image image;
    image.fill_method = c.method;
    image.fill_origin = c.origin;
    image.fill_amount = c.amount;
    ExpectRect(image.FilledRect(r), c.min, c.max,
               fmt::format("{} {} {}", EnumText(c.method), EnumText(c.origin), c.amount));
  }
  // The offer countdown: a ring from the top, clockwise, three quarters left.
  Image ring;
  ring.fill_method = FillMethod::radial;
  ring.fill_origin = FillOrigin::top;
  ring.fill_amount = 0.75f;
  RadialFill wedge = ring.RadialWedge(r);
  // Angles run anticlockwise from the right, so 90 degrees is straight up and a clockwise sweep is
  // negative: -0.75 × 360 = -270.
  EXPECT_EQ(wedge.center, glm::vec2(100, 50));
  EXPECT_FLOAT_EQ(wedge.start_degrees, 90);
  EXPECT_FLOAT_EQ(wedge.sweep_degrees, -270);
  ring.corner_radius = 80;
  // The shorter side is 100, so the radius of 80 is held to 50.
  EXPECT_FLOAT_EQ(ring.CornerRadiusIn(r), 50) << "at most half the shorter side";
}

TEST(UiLayout, PropertiesForAnimationClips) {
  struct Case {
    // A reference to the type's own static description, so the table makes no copy of it.
    const ComponentType& type;
    const char* property;
  };
  const Case cases[] = {
      {Image::StaticType(), "color.a"},
      {Image::StaticType(), "fill_amount"},
      {Label::StaticType(), "color.a"},
      {Label::StaticType(), "color.r"},
      {RectLayout::StaticType(), "anchored_position.y"},
      {RectLayout::StaticType(), "size.x"},
      {CanvasGroup::StaticType(), "alpha"},
  };
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  for (const auto& c : cases) {
    // Each case adds a fresh component to the same object, so a type that occurs twice is tested
    // on two separate instances.
    Component& comp = o.AddComponent(c.type);
    // The name is looked up once and gives an id for the calls below. A negative id means that the
    // component has no such property.
    int id = comp.FindAnimatedProperty(c.property);
    ASSERT_GE(id, 0) << c.type.name << " " << c.property;
    // 0.25 has an exact binary form and lies within the usual 0 to 1 of a colour, an alpha and a
    // fill, so it should come back unchanged.
    comp.SetAnimatedProperty(id, 0.25f);
    EXPECT_FLOAT_EQ(comp.GetAnimatedProperty(id), 0.25f) << c.type.name << " " << c.property;
  }
}

TEST(UiLayout, AClipFillsABarAndBobsALabel) {
  // The reward reveal's bar fills while its caption bobs: an animation clip
  // driving an image's fill and a transform's position on interface objects.
  test::TestContent content;
  // The paths are relative to the object holding the ClipPlayer, here the panel. The second track
  // names no component, and its position is the transform's.
  content.Data("animations/reveal", R"({"type": "AnimationClip_SO", "length": 1, "tracks": [
      {"path": "bar", "component": "Image", "property": "fill_amount", "curve": {"keys": [[0, 0], [1, 1]]}},
      {"path": "caption", "property": "position.y", "curve": {"keys": [[0, 0], [1, 30]]}}]})");
  content.Scene("reveal", R"({"objects": [{"name": "ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "panel", "components": [{"type": "ClipPlayer", "clips": ["animations/reveal"]}], "children": [
        {"name": "bar", "components": [{"type": "RectLayout", "size": [400, 40]},
                                       {"type": "Image", "fill_method": "horizontal", "fill_amount": 0}]},
        {"name": "caption", "components": [{"type": "RectLayout", "anchored_position": [0, 100], "size": [400, 80]},
                                           {"type": "Label", "text": "REWARD"}]}]}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  // The errors are streamed just when the assertion fails; after a good load the list may be empty
  // and errors[0] would not exist.
  ASSERT_TRUE(w->LoadSceneNow("reveal", LoadSceneMode::replace, &errors)) << errors[0].ToString();
  w.Frames(30);  // half a second
  GameObject* bar = w->FindObject("ui/panel/bar");
  GameObject* caption = w->FindObject("ui/panel/caption");
  // Half a second at 60 frames a second. The tolerances in this test leave room for one frame
  // either way: a frame moves the fill by 1/60, about 0.017.
  EXPECT_NEAR(bar->GetComponent<Image>()->fill_amount, 0.5f, 0.02f);
  // The middle of the screen at 960, the authored 100, and half of the clip's 30. A frame moves it
  // by 0.5, within the tolerance of 0.6.
  EXPECT_NEAR(caption->GetComponent<RectLayout>()->ScreenPosition().y, 960 + 100 + 15, 0.6f)
      << "the transform's position moves the element on from its anchors";
  // Half of the bar's 400 pixels. One frame is worth about 6.7 of them, within the 8 allowed.
  UiRect shown = bar->GetComponent<Image>()->FilledRect(bar->GetComponent<RectLayout>()->ScreenRect());
  EXPECT_NEAR(shown.size().x, 200, 8);
}

TEST(UiLayout, ContentChecksCatchWhatTheFieldsCannotSay) {
  struct Case {
    const char* name;
    // Pasted between the square brackets of the object's component list, so it must be valid JSON
    // for one or more components.
    const char* components;  // of one object under the canvas
    const char* message;
  };
  const Case cases[] = {
      {"fill beyond full", R"({"type": "Image", "fill_amount": 1.5})", "fill_amount 1.5 is not within 0..1"},
      {"no font size", R"({"type": "Label", "font_size": 0})", "font_size 0 must be above 0"},
      {"auto size upside down", R"({"type": "Label", "auto_size": true, "font_size_min": 50, "font_size_max": 20})",
       "auto size needs 0 < font_size_min (50) <= font_size_max (20)"},
      {"an icon the game lacks", R"({"type": "Label", "text": "x<SPRITE=9>"})",
       "text asks for <sprite=9>, an icon the game does not have"},
      {"a grid of nothing", R"({"type": "LayoutGroup", "kind": "grid", "cell_size": [0, 100]})",
       "a grid's cell_size [0, 100] must be above 0 both ways"},
      {"scroll view without content", R"({"type": "ScrollView"})", "a scroll view needs its content"},
      {"scroll content elsewhere", R"({"type": "ScrollView", "content": "ui"})", "must be a child of it"},
      {"fading past opaque", R"({"type": "CanvasGroup", "alpha": 2})", "alpha 2 is not within 0..1"},
      {"a slider with no range", R"({"type": "Slider", "min_value": 1, "max_value": 1, "value": 1})",
       "max_value 1 must be above min_value 1"},
      {"a slider's value off its track", R"({"type": "Slider", "value": 1.5})", "value 1.5 is not within 0..1"},
      {"a slider's fill elsewhere", R"({"type": "Slider", "fill_rect": "ui"})", "\"ui\" must lie under the slider"},
  };
  for (const auto& c : cases) {
    test::TestContent content;
    // Doubled braces are how fmt writes a single brace; the one plain pair is where the case's
    // components go.
    content.Scene("bad", fmt::format(R"({{"objects": [{{"name": "ui", "components": [{{"type": "Canvas"}},
        {{"type": "RectLayout"}}], "children": [{{"name": "piece", "components": [{}]}}]}}]}})",
                                     c.components));
    test::TestWorld w(content.root());
    std::string all;
    // The messages are joined into one text and searched, so the test does not depend on their
    // order or on what else the check reports.
    for (const FieldError& e : w->content().CheckAll()) all += e.ToString() + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << c.name << ":\n" << all;
  }
  // The canvas's own fields get a scene of their own, because the cases above share a canvas with
  // valid settings. Both faults must be reported, so the check may not stop at the first.
  test::TestContent content;
  content.Scene("bad", R"({"objects": [{"name": "ui", "components": [
      {"type": "Canvas", "reference_resolution": [0, 1920], "match_width_or_height": 2}]}]})");
  test::TestWorld w(content.root());
  std::string all;
  for (const FieldError& e : w->content().CheckAll()) all += e.ToString() + "\n";
  EXPECT_NE(all.find("reference_resolution [0, 1920] must be above 0 both ways"), std::string::npos) << all;
  EXPECT_NE(all.find("match_width_or_height 2 is not within 0..1"), std::string::npos) << all;
}

// ------------------------------------------------------------------ input --

// Screen 1080 × 1920 at scale 1. Buttons are 300 × 200, centred on x 540:
// "a" at y 1300, "b" at y 600; "under" at y 960 with "cover" (a plain image)
// over its lower half.
std::string ButtonJson(const char* name, float y, const char* extra = "") {
  // The rect is placed from the middle of the screen, so a screen y of 1300 becomes 1300 - 960 =
  // 340. The name is used twice, for the object and for the argument of the call, which lets the
  // counter tell buttons apart. Text in extra must end with a comma, since more fields follow it.
  return fmt::format(R"({{"name": "{0}", "components": [
      {{"type": "RectLayout", "anchored_position": [0, {1}], "size": [300, 200]}},
      {{"type": "Image"}},
      {{"type": "Button", {2} "on_click": [{{"target": "game", "operation": "Clicked", "argument": "{0}"}}]}}]}})",
                     name, y - 960, extra);
}

std::string InputScene(const std::string& buttons, bool event_system = true) {
  // The EventSystem's text brings its own trailing comma, so that leaving it out still gives valid
  // JSON.
  return fmt::format(R"({{"objects": [
    {0}
    {{"name": "game", "components": [{{"type": "ClickCounterWidget"}}, {{"type": "TouchRecorderWidget"}}]}},
    {{"name": "ui", "components": [{{"type": "Canvas"}}], "children": [{1}]}}
  ]}})",
                     event_system ? R"({"name": "events", "components": [{"type": "EventSystem"}]},)" : "", buttons);
}

std::string StandardButtons(const char* a_extra = "") {
  // "under" covers y 860 to 1060 and "cover" y 860 to 960. As the cover comes later among the
  // siblings, it takes the touches in the range they share.
  return ButtonJson("a", 1300, a_extra) + "," + ButtonJson("b", 600) + "," + ButtonJson("under", 960) +
         R"(, {"name": "cover", "components": [
             {"type": "RectLayout", "anchored_position": [0, -50], "size": [300, 100]}, {"type": "Image"}]})";
}

struct InputFixture {
  // Declared before the world, so it is built first and destroyed last: the world loads from this
  // folder.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  // Both pointers lead into the loaded scene and stay null when loading fails.
  ClickCounterWidget* counter = nullptr;
  TouchRecorderWidget* recorder = nullptr;

  explicit InputFixture(const std::string& scene) {
    content.Scene("ui", scene);
    w = std::make_unique<test::TestWorld>(content.root());
    std::vector<FieldError> errors;
    bool loaded = (*w)->LoadSceneNow("ui", LoadSceneMode::replace, &errors);
    EXPECT_TRUE(loaded) << (errors.empty() ? "" : errors[0].ToString());
    // Without a scene there is no "game" object to look up, so the constructor stops here and
    // leaves the failed expectation to tell why.
    if (!loaded) return;
    counter = (*w)->FindObject("game")->GetComponent<ClickCounterWidget>();
    recorder = (*w)->FindObject("game")->GetComponent<TouchRecorderWidget>();
    // Runs one frame before the test sends a touch, so the scene's components have been through a
    // frame by then.
    w->Frames(1);
  }
  World& world() { return **w; }
  // The name is a path below "ui", so a nested button such as "store/content/item_0" works too.
  // The object must exist, as the result is used without a check.
  Button& button(const char* name) { return *world().FindObject(std::string("ui/") + name)->GetComponent<Button>(); }
  // Looking up a button that was never clicked adds an entry of 0 to the counter, which does no
  // harm to the counts.
  int clicks(const char* name) { return counter->clicks[name]; }
  // One frame with these touch events: "d x y" down, "m x y" move, "u x y" up,
  // "c" cancel, for finger `finger`.
  void Frame(const std::vector<std::string>& events, int finger = 0) {
    for (const auto& e : events) {
      float x = 0, y = 0;
      // Skips the letter and the blank after it. A bare "c" is too short to hold numbers and
      // leaves both at 0, which a cancel does not use.
      if (e.size() > 2) std::sscanf(e.c_str() + 2, "%f %f", &x, &y);
      switch (e[0]) {
        case 'd':
          world().input().FingerDown(finger, {x, y});
          break;
        case 'm':
          world().input().FingerMove(finger, {x, y});
          break;
        case 'u':
          world().input().FingerUp(finger, {x, y});
          break;
        case 'c':
          world().input().FingerCancel(finger);
          break;
      }
    }
    // Runs the frame once, after all the events are in, so a press and release in one list fall
    // within the same frame.
    w->Frames(1);
  }
};

TEST(UiInput, LaterSiblingsAndHigherCanvasesTakeTheTouch) {
  // "over_a" has the same rect as "a" and comes last among the siblings, so the order alone
  // decides which one is found.
  InputFixture f(InputScene(StandardButtons() + "," + ButtonJson("over_a", 1300)));
  UiService& ui = f.world().Service<UiService>();
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).button, &f.button("over_a")) << "the later sibling is on top";
  EXPECT_EQ(ui.HitTest({540, 600}).button, &f.button("b"));
  // At y 1000 the point is above the cover's top edge at 960 but still within the button; at 900
  // it is within both.
  EXPECT_EQ(ui.HitTest({540, 1000}).button, &f.button("under"));
  UiService::Hit covered = ui.HitTest({540, 900});
  EXPECT_EQ(covered.button, nullptr) << "a plain image above a button takes the touch";
  EXPECT_EQ(covered.target, f.world().FindObject("ui/cover"));
  EXPECT_EQ(ui.HitTest({100, 100}).target, nullptr) << "empty screen";

  f.world().FindObject("ui/over_a")->transform().SetAsFirstSibling();
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).button, &f.button("a")) << "sibling order is draw order";

  // A second canvas made later draws on top at an equal sort order, and
  // below when its order is lower.
  GameObject& popup = f.world().CreateObject("popup");
  Canvas& popup_canvas = popup.AddComponent<Canvas>();
  GameObject& shade = f.world().CreateObject("shade", &popup.transform());
  // Larger than the screen in both directions, so wherever the canvas takes part the shade is hit
  // before anything beneath it.
  shade.AddComponent<RectLayout>().size = {2000, 4000};
  shade.AddComponent<Image>();
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).target, &shade);
  popup_canvas.sort_order = -1;
  // In this test the elements are rebuilt after each change and before the next hit test, so that
  // each answer reflects the change just made.
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).button, &f.button("a"));
  // Puts the popup back on top, so that the next two results come from the group's and the image's
  // settings and not from the sort order.
  popup_canvas.sort_order = 1;
  CanvasGroup& group = popup.AddComponent<CanvasGroup>();
  group.blocks_raycasts = false;
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).button, &f.button("a")) << "a group that lets touches through";
  group.blocks_raycasts = true;
  shade.GetComponent<Image>()->raycast_target = false;
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).button, &f.button("a")) << "an image that is not a raycast target";
  // The shade is still no raycast target at this point, so with the buttons' canvas off nothing is
  // left to hit.
  f.world().FindObject("ui")->GetComponent<Canvas>()->SetEnabled(false);
  ui.BuildElements();
  EXPECT_EQ(ui.HitTest({540, 1300}).target, nullptr) << "a switched-off canvas shows and takes nothing";
}

TEST(UiInput, ATouchOnAButtonIsClaimedAndKeptFromTheGame) {
  InputFixture f(InputScene(StandardButtons()));
  f.Frame({"d 540 1300"}, 0);
  // Button "b" ends at y 500, so y 200 is empty screen and the second finger belongs to the game.
  f.Frame({"d 540 200"}, 1);
  // Both fingers are seen by game code in Tick; only the one on a button is
  // claimed, already in the frame it went down.
  EXPECT_EQ(f.recorder->seen, (std::map<int, bool>{{0, true}, {1, false}}));
  EXPECT_TRUE(f.button("a").pressed());
  // Sliding off the button does not hand the finger to the game.
  f.Frame({"m 540 200"}, 0);
  EXPECT_TRUE(f.recorder->seen[0]);
  EXPECT_FALSE(f.button("a").pressed()) << "the pressed look follows the finger";
  EXPECT_EQ(f.button("a").CurrentLook(), Button::Look::normal);
  f.Frame({"m 540 1300"}, 0);
  EXPECT_EQ(f.button("a").CurrentLook(), Button::Look::pressed);
  // A finger that went down on the game keeps being the game's over a button.
  f.Frame({"m 540 1300"}, 1);
  EXPECT_FALSE(f.recorder->seen[1]);
}

struct ClickCase {
  const char* name;
  // Each inner list is one frame, and an empty one is a frame in which the finger does nothing.
  std::vector<std::vector<std::string>> frames;  // touch events of finger 0, per frame
  int a, b;                                      // clicks expected
};

TEST(UiInput, AClickNeedsTheReleaseOnTheButtonItBeganOn) {
  const ClickCase cases[] = {
      {"tap", {{"d 540 1300"}, {"u 540 1300"}}, 1, 0},
      {"down and up within one frame", {{"d 540 1300", "u 540 1300"}, {}}, 1, 0},
      {"hold, wiggle inside, release", {{"d 500 1250"}, {"m 600 1350"}, {}, {"u 600 1350"}}, 1, 0},
      {"slide off and release outside", {{"d 540 1300"}, {"m 540 200"}, {"u 540 200"}}, 0, 0},
      {"slide off and back", {{"d 540 1300"}, {"m 540 200"}, {"m 540 1300"}, {"u 540 1300"}}, 1, 0},
      {"release on another button", {{"d 540 1300"}, {"m 540 600"}, {"u 540 600"}}, 0, 0},
      {"cancelled", {{"d 540 1300"}, {"c"}}, 0, 0},
      {"begun on the game, released on a button", {{"d 540 200"}, {"m 540 1300"}, {"u 540 1300"}}, 0, 0},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case, so the counts start at 0 and no press is carried over.
    InputFixture f(InputScene(StandardButtons()));
    for (const auto& frame : c.frames) f.Frame(frame);
    // One more frame without events, so that a release held over to the next frame has been dealt
    // with before the clicks are read.
    f.Frame({});
    EXPECT_EQ(f.clicks("a"), c.a) << c.name;
    EXPECT_EQ(f.clicks("b"), c.b) << c.name;
    EXPECT_FALSE(f.button("a").pressed()) << c.name;
  }
}

TEST(UiInput, ButtonsThatAreNotInteractableNeitherClickNorClaim) {
  struct Case {
    const char* name;
    // Inserted among the button's fields by ButtonJson, hence the comma at the end of the first
    // case's text.
    const char* extra;  // on button "a"
    bool group_locked;  // a canvas group above the buttons says no
  };
  const Case cases[] = {{"button switched to not interactable", R"("interactable": false,)", false},
                        {"inside a group that is not interactable", "", true}};
  for (const auto& c : cases) {
    std::string buttons = StandardButtons(c.extra);
    // Builds a scene with "a" alone, moved under a panel, to show that a group's setting reaches a
    // button whose own flag is still on. The path to the button changes with it.
    if (c.group_locked) {
      buttons = fmt::format(R"({{"name": "panel", "components": [{{"type": "CanvasGroup", "interactable": false}}],
                                 "children": [{}]}})",
                            ButtonJson("a", 1300));
    }
    InputFixture f(InputScene(buttons));
    Button& a = *f.world().FindObject(c.group_locked ? "ui/panel/a" : "ui/a")->GetComponent<Button>();
    EXPECT_FALSE(a.IsInteractable()) << c.name;
    f.Frame({"d 540 1300"});
    // Claiming would swallow the touch with nothing to show for it, so a button that cannot react
    // leaves the finger unclaimed.
    EXPECT_FALSE(f.recorder->seen[0]) << c.name << ": the game keeps the touch";
    f.Frame({"u 540 1300"});
    f.Frame({});
    EXPECT_EQ(f.clicks("a"), 0) << c.name;
    EXPECT_FALSE(a.Click()) << c.name << ": code cannot click it either";
    EXPECT_EQ(a.CurrentLook(), Button::Look::disabled) << c.name;
    // The renderer shows the disabled look on the button's image.
    UiService& ui = f.world().Service<UiService>();
    // Looks at the built list and not at the button, since the list is what carries the colour an
    // image is drawn with.
    for (const auto& e : ui.BuildElements()) {
      if (e.object == &a.gameObject()) {
        EXPECT_EQ(e.image_color, a.disabled_color) << c.name;
      }
    }
  }
  // A disabled button on top still hides the one beneath it.
  InputFixture f(InputScene(StandardButtons() + "," + ButtonJson("over_a", 1300, R"("interactable": false,)")));
  f.Frame({"d 540 1300"});
  f.Frame({"u 540 1300"});
  f.Frame({});
  // Neither count may rise: the upper button is disabled, yet it still takes the hit, so the press
  // does not fall through to "a".
  EXPECT_EQ(f.clicks("a"), 0);
  EXPECT_EQ(f.clicks("over_a"), 0);
}

TEST(UiInput, OnlyOneEventSystemRoutesTouches) {
  {
    InputFixture f(InputScene(StandardButtons(), false));
    f.Frame({"d 540 1300"});
    f.Frame({"u 540 1300"});
    EXPECT_EQ(f.clicks("a"), 0) << "without an EventSystem no button reacts";
    EXPECT_FALSE(f.recorder->seen[0]) << "nor claims the touch";
  }
  // A message logged through Once appears a single time per key, so the record is cleared first in
  // case an earlier test has already caused this one.
  Log::ResetOnce();
  LogCapture log;
  InputFixture f(InputScene(StandardButtons()));
  GameObject& second = f.world().CreateObject("events_2");
  second.AddComponent<EventSystem>();
  // No frame is run in between: the warning comes as soon as the second component is added, and it
  // names the object that keeps routing.
  EXPECT_TRUE(log.Contains("More than one EventSystem is active; events routes the touches"));
  f.Frame({"d 540 1300"});
  f.Frame({"u 540 1300"});
  EXPECT_EQ(f.clicks("a"), 1) << "one click, not one per dispatcher";
  // Switching the first off hands routing to the second.
  f.world().FindObject("events")->SetActive(false);
  f.Frame({"d 540 1300"});
  f.Frame({"u 540 1300"});
  EXPECT_EQ(f.clicks("a"), 2);
}

TEST(UiInput, ClickListenersRunAfterTheAuthoredCalls) {
  InputFixture f(InputScene(StandardButtons()));
  Button& a = f.button("a");
  std::vector<std::string> calls;
  // Reads the counter while it runs. Hearing 1 shows that the call authored in the scene had
  // already been made. The returned id is what removes the listener later.
  int first = a.AddClickListener([&] { calls.push_back(fmt::format("first after {}", f.clicks("a"))); });
  a.AddClickListener([&] { throw std::runtime_error("broken listener"); });
  a.AddClickListener([&] { calls.push_back("third"); });
  LogCapture log;
  f.Frame({"d 540 1300"});
  f.Frame({"u 540 1300"});
  EXPECT_EQ(calls, (std::vector<std::string>{"first after 1", "third"})) << "a failing listener is skipped";
  EXPECT_TRUE(log.Contains("Exception in a click listener of ui/a: broken listener"));
  a.RemoveClickListener(first);
  calls.clear();
  // Clicks from code, with no touch. The throwing listener is still registered and throws again,
  // so "third" is the one entry added.
  a.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
}

// ------------------------------------------------------------------ scroll --

// A store-like list: a 600 × 800 viewport centred on the screen (y 560 to
// 1360) holding ten 600 × 200 items in a column, 2000 units tall.
std::string ScrollScene() {
  std::string items;
  for (int i = 0; i < 10; ++i) {
    if (i) items += ",";
    // The items are given no position, as the column group places them. Each is a button, which
    // lets the tests ask both what lies at a point and what was clicked.
    items += fmt::format(R"({{"name": "item_{0}", "components": [
        {{"type": "RectLayout", "size": [600, 200]}}, {{"type": "Image"}},
        {{"type": "Button", "on_click": [{{"target": "game", "operation": "Clicked", "argument": "item_{0}"}}]}}]}})",
                         i);
  }
  // The content is stretched across the viewport and hangs from its top with a height of 0; the
  // fitting group raises that to 10 × 200 = 2000. That leaves 2000 - 800 = 1200 units to scroll.
  return InputScene(fmt::format(R"({{"name": "store", "components": [
      {{"type": "RectLayout", "size": [600, 800]}}, {{"type": "Image"}}, {{"type": "RectMask"}},
      {{"type": "ScrollView", "content": "ui/store/content"}}],
    "children": [{{"name": "content", "components": [
      {{"type": "RectLayout", "anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "size": [0, 0]}},
      {{"type": "LayoutGroup", "kind": "vertical", "fit_content": true}}],
      "children": [{}]}}]}})",
                                items));
}

TEST(UiScroll, AMaskClipsTouchesAndWhatIsDrawn) {
  InputFixture f(ScrollScene());
  UiService& ui = f.world().Service<UiService>();
  ui.BuildElements();
  // Item 0 lies from y 1160 to 1360 at the top of the viewport. Item 4 begins where the viewport
  // ends, at y 560, and reaches down to 360.
  EXPECT_EQ(ui.HitTest({540, 1260}).button, &f.button("store/content/item_0"));
  EXPECT_EQ(ui.HitTest({540, 460}).button, nullptr) << "item 4 lies there, outside the viewport";
  for (const auto& e : ui.BuildElements()) {
    if (e.object->name() == "item_4") {
      // The item is expected to stay in the list with its clip rect, even though it lies wholly
      // outside, so clipping is left to whoever draws it.
      EXPECT_TRUE(e.clipped);
      ExpectRect(e.clip, {240, 560}, {840, 1360}, "the viewport's rect");
    }
  }
  std::string error;
  // The bare name is enough to find a nested button; the message then gives the full path, so a
  // script's author can see which one was meant.
  EXPECT_FALSE(ui.Press("item_6", error));
  EXPECT_EQ(error, "the button \"item_6\" (ui/store/content/item_6) is hidden outside its mask (scrolled out of view)");
}

TEST(UiScroll, DraggingScrollsInsteadOfClicking) {
  InputFixture f(ScrollScene());
  ScrollView& view = *f.world().FindObject("ui/store")->GetComponent<ScrollView>();
  // A tap clicks the item under it.
  f.Frame({"d 540 1260"});
  EXPECT_TRUE(f.recorder->seen[0]) << "the scroll view's touches are the interface's";
  f.Frame({"u 540 1260"});
  EXPECT_EQ(f.clicks("item_0"), 1);

  // A drag (the threshold is 27 pixels here): below it the item still looks pressed, beyond it the
  // list follows the finger and the item lets go.
  f.Frame({"d 540 1260"});
  // 10 pixels from the press, still short of the threshold, so this could yet turn out to be a
  // tap. The next move makes it 40.
  f.Frame({"m 540 1270"});
  EXPECT_TRUE(f.button("store/content/item_0").pressed());
  f.Frame({"m 540 1300"});
  EXPECT_FALSE(f.button("store/content/item_0").pressed());
  EXPECT_TRUE(view.dragging());
  // Moves on in steps of 100, from 1400 to 1700.
  for (int i = 1; i <= 4; ++i) f.Frame({fmt::format("m 540 {}", 1300 + 100 * i)});
  f.Frame({"m 540 1700"});  // held still: the flick's speed dies down
  f.Frame({"m 540 1700"});
  // Counted from where the finger was before the drag began: 1700 - 1270 = 430 pixels, out of the
  // 1200 that can be scrolled.
  EXPECT_NEAR(view.ScrolledFraction().y, 430.0f / 1200.0f, 1e-4f)
      << "the 10 pixels before it became a drag do not count";
  f.Frame({"u 540 1700"});
  f.Frame({});
  EXPECT_EQ(f.clicks("item_0"), 1) << "a drag is not a click";
  // What is under the finger now is a later item.
  UiService& ui = f.world().Service<UiService>();
  ui.BuildElements();
  // The content's top is now at 1360 + 430 = 1790, so y 1260 lies 530 below it. That falls in the
  // third item, which covers 400 to 600.
  EXPECT_EQ(ui.HitTest({540, 1260}).button, &f.button("store/content/item_2"));

  // The list stops at its ends.
  f.Frame({"d 540 600"});
  // The finger goes 3000 pixels up, far beyond the 1200 there are and off the screen as well. The
  // drag goes on outside the viewport, and the fraction is held at 1.
  for (int i = 1; i <= 3; ++i) f.Frame({fmt::format("m 540 {}", 600 + 1000 * i)});
  EXPECT_FLOAT_EQ(view.ScrolledFraction().y, 1.0f);
  f.Frame({"m 540 -4000"});
  EXPECT_FLOAT_EQ(view.ScrolledFraction().y, 0.0f);
  f.Frame({"u 540 -4000"});
}

TEST(UiScroll, AFlickGlidesOnRealTimeAndComesToRest) {
  InputFixture f(ScrollScene());
  ScrollView& view = *f.world().FindObject("ui/store")->GetComponent<ScrollView>();
  // At this scale game time hardly moves, so a glide that ran on game time would show no progress
  // between two frames and fail the checks below.
  f.world().time().SetTimeScale(0.0001);  // a frozen game, as under the continue offer
  f.Frame({"d 540 700"});
  // A steady 60 pixels a frame right up to the release, with no pause, so the list still has speed
  // when the finger lifts.
  for (int i = 1; i <= 4; ++i) f.Frame({fmt::format("m 540 {}", 700 + 60 * i)});
  f.Frame({"u 540 940"});
  float released = view.ScrolledFraction().y;
  EXPECT_GT(view.velocity().y, 0);
  f.Frame({});
  float next = view.ScrolledFraction().y;
  EXPECT_GT(next, released) << "it keeps going after the finger lifts";
  float speed = view.velocity().y;
  // The limit of 600 frames, ten seconds at 60 a second, makes a glide that never settles fail the
  // next check and not hang the test.
  for (int i = 0; i < 600 && view.velocity().y != 0; ++i) f.Frame({});
  // Compared exactly: the speed has to be set to zero in the end and not merely shrink towards it.
  EXPECT_EQ(view.velocity().y, 0.0f) << "and stops";
  // With the speed now 0, this shows that it was still above 0 one frame after the release.
  EXPECT_LT(view.velocity().y, speed);
  EXPECT_GT(view.ScrolledFraction().y, next);
  view.ScrollToStart();
  EXPECT_FLOAT_EQ(view.ScrolledFraction().y, 0.0f);
}

// ------------------------------------------------------------------ slider --

// The editor's body-shape slider: an 800 × 80 track centred on the screen
// (x 140 to 940, y 920 to 1000) whose fill and handle follow the value,
// above the button "a" (y 1200 to 1400). Inside a CanvasGroup ("panel") so
// the whole panel can be locked.
std::string SliderScene() {
  // The authored call reuses the counter's operation with the argument "slider", so
  // clicks("slider") counts how often a change of value was announced. The fill is authored at
  // full width and the handle at the left end; the slider places both from its value.
  return InputScene(R"({"name": "panel", "components": [{"type": "CanvasGroup"}], "children": [
      {"name": "slider", "components": [
        {"type": "RectLayout", "size": [800, 80]}, {"type": "Image"},
        {"type": "Slider", "value": 0.25, "fill_rect": "ui/panel/slider/fill", "handle_rect": "ui/panel/slider/handle",
         "on_value_changed": [{"target": "game", "operation": "Clicked", "argument": "slider"}]}],
       "children": [
        {"name": "fill", "components": [{"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 1],
                                         "size": [0, 0]}, {"type": "Image"}]},
        {"name": "handle", "components": [{"type": "RectLayout", "anchor_min": [0, 0.5], "anchor_max": [0, 0.5],
                                           "size": [60, 120]}, {"type": "Image"}]}]}]},)" +
                     ButtonJson("a", 1300));
}

TEST(UiSlider, AFingerSetsAndDragsTheValueAndTheFillFollows) {
  InputFixture f(SliderScene());
  Slider& slider = *f.world().FindObject("ui/panel/slider")->GetComponent<Slider>();
  UiService& ui = f.world().Service<UiService>();
  // Asks for the rect afresh at each call, so it shows the layout after the latest change of
  // value.
  auto screen_of = [&](const char* path) { return f.world().FindObject(path)->GetComponent<RectLayout>()->ScreenRect(); };
  // Waking, it shows the authored value: a quarter of the track.
  ExpectRect(screen_of("ui/panel/slider/fill"), {140, 920}, {340, 1000}, "fill at 0.25");
  // A quarter of the 800-pixel track is 200, and 140 + 200 = 340.
  EXPECT_NEAR(screen_of("ui/panel/slider/handle").center().x, 340, 0.01f);

  // Down at three quarters: the value jumps there and the touch is the interface's.
  f.Frame({"d 740 960"});
  // (740 - 140) / 800 = 0.75. The press alone sets the value, with no movement needed.
  EXPECT_FLOAT_EQ(slider.value, 0.75f);
  EXPECT_TRUE(f.recorder->seen[0]);
  EXPECT_TRUE(slider.dragging());
  EXPECT_EQ(f.clicks("slider"), 1) << "the authored call heard the move";
  // Dragged off the track it keeps following, held within the ends; a finger
  // held still changes nothing and tells no one.
  f.Frame({"m 300 1500"});
  // (300 - 140) / 800 = 0.2. The finger's y of 1500 is far above the track and plays no part.
  EXPECT_FLOAT_EQ(slider.value, 0.2f);
  f.Frame({"m -50 1500"});
  EXPECT_FLOAT_EQ(slider.value, 0.0f);
  f.Frame({"m -90 1500"});
  // Three announcements in all, for 0.75, 0.2 and 0. The move from -50 to -90 leaves the value at
  // 0, so it adds none.
  EXPECT_EQ(f.clicks("slider"), 3) << "held at the end: no further call";
  ExpectRect(screen_of("ui/panel/slider/fill"), {140, 920}, {140, 1000}, "an empty fill");
  f.Frame({"u -90 1500"});
  EXPECT_FALSE(slider.dragging());
  // Released, moving the finger no longer moves the slider; a drag that began
  // elsewhere (on the button) never reaches it.
  f.Frame({"d 540 1300"});
  f.Frame({"m 900 960"});
  f.Frame({"u 900 960"});
  EXPECT_FLOAT_EQ(slider.value, 0.0f);

  // The game places it without telling anyone, and values off the track are held to it.
  std::vector<float> heard;
  int id = slider.AddValueChangedListener([&](float v) { heard.push_back(v); });
  slider.SetValueWithoutNotify(0.5f);
  // 7 is held to the maximum of 1 before it is stored and announced, so the listener hears 1 and
  // not the number passed in. Setting 1 again is no change.
  slider.SetValue(7.0f);
  slider.SetValue(1.0f);
  EXPECT_EQ(heard, (std::vector<float>{1.0f})) << "the second call found it already full";
  // A listener that throws is logged as an error and the others still hear.
  int broken = slider.AddValueChangedListener([](float) { throw std::runtime_error("broken listener"); });
  // Added after the throwing listener and hears the negated value, so the order of entries shows
  // that it ran, and ran after the first.
  int after = slider.AddValueChangedListener([&](float v) { heard.push_back(-v); });
  LogCapture log;
  slider.SetValue(0.5f);
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.5f, -0.5f}));
  EXPECT_EQ(log.SeverityOf("Exception in a value listener of ui/panel/slider: broken listener"), LogSeverity::error);
  // The listeners capture heard by reference, and heard is destroyed before the fixture's world
  // because it was declared later. Removing them leaves nothing in the slider that refers to it.
  slider.RemoveValueChangedListener(broken);
  slider.RemoveValueChangedListener(after);
  slider.RemoveValueChangedListener(id);
  // A hit on the track reports the slider itself, as a hit on a button reports the button.
  EXPECT_EQ(ui.HitTest({540, 960}).slider, &slider);
}

TEST(UiSlider, ALockedSliderLeavesTheTouchToTheGame) {
  InputFixture f(SliderScene());
  Slider& slider = *f.world().FindObject("ui/panel/slider")->GetComponent<Slider>();
  struct Case {
    const char* name;
    bool slider_flag;
    bool group_flag;
  };
  // In each case one of the two flags is off and the other on, so each of them is shown to be
  // enough to lock the slider.
  for (const Case& c : {Case{"its own flag off", false, true}, Case{"its panel locked", true, false}}) {
    // Starts each case from the same value, quietly. A press that got through at x 740 would show
    // up as 0.75.
    slider.SetValueWithoutNotify(0.25f);
    slider.interactable = c.slider_flag;
    f.world().FindObject("ui/panel")->GetComponent<CanvasGroup>()->interactable = c.group_flag;
    f.Frame({"d 740 960"});
    EXPECT_FALSE(f.recorder->seen[0]) << c.name;
    EXPECT_FLOAT_EQ(slider.value, 0.25f) << c.name;
    f.Frame({"u 740 960"});
  }
  // A slider switched off mid-drag lets go.
  slider.interactable = true;
  f.world().FindObject("ui/panel")->GetComponent<CanvasGroup>()->interactable = true;
  f.Frame({"d 740 960"});
  // Switched off while the finger is down. The next frame runs with the panel hidden, and then the
  // panel comes back with the same finger still on the screen.
  f.world().FindObject("ui/panel")->SetActive(false);
  f.Frame({"m 200 960"});
  f.world().FindObject("ui/panel")->SetActive(true);
  // Had the drag survived, x 300 would have set the value to 0.2. A new press is needed before the
  // slider moves again.
  f.Frame({"m 300 960"});
  EXPECT_FLOAT_EQ(slider.value, 0.75f) << "a finger that lost its slider moves nothing";
  f.Frame({"u 300 960"});
}

// ------------------------------------------------------------ press by name --

TEST(UiPress, PressingByNameClicksOrSaysWhyNot) {
  struct Case {
    const char* name;
    // What the script would ask for: a bare name or the end of a path.
    const char* button;
    // Changes the scene just before the press; a null entry leaves it as loaded.
    std::function<void(InputFixture&)> prepare;
    // Compared in full and not searched for, so a change in the wording of a message has to be
    // repeated here.
    const char* error;  // empty: the press clicks "a"
  };
  const Case cases[] = {
      {"by name", "a", nullptr, ""},
      {"by the end of its path", "ui/a", nullptr, ""},
      {"missing", "ghost", nullptr, "no button named \"ghost\""},
      {"inactive", "a", [](InputFixture& f) { f.world().FindObject("ui/a")->SetActive(false); },
       "the button \"a\" (ui/a) is inactive"},
      {"not interactable", "a", [](InputFixture& f) { f.button("a").interactable = false; },
       "the button \"a\" (ui/a) is not interactable"},
      {"covered by a panel", "under", nullptr, "the button \"under\" (ui/under) is covered by ui/cover"},
      {"canvas switched off", "a",
       [](InputFixture& f) { f.world().FindObject("ui")->GetComponent<Canvas>()->SetEnabled(false); },
       "the button \"a\" (ui/a) is not on an enabled canvas"},
      {"off the screen", "a",
       [](InputFixture& f) { f.world().FindObject("ui/a")->GetComponent<RectLayout>()->anchored_position.x = 3000; },
       "the button \"a\" (ui/a) is off the screen"},
      {"no EventSystem", "a", [](InputFixture& f) { f.world().FindObject("events")->SetActive(false); },
       "no active EventSystem routes a tap to the button \"a\""},
  };
  for (const auto& c : cases) {
    InputFixture f(InputScene(StandardButtons()));
    if (c.prepare) c.prepare(f);
    std::string error;
    bool pressed = f.world().Service<TestHooks>().Press(c.button, error);
    EXPECT_EQ(pressed, std::string(c.error).empty()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // Read straight after the press without running a frame, so a successful press has already
    // made the button's call when it returns.
    EXPECT_EQ(f.clicks("a"), pressed ? 1 : 0) << c.name;
  }
}

TEST(UiPress, AScriptPressesAButtonThroughLumiSim) {
  test::TestContent content;
  // The click has to have an effect that can be seen from outside the program, so the button calls
  // an operation whose message appears in the output.
  content.Scene("menu", R"({"objects": [
    {"name": "events", "components": [{"type": "EventSystem"}]},
    {"name": "timing", "components": [{"type": "DemoTimingWidget"}]},
    {"name": "ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "start_button", "components": [
        {"type": "RectLayout", "anchor_min": [0.5, 0], "anchor_max": [0.5, 0], "pivot": [0.5, 0],
         "anchored_position": [0, 200], "size": [500, 160]},
        {"type": "Image", "sprite": "button_green", "corner_radius": 40},
        {"type": "Button", "on_click": [{"target": "timing", "operation": "StartSlowMotion"}]}],
       "children": [{"name": "caption", "components": [
         {"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
         {"type": "Label", "text": "<b>START</b>", "font_size": 72}]}]},
      {"name": "locked_button", "components": [
        {"type": "RectLayout", "size": [200, 200]}, {"type": "Image"}, {"type": "Button", "interactable": false}]}
    ]}
  ]})");
  test::TempDir dir;
  dir.Write("press.json", R"([{"press": "start_button"}, {"wait_frames": 1}])");
  dir.Write("locked.json", R"([{"press": "locked_button"}])");
  // Waits first, so that the press is the second step and the number in the error can be checked.
  // Steps are counted from 1.
  dir.Write("ghost.json", R"([{"wait_frames": 2}, {"press": "ghost_button"}])");
  // Runs the sim command with the given script. The data folder lies in the test's temporary
  // directory, so the runs leave nothing behind elsewhere.
  auto run = [&](const char* script) {
    return test::RunLumi({"sim", "--content", content.root(), "--scene", "menu", "--script", dir.File(script),
                          "--data-dir", dir.File("data")});
  };
  auto ok = run("press.json");
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_NE(ok.out.find("Slow motion on"), std::string::npos) << ok.out;

  auto locked = run("locked.json");
  EXPECT_EQ(locked.exit_code, 1);
  // Both output streams are joined, so the test asks that the message is printed and not on which
  // stream. The exit code tells a calling script that a step failed.
  EXPECT_NE(
      (locked.out + locked.err).find("step 1: the button \"locked_button\" (ui/locked_button) is not interactable"),
      std::string::npos)
      << locked.out << locked.err;

  auto ghost = run("ghost.json");
  EXPECT_EQ(ghost.exit_code, 1);
  EXPECT_NE((ghost.out + ghost.err).find("step 2: no button named \"ghost_button\""), std::string::npos)
      << ghost.out << ghost.err;
}

}  // namespace
}  // namespace lumi
