// The interface hides the whole picture only when a plain, square-cornered,
// wholly opaque panel covers all of it (the loading screen): then no camera
// need be drawn under it. Anything less leaves the game showing.
#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"
#include "render/ui_renderer.h"
#include "support/test_support.h"

namespace lumi {
namespace {

TEST(UiCover, OnlyAnOpaquePlainPanelOverTheWholeScreenHidesTheGame) {
  struct Case {
    const char* name;
    const char* screen;  // the panel's components
    bool covers;
  };
  const Case cases[] = {
      {"the loading screen", R"({"type": "Image", "color": "#F9B7D3"})", true},
      {"see-through", R"({"type": "Image", "color": "#F9B7D3F0"})", false},
      {"fading out", R"({"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#F9B7D3"})", false},
      {"a picture", R"({"type": "Image", "sprite": "icon_heart"})", false},
      {"rounded", R"({"type": "Image", "corner_radius": 20})", false},
      {"a bar filling", R"({"type": "Image", "fill_method": "horizontal", "fill_amount": 0.5})", false},
      {"not all of the screen",
       R"({"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 0.9], "size": [0, 0]}, {"type": "Image"})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestContent content;
    content.Scene("s", std::string(R"({"objects": [{"name": "ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "screen", "components": [)") +
                           c.screen + "]}]}]}");
    test::TestWorld w(content.root());
    w->input().SetScreenSize(450, 800);
    ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
    w.Frames(1);
    const auto& elements = w->Service<UiService>().BuildElements();
    EXPECT_EQ(render::UiRenderer::CoversScreen(elements, 450, 800), c.covers);
  }
}

}  // namespace
}  // namespace lumi
