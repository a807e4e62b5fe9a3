// The requirements panel and its goal model: the instruction of every kind
// of level, what the run's start does to the panel, the performance
// message, hiding it, and the model's copy of the goal and its framing.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "flow/boot_run.h"
#include "flow/level_instance_manager.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/lumi_requirements_widget.h"
#include "platform/render/primitive_renderer.h"
#include "platform/ui/ui_service.h"
#include "player/lumi_character_controller_widget.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A shipped level opened as a returning player would, before its run.
struct OpenLevel {
  // The save and settings are put in place before Start, so the boot already reads them.
  // passed_levels becomes the save's level index and so picks the level: 0 opens an outfit to
  // match, 2 a key item, 3 a free level, 4 a theme.
  explicit OpenLevel(int passed_levels) {
    run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
    test::SeedSave(run.w.data.path(), [&](SaveData& s) {
      s.fake_current_level_index = passed_levels;
      s.main_tutorial_given = true;
    });
    // A constructor can't use ASSERT_*, so a failed boot is recorded here and the test still runs
    // on.
    EXPECT_TRUE(run.Start());
    EXPECT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager"));
    run.Frames(40);  // the loading screen lifts
  }
  BuildRequirementsUI& panel() const { return *BuildRequirementsUI::instance; }
  // Asks about the whole hierarchy, so a label that is on under a switched-off parent counts as
  // hidden, and so does a null one. Checks on active_self below ask only about the object's own
  // switch.
  bool Shown(const Ref<Label>& label) const { return label && label->gameObject().active_in_hierarchy(); }
  // Goes through the real button, then waits for the panel's own log line, so later checks see a
  // panel that has handled the start. Call it once the constructor has let the loading screen
  // lift.
  void StartRun() {
    std::string error;
    EXPECT_TRUE(run.w->Service<UiService>().Press("start_button", error)) << error;
    EXPECT_TRUE(run.RunUntilLogged("BuildRequirementsUI GameStart"));
    run.Frames(2);
  }
  test::BootRun run;
};

TEST(RequirementsPanel, EachKindOfLevelSaysWhatItAsks) {
  struct Case {
    const char* name;
    int passed_levels;
    const char* instruction;
    const char* further;  // null: not shown
    bool goal_picture;
    const char* at_run_start;  // the panel's state once the run starts
  };
  const Case cases[] = {
      {"an outfit to match", 0, "Match this Outfit!", nullptr, true, "minimized"},
      {"a key item to grow", 2, "Grow your Egg!", nullptr, true, "faded"},
      {"a free dress-up level", 3, "Dress Up Time!", "Dress Up using the clothes that you like!", false, "faded"},
      {"a theme level", 4, "Style Challenge!",
       "<size=90%>Dress Up according to theme</size><br><size=150%><color=white><br>Golden Gala", false, "faded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case boots a level of its own, so no panel state is carried from one kind to the next.
    OpenLevel level(c.passed_levels);
    BuildRequirementsUI& panel = level.panel();
    EXPECT_EQ(panel.instructions_text->text, c.instruction);
    EXPECT_TRUE(level.Shown(panel.instructions_text));
    // The text itself is compared only where a second line is expected; for a hidden label,
    // whatever text it holds doesn't matter.
    EXPECT_EQ(level.Shown(panel.further_instructions_text), c.further != nullptr);
    if (c.further) {
      EXPECT_EQ(panel.further_instructions_text->text, c.further);
    }
    EXPECT_EQ(panel.requirements_raw_image->gameObject().active_self(), c.goal_picture);
    // Checked for all four kinds: the picture stays wired to the model even where the image is
    // switched off.
    EXPECT_EQ(panel.requirements_raw_image->picture(), LumiRequirementsWidget::instance->picture())
        << "the goal model's camera feeds the panel's picture";
    EXPECT_EQ(panel.dress_up_mode_indicator->gameObject().active_self(), !c.goal_picture)
        << "the dress-up badge of free and theme levels";
    if (!c.goal_picture) {
      EXPECT_TRUE(panel.my_animator->IsInState("shown_small"));
    }
    level.StartRun();
    EXPECT_FALSE(level.Shown(panel.instructions_text)) << "the instruction goes when the run starts";
    EXPECT_TRUE(panel.my_animator->IsInState(c.at_run_start));
    EXPECT_EQ(panel.theme_requirements_panel->gameObject().active_self(), c.passed_levels == 4)
        << "a theme level shows its theme as the run starts";
  }
}

TEST(RequirementsPanel, PetAndKeyItemLevelsNameWhatTheyAsk) {
  // One boot serves all the texts: the test overwrites the mode on the live level and runs SetUp
  // again, which must read the mode afresh each time.
  OpenLevel level(0);
  LevelInstanceManager::instance->gameMode = GameMode::dress_your_pet;
  level.panel().SetUp();
  EXPECT_EQ(level.panel().instructions_text->text, "Dress your Pet!");
  // ears and elephant_ears are different goals with different texts, while long_hair, dino_egg and
  // none share the egg line.
  const std::vector<std::pair<KeyItemID, const char*>> items = {
      {KeyItemID::ears, "Build a Lumi with Huge Ears!"},
      {KeyItemID::strong_body, "Build a Super Strong Lumi!"},
      {KeyItemID::neck, "Build a Lumi with a Long Neck!"},
      {KeyItemID::legs, "Build a Lumi with Long Legs!"},
      {KeyItemID::large_hands, "Build a Lumi with Huge Hands!"},
      {KeyItemID::large_heads, "Build a Lumi with a Big Head!"},
      {KeyItemID::sunflower, "Grow your Flower!"},
      {KeyItemID::gift, "Grow your Gift!"},
      {KeyItemID::feather, "Grow your Wings!"},
      {KeyItemID::snowflake, "Grow your Snowball!"},
      {KeyItemID::cat, "Grow your Cat!"},
      {KeyItemID::money_roll, "Grow your Money!"},
      {KeyItemID::elephant_ears, "Grow your Ears!"},
      {KeyItemID::long_hair, "Grow your Egg!"},
      {KeyItemID::dino_egg, "Grow your Egg!"},
      {KeyItemID::none, "Grow your Egg!"},
  };
  LevelInstanceManager::instance->gameMode = GameMode::key_item;
  for (const auto& [item, text] : items) {
    LevelInstanceManager::instance->KEY_ITEM_OVERRIDE = item;
    level.panel().SetUp();
    EXPECT_EQ(level.panel().instructions_text->text, text) << EnumText(item);
  }
}

TEST(RequirementsPanel, ThePerformanceMessageShowsBothLinesAndForceHideHidesAll) {
  OpenLevel level(0);
  BuildRequirementsUI& panel = level.panel();
  // Known texts are planted so that a line left alone can be told from one the message has
  // rewritten.
  panel.extra_message_line_1_text->SetText("authored 1");
  panel.extra_message_line_2_text->SetText("authored 2");
  panel.SetPerformanceMessage(0.45f);
  EXPECT_TRUE(level.Shown(panel.extra_message_line_1_text));
  EXPECT_TRUE(level.Shown(panel.extra_message_line_2_text));
  EXPECT_EQ(panel.extra_message_line_1_text->text, "authored 1") << "below half the panel's own text stays";
  // A result above 1 still gets the top message, with both planted texts replaced.
  panel.SetPerformanceMessage(1.2f);
  EXPECT_EQ(panel.extra_message_line_1_text->text, "PERFECT!");
  EXPECT_EQ(panel.extra_message_line_2_text->text, "A++");
  panel.ForceHide(true);
  // Hiding is measured on the canvas group's alpha, which covers both lines at once, and it must
  // be reversible.
  EXPECT_EQ(panel.my_canvasGroup->alpha, 0.0f);
  panel.ForceHide(false);
  EXPECT_EQ(panel.my_canvasGroup->alpha, 1.0f);
}

TEST(RequirementsPanel, ThePhotoTestHooksSaveAndReadBackAPicture) {
  OpenLevel level(0);
  BuildRequirementsUI& panel = level.panel();
  panel.image_path = "panel_test.dat";
  panel.TestImageSave();
  // Waits for either result of the save and then asks for True, so a failed save shows up as such
  // and not as a timeout. The load below needs the file, hence the ASSERT.
  ASSERT_TRUE(level.run.RunUntilLogged("PHOTO", 30));
  EXPECT_NE(level.run.Find("PHOTO True"), nullptr);
  panel.TestLoadImage();
  // 256 by 256 pixels with three values each, 196608 in all.
  EXPECT_EQ(panel.output.size(), 256u * 256u * 3u);
  panel.image_path = "no_such_photo.dat";
  panel.TestLoadImage();
  // The output still held the first picture, so a failed load has to empty it and not leave old
  // pixels behind.
  EXPECT_TRUE(panel.output.empty());
}

TEST(GoalModel, WearsTheLevelsGoalAndRestsOnceTheRunHasStarted) {
  OpenLevel level(1);  // frost_bend: the ice princess
  LumiRequirementsWidget* model = LumiRequirementsWidget::instance;
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->characterStructureBuildData_SO, nullptr) << "the level's copy, 0.1 s after the start";
  // The pointers must differ: the model changes its own copy, for example the mount switch checked
  // next, and the level's goal must not change with it.
  EXPECT_NE(model->characterStructureBuildData_SO.get(),
            LevelInstanceManager::instance->REQUIREMENTS_characterStructureBuildData_SO.get());
  EXPECT_FALSE(model->characterStructureBuildData_SO->ACTIVATE_MOUNT);
  const CharacterStructureWidget& figure = *model->characterStructureWidget;
  EXPECT_FALSE(figure.IS_ACTIVE_PLAYABLE_CHARACTER);
  EXPECT_EQ(figure.working_character_structure_build_data().outfit, BodyPartID::elsa_outfit);
  EXPECT_EQ(figure.working_character_structure_build_data().cape_id, BodyPartID::elsa_cape);
  EXPECT_FALSE(model->visual_renderers.empty());
  // Half of 1.9 is 0.95, plus the 0.1 margin gives 1.05; the tolerance accepts 0.9 to 1.2.
  EXPECT_NEAR(model->my_camera->orthographic_size, 1.05f, 0.15f) << "framed round a Lumi 1.9 tall";
  // Not frozen before the start, so the freeze seen at the end comes from the run.
  EXPECT_FALSE(model->my_camera->freeze_picture);

  level.StartRun();
  // Three seconds at 60 frames a second, past the 2.5 s at which the camera stops.
  level.run.Frames(60 * 3);
  // Compares a direction, not angles, as one rotation can be written as several sets of angles. A
  // half turn about y takes (0, 0, 1) to (0, 0, -1).
  const glm::vec3 facing = model->rotation_holder->Rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(facing.z, -1.0f, 1e-3f) << "turned to (0, 180, 0): she faces her camera";
  EXPECT_TRUE(model->my_camera->freeze_picture) << "2.5 s after the start the camera stops";
}

TEST(GoalModel, FramingFitsTheRenderersOrKeepsTheAuthoredView) {
  test::TestWorld w;
  GameObject& root = w->CreateObject("requirements");
  GameObject& turntable = w->CreateObject("turntable", &root.transform());
  GameObject& eye = w->CreateObject("camera", &root.transform());
  Camera& camera = eye.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographic_size = 3.0f;
  eye.transform().SetLocalPosition({0.5f, 1.0f, -6.0f});
  // The root is off while the widget is added, so its camera and turntable are set before it first
  // becomes active.
  root.SetActive(false);
  auto& model = root.AddComponent<LumiRequirementsWidget>();
  model.my_camera = &camera;
  model.rotation_holder = &turntable.transform();
  root.SetActive(true);

  // Nothing to frame (the dressing failed): the authored view stands.
  model.visual_renderers.clear();
  model.FrameVisuals();
  // Exact equality is right here: with no renderers the size and position must not be written at
  // all.
  EXPECT_EQ(camera.orthographic_size, 3.0f);
  EXPECT_EQ(eye.transform().Position(), glm::vec3(0.5f, 1.0f, -6.0f));

  // One box 1 wide and 2 high: half its height plus 0.1.
  GameObject& box = w->CreateObject("box", &root.transform());
  box.transform().SetPosition({2.0f, 5.0f, 0.0f});
  auto& shape = box.AddComponent<PrimitiveRenderer>();
  shape.primitive = PrimitiveKind::box;
  shape.size = {1.0f, 2.0f, 0.2f};
  model.visual_renderers = {&shape};
  model.FrameVisuals();
  // Half the height is 1.0, plus 0.1 makes 1.1. The width would need only 0.6, so the height
  // decides.
  EXPECT_NEAR(camera.orthographic_size, 1.1f, 1e-4f);
  EXPECT_NEAR(eye.transform().Position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(eye.transform().Position().y, 5.0f, 1e-4f);
  // The root was never moved from the origin, so 4 in front is z = -4; the authored -6 is
  // replaced, and x and y go to the box's centre.
  EXPECT_NEAR(eye.transform().Position().z, -4.0f, 1e-4f) << "4 in front of the widget";
}

}  // namespace
}  // namespace lumi
