// The relationship bar from its shipped template: the table look-ups held to
// the table, the two fills on the game clock, the level-up's turning point
// with its sound, and a bar with no levels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "levelend/skill_level_progress_widget.h"
#include "platform/audio/audio.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Puts the relationship bar's widget in a test world and checks its fills, title, colour and sound
// at chosen moments of game time. BarStage builds the template under a canvas; a test then calls
// SetUp, moves the clock with Seconds and looks at the result through the small readers, which
// need a bar that was found. The stage keeps only a reference to the world, so the world is
// declared first and outlives it. Nothing moves between calls unless frames are stepped.
struct BarStage {
  explicit BarStage(World& world) : w(world) {
    GameObject& ui = w.CreateObject("ui");
    ui.AddComponent<Canvas>();
    GameObject* o = w.InstantiateTemplate("ui/relationship_bar", &ui.transform());
    bar = o ? o->GetComponent<SkillLevelProgressWidget>() : nullptr;
  }
  void Seconds(double s) {
    // The cast truncates, so the added half rounds to the nearest frame: 0.45 s gives 27 frames
    // even if the product lands just under 27.
    const int frames = int(s * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) w.StepFrame(Time::kTicksPerSecond / 60);
  }
  float Added() const { return bar->additional_image->fill_amount; }
  float Base() const { return bar->base_progress_image->fill_amount; }
  std::string Name() const { return bar->sub_title->text; }
  // Counts the plays of the level-up clip. The optional volume takes that of the last match and is
  // left untouched when there is none.
  int LevelUpSounds(float* volume = nullptr) const {
    int n = 0;
    for (const SoundPlayRecord& r : w.Service<Audio>().plays()) {
      if (r.clip == "sounds/level_up") {
        ++n;
        if (volume) *volume = r.volume;
      }
    }
    return n;
  }
  World& w;
  SkillLevelProgressWidget* bar = nullptr;
};

TEST(RelationshipBar, LookUpsAreHeldToTheTable) {
  test::TestWorld tw;
  BarStage stage(*tw.world);
  ASSERT_NE(stage.bar, nullptr);
  const auto& table = stage.bar->skillLevelDatas;
  // Stops the test here on a short table, because the cases below index row 3 directly.
  ASSERT_GE(table.size(), 5u) << "the shipped game has at least five relationship levels";
  const int last = int(table.size()) - 1;
  struct Case {
    const char* name;
    int index;
    int expected;
  };
  // Indices outside the table are held to its nearest end: with five rows, last is 4, so 8 reads
  // row 4 and -2 reads row 0.
  const Case cases[] = {
      {"the first level", 0, 0},       {"a level inside", 3, 3},         {"the last level", last, last},
      {"beyond the table", last + 4, last}, {"negative", -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stage.bar->GetSkillLevelData(c.index).name, table[std::size_t(c.expected)].name);
  }
  for (const SkillLevelData& level : table) {
    EXPECT_FALSE(level.name.empty());
    EXPECT_FALSE(level.reaction_words.empty()) << level.name << ": the boyfriend has something to say";
    EXPECT_FALSE(level.response_to_reaction_words.empty()) << level.name << ": a video buys an answer";
  }
}

TEST(RelationshipBar, FillsFromTheOldProgressToTheNewAfterHalfASecond) {
  test::TestWorld tw;
  BarStage stage(*tw.world);
  SkillLevelProgressWidget& bar = *stage.bar;
  bar.SetUp(1, 0.5f, 0.85f);
  EXPECT_TRUE(bar.gameObject().active_self()) << "set up shows the bar";
  EXPECT_EQ(stage.Name(), bar.skillLevelDatas[1].name);
  EXPECT_EQ(bar.main_bkg_image->color, bar.skillLevelDatas[1].color);
  EXPECT_FLOAT_EQ(stage.Base(), 0.5f);
  EXPECT_FLOAT_EQ(stage.Added(), 0.5f);
  stage.Seconds(0.45);
  EXPECT_FLOAT_EQ(stage.Added(), 0.5f) << "the bar waits half a second before it fills";
  // Halfway through the fill (0.5 s wait + 0.25 s of 0.5 s): 0.5 + 0.35 / 2.
  stage.Seconds(0.30);
  // At a steady rate the fill moves 0.35 / 30, about 0.012 a frame, so the tolerance allows a
  // difference of one frame but not two.
  EXPECT_NEAR(stage.Added(), 0.675f, 0.02f);
  stage.Seconds(0.30);
  // 1.05 s have passed, three frames beyond the end of the fill, so the value can be compared with
  // the target itself.
  EXPECT_FLOAT_EQ(stage.Added(), 0.85f);
  EXPECT_FLOAT_EQ(stage.Base(), 0.5f) << "the old progress stays as it was";
  EXPECT_EQ(bar.additional_image->color, bar.base_progress_image->color) << "the new share takes the bar's colour";
  stage.Seconds(1.0);
  EXPECT_EQ(stage.Name(), bar.skillLevelDatas[1].name) << "no level-up below a full bar";
  EXPECT_EQ(stage.LevelUpSounds(), 0);
}

TEST(RelationshipBar, AFullBarLevelsUpToTheNextLevelsNameWithItsSound) {
  struct Case {
    const char* name;
    bool last_level;
  };
  for (const Case c : {Case{"a level with one after it", false}, Case{"the last level", true}}) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    BarStage stage(*tw.world);
    SkillLevelProgressWidget& bar = *stage.bar;
    const int last = int(bar.skillLevelDatas.size()) - 1;
    const int level = c.last_level ? last : 2;
    // The target is passed as the plain sum, above 1, and the fill runs to 1.11 before the
    // level-up replaces it.
    bar.SetUp(level, 0.9f, 1.11f);
    stage.Seconds(1.05);  // the wait and the fill
    EXPECT_FLOAT_EQ(stage.Added(), 1.11f);
    stage.Seconds(1.0);   // the level-up animation past its turning point
    // Level 2 turns into row 3; the last level has no row after it and keeps its own name and
    // colour.
    const std::string expected = bar.skillLevelDatas[std::size_t(c.last_level ? last : level + 1)].name;
    EXPECT_EQ(stage.Name(), expected);
    EXPECT_EQ(bar.main_bkg_image->color, bar.skillLevelDatas[std::size_t(c.last_level ? last : level + 1)].color);
    EXPECT_FLOAT_EQ(stage.Added(), SkillLevelProgressWidget::kLevelUpFill);
    EXPECT_FLOAT_EQ(stage.Base(), SkillLevelProgressWidget::kLevelUpFill);
    // Starts at 0 so that the volume check cannot pass without a recorded play.
    float volume = 0;
    EXPECT_EQ(stage.LevelUpSounds(&volume), 1) << "the level-up sound plays once";
    EXPECT_FLOAT_EQ(volume, 0.3f);
  }
}

TEST(RelationshipBar, ALevelBeyondTheTableShowsTheLastAndStillLevelsUp) {
  test::TestWorld tw;
  BarStage stage(*tw.world);
  SkillLevelProgressWidget& bar = *stage.bar;
  const int last = int(bar.skillLevelDatas.size()) - 1;
  bar.SetUp(last + 10, 0.95f, 1.16f);
  // SetUp stores the index already held to the table: with five rows, 14 becomes 4.
  EXPECT_EQ(bar.current_personal_level, last);
  EXPECT_EQ(stage.Name(), bar.skillLevelDatas[std::size_t(last)].name);
  stage.Seconds(2.0);
  EXPECT_EQ(stage.Name(), bar.skillLevelDatas[std::size_t(last)].name);
  // The name is the same before and after on the last level, so the sound is what shows that the
  // level-up ran.
  EXPECT_EQ(stage.LevelUpSounds(), 1);
}

TEST(RelationshipBar, CloseSwitchesItOffUnlessItIsShownAgainFirst) {
  test::TestWorld tw;
  BarStage stage(*tw.world);
  SkillLevelProgressWidget& bar = *stage.bar;
  bar.SetUp(0, 0.0f, 0.35f);
  stage.Seconds(1.5);
  bar.Close();
  stage.Seconds(0.5);
  EXPECT_FALSE(bar.gameObject().active_self()) << "the close animation's end switches the bar off";

  bar.SetUp(0, 0.35f, 0.65f);
  bar.Close();
  // No frame runs between these three calls, so the close is still pending here. This SetUp has to
  // cancel it, or the bar would switch off during the 1.5 s below.
  bar.SetUp(0, 0.35f, 0.65f);  // shown again before the close ended
  stage.Seconds(1.5);
  EXPECT_TRUE(bar.gameObject().active_self());
  EXPECT_FLOAT_EQ(stage.Added(), 0.65f);
}

TEST(RelationshipBar, AnEmptyTableIsRefusedAsContentAndKeepsTheBarHidden) {
  test::TestContent content;
  content.Template("empty_bar", R"({"name": "empty_bar", "components": [
      {"type": "SkillLevelProgressWidget", "skillLevelDatas": []}]})");
  test::TestWorld tw(content.root());
  {
    LogCapture log;
    EXPECT_EQ(tw->InstantiateTemplate("empty_bar"), nullptr);
    EXPECT_TRUE(log.Contains("skillLevelDatas is empty")) << "the content check names the fault";
  }
  // Made at run time with no levels, it stays away.
  GameObject& o = tw->CreateObject("bar");
  // Adding the component directly goes around the template's content check, which is how a widget
  // with an empty table can exist at all.
  SkillLevelProgressWidget& bar = o.AddComponent<SkillLevelProgressWidget>();
  bar.SetUp(3, 0.2f, 0.5f);
  tw.Frames(90);
  EXPECT_FALSE(o.active_self());
  // With no row to fall back on, the look-up gives a level with an empty name.
  EXPECT_EQ(bar.GetSkillLevelData(3).name, "");
}

}  // namespace
}  // namespace lumi
