// The floating message: its themes, its rise and shrink, and a new message
// over one that is still shrinking.
#include <gtest/gtest.h>

#include "levelend/after_level_run.h"
#include "presentation/generic_indication_widget.h"

namespace lumi {
namespace {

// Drives the reward screen's floating message frame by frame and checks its colours, its position
// and its scale. The fixture opens the after-level run, switches the rewards object on and keeps
// raw pointers to the message widget and its panel, so both stay usable only as long as the run
// does. Tests call SetUp to start a message, then Frames to move time on, and read the result
// through At and the panel's scale.
struct IndicationRun : test::AfterLevelRun {
  IndicationRun() {
    Open();
    Rewards()->my_main_transform->SetActive(true);
    indication = Rewards()->genericIndicationWidget.get();
    panel = &indication->my_rect_transform->transform();
  }
  glm::vec2 At() const { return indication->my_rect_transform->ScreenPosition(); }
  GenericIndicationWidget* indication = nullptr;
  Transform* panel = nullptr;
};

TEST(Indication, ThemesColourTheBackgroundAndAMissingThemeIsTransparent) {
  IndicationRun run;
  GenericIndicationWidget& w = *run.indication;
  w.SetUp("+100", glm::vec3(200, 300, 0), 2.0f);
  EXPECT_EQ(w.background_image->color, w.default_background_color);
  w.SetUp("+100", glm::vec3(200, 300, 0), 2.0f, IndicationTheme::good);
  EXPECT_EQ(w.background_image->color, w.GetThemeMainColor(IndicationTheme::good));
  EXPECT_NE(w.GetThemeMainColor(IndicationTheme::good), Color::Clear());
  // Emptied last, because the checks above need the good theme still listed.
  w.indication_themes.clear();
  EXPECT_EQ(w.GetThemeMainColor(IndicationTheme::bad), Color::Clear());
}

TEST(Indication, ItRisesShrinksAndHidesAndANewOneDuringTheShrinkShowsAtFullSize) {
  IndicationRun run;
  GenericIndicationWidget& w = *run.indication;
  w.SetUp("+300", glm::vec3(225, 300, 0), 1.0f, IndicationTheme::good);
  run.Frames(1);
  const float start_y = run.At().y;
  EXPECT_NEAR(start_y, 300.0f, 6.0f) << "a frame into its rise";
  run.Frames(30);
  const float mid_y = run.At().y;
  EXPECT_GT(mid_y, start_y) << "it rises";
  run.Frames(30);
  const float rise = run.At().y - start_y;
  // The samples lie 30 frames apart, at frames 1, 31 and 61. If the rise stops at frame 60, the
  // middle one is at 30/59, about 0.51 of the way, well inside the 6 per cent allowed.
  EXPECT_NEAR(mid_y - start_y, rise / 2.0f, rise * 0.06f) << "at an even pace over its duration";
  run.Frames(9);  // half way through the 0.3 s shrink
  EXPECT_LT(run.panel->local_scale().x, 0.9f);
  EXPECT_GT(run.panel->local_scale().x, 0.1f);

  w.SetUp("+3<sprite=5>", glm::vec3(100, 200, 0), 1.0f);
  EXPECT_EQ(run.panel->local_scale(), glm::vec3(1.0f)) << "the new message starts at full size";
  // The old shrink had about 9 of its 18 frames left, so 15 frames would have finished it and
  // hidden the panel had it carried on.
  run.Frames(15);
  EXPECT_EQ(run.panel->local_scale(), glm::vec3(1.0f)) << "the old shrink does not go on with it";
  EXPECT_TRUE(run.panel->gameObject().active_self());
  EXPECT_EQ(w.main_text->text, "+3<sprite=5>");
  // With the 15 frames above this makes 95, past the 60 of the rise and the 18 of the shrink.
  run.Frames(60 + 20);
  EXPECT_FALSE(run.panel->gameObject().active_self()) << "hidden once shrunk";
  EXPECT_FALSE(w.IsShowing());
}

}  // namespace
}  // namespace lumi
