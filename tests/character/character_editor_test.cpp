// The character editor as a new player meets it: it opens by itself over
// the first level and fades in, the slider reshapes the posed Lumi as the
// finger drags it, a colour button sets her skin, and the save button
// writes her record, which the next level's Lumi wears. Opened again it
// shows what she chose.
#include <gtest/gtest.h>

#include "character/character_editor_widget.h"
#include "character/character_structure_widget.h"
#include "character/standard_color_data.h"
#include "flow/assets_manager.h"
#include "levelend/after_level_run.h"
#include "platform/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_service.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

struct EditorRun : test::AfterLevelRun {
  // The first level, for a player who has never shaped her Lumi unless
  // `shaped`.
  explicit EditorRun(bool shaped = false, float fatness = 0.0f, StandardColor skin = StandardColor::none) {
    Open([&](SaveData& s) {
      s.characterSaveData.initialized = shaped;
      s.characterSaveData.fatness_value = fatness;
      if (skin != StandardColor::none) s.characterSaveData.skin_standardColor = skin;
    });
    editor = AssetsManager::MyAssets->characterEditorWidget->GetComponent<CharacterEditorWidget>();
  }
  UiRect ScreenRectOf(const GameObject& object) {
    UiLocation where;
    EXPECT_TRUE(w->Service<UiService>().Locate(object, where));
    return where.element.ScreenRect();
  }
  float PreviewFatness() const { return editor->bodyStructureWidget->fatness(); }
  CharacterSaveData& Record() { return Save().characterSaveData; }
  // The pressed colour: the one button that takes no tap.
  int PressedColour() const {
    int pressed = -1;
    for (std::size_t i = 0; i < editor->skinColorPickButtonWidgets.size(); ++i) {
      const SkinColorPickButtonWidget* b = editor->skinColorPickButtonWidgets[i].get();
      if (b->gameObject().active_self() && !b->my_button->IsInteractable()) {
        EXPECT_EQ(pressed, -1) << "one colour is pressed at a time";
        pressed = int(i);
      }
    }
    return pressed;
  }
  CharacterEditorWidget* editor = nullptr;
};

TEST(CharacterEditor, ANewPlayerShapesHerLumiOnTheFirstLevelAndTheNextLevelShowsIt) {
  EditorRun run;
  ASSERT_TRUE(run.editor->is_open()) << "it opens by itself on the first level";
  EXPECT_FALSE(AssetsManager::MyAssets->main_canvas->enabled()) << "the start screen waits under it";
  const std::vector<StandardColor> skins = AssetsManager::MyAssets->skin_colors;  // the level goes; they stay
  ASSERT_GE(skins.size(), 2u);
  EXPECT_EQ(run.PressedColour(), int(skins.size()) - 1) << "a first opening starts on the last colour";
  // It fades in over 0.3 s (30 frames have passed since the level opened).
  EXPECT_FLOAT_EQ(run.editor->edit_character_open_close_canvas_group->alpha, 1.0f);

  // The finger drags the slider: the posed Lumi and the record follow in
  // the same frame, before anything is saved.
  Slider& slider = *run.editor->fat_slider;
  const UiRect track = run.ScreenRectOf(slider.gameObject());
  Input& input = run.w->input();
  input.FingerDown(0, {track.center().x, track.center().y});
  run.Frames(1);
  const float middle = slider.value;
  EXPECT_GT(middle, 0.3f);
  EXPECT_LT(middle, 0.7f);
  EXPECT_FLOAT_EQ(run.PreviewFatness(), middle);
  EXPECT_FLOAT_EQ(run.Record().fatness_value, middle);
  input.FingerMove(0, {track.min.x + 0.8f * track.size().x, track.center().y});
  run.Frames(1);
  const float dragged = slider.value;
  EXPECT_GT(dragged, middle);
  EXPECT_FLOAT_EQ(run.PreviewFatness(), dragged);
  EXPECT_FLOAT_EQ(run.Record().fatness_value, dragged);
  input.FingerUp(0, {track.min.x + 0.8f * track.size().x, track.center().y});
  run.Frames(1);
  EXPECT_FALSE(run.OnDisk().characterSaveData.initialized) << "nothing is saved before the save button";

  ASSERT_TRUE(run.Press(run.editor->skinColorPickButtonWidgets[1]->my_button.get()));
  EXPECT_EQ(run.PressedColour(), 1);
  EXPECT_EQ(run.Record().skin_standardColor, skins[1]);
  EXPECT_NE(run.Find("SetSkinColorButtonPressed "), nullptr);

  ASSERT_TRUE(run.Press("editor_save_button")) << run.last_error;
  run.Frames(2);
  EXPECT_FALSE(run.editor->is_open());
  EXPECT_TRUE(AssetsManager::MyAssets->main_canvas->enabled());
  const CharacterSaveData saved = run.OnDisk().characterSaveData;
  EXPECT_TRUE(saved.initialized);
  EXPECT_FLOAT_EQ(saved.fatness_value, dragged);
  EXPECT_EQ(saved.skin_standardColor, skins[1]);

  // The next level: a new container reads the save, and its Lumi wears her
  // body shape and her skin.
  run.Save().current_level_index = 1;
  run.Save().fake_current_level_index = 1;
  SaveDataManager::saveDataManager->saveGame();
  ASSERT_TRUE(run.w->LoadSceneNow("level_1", LoadSceneMode::replace));
  EXPECT_TRUE(run.RunUntilLogged("Level container scene \"level_1\" opened", 300));
  run.Frames(40);
  CharacterEditorWidget* next = AssetsManager::MyAssets->characterEditorWidget->GetComponent<CharacterEditorWidget>();
  EXPECT_FALSE(next->is_open()) << "she is shaped: no editor on a later level";
  const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  ASSERT_NE(runner, nullptr);
  CharacterStructureWidget* lumi = runner->characterStructureWidget.get();
  EXPECT_FLOAT_EQ(lumi->body->fatness(), dragged);
  EXPECT_EQ(lumi->working_character_structure_build_data().skin_standardColor_id, StandardColor::custom);
  const StandardColorData_SO& colours = *AssetsManager::MyAssets->standardColorData_SO;
  EXPECT_EQ(colours.GetColor(StandardColor::custom), colours.GetColor(skins[1]));
}

// A player who has shaped her Lumi opens the editor from the start screen's
// edit button: it shows her own shape and colour (opening it must not
// change her skin behind her back). Closing it with nothing changed still
// saves.
TEST(CharacterEditor, TheEditButtonOpensItOnHerOwnShapeAndColour) {
  EditorRun run(true, 0.4f, StandardColor::skin_color_3);
  ASSERT_FALSE(run.editor->is_open()) << "a shaped Lumi is not asked again";
  const std::vector<StandardColor>& skins = AssetsManager::MyAssets->skin_colors;
  const auto own = std::find(skins.begin(), skins.end(), StandardColor::skin_color_3);
  ASSERT_NE(own, skins.end());
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(run.Press("edit_character_button")) << run.last_error;
    run.Frames(20);
    ASSERT_TRUE(run.editor->is_open());
    EXPECT_EQ(run.PressedColour(), int(own - skins.begin()));
    EXPECT_FLOAT_EQ(run.editor->fat_slider->value, 0.4f);
    EXPECT_FLOAT_EQ(run.PreviewFatness(), 0.4f);
    ASSERT_TRUE(run.Press("editor_save_button")) << run.last_error;
    run.Frames(20);
    EXPECT_FALSE(run.editor->is_open());
  }
  EXPECT_EQ(run.OnDisk().characterSaveData.skin_standardColor, StandardColor::skin_color_3);
}

// Fewer colours than buttons: the buttons without a colour are hidden, so
// none can set a colour nobody chose.
TEST(CharacterEditor, ButtonsBeyondTheColoursAreHidden) {
  EditorRun run;
  run.editor->CloseSystem();
  run.Frames(2);
  std::vector<StandardColor>& skins = AssetsManager::MyAssets->skin_colors;
  ASSERT_GT(run.editor->skinColorPickButtonWidgets.size(), 2u);
  skins.resize(2);
  run.editor->SetUp({});
  run.Frames(2);
  for (std::size_t i = 0; i < run.editor->skinColorPickButtonWidgets.size(); ++i) {
    EXPECT_EQ(run.editor->skinColorPickButtonWidgets[i]->gameObject().active_self(), i < 2) << "button " << i;
  }
  EXPECT_EQ(run.PressedColour(), 1);
}

}  // namespace
}  // namespace lumi
