/*
 * Opens, runs and closes the character editor. SetUp shows the panel, makes the posed figure if
 * there is none yet, pairs buttons with skin colours and then replays the saved choices through
 * the same handlers the player's input uses. Those handlers write straight into the live save
 * record, so the record changes while the player is still trying things out; saveGame is called
 * only by the save button and by the first close. Panels and canvases are switched in a routine,
 * while the fade is a separate routine on the editor itself.
 */
#include "character/character_editor_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/common.hpp>

#include "character/character_structure_widget.h"
#include "character/stage_figure.h"
#include "character/standard_color_data.h"
#include "flow/assets_manager.h"
#include "flow/level_instance_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sdk/sdks.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SkinColorPickButtonWidget)
LUMI_REGISTER_COMPONENT(CharacterEditorWidget)

// ------------------------------------------------------- colour buttons --

void SkinColorPickButtonWidget::Operations(OperationTable<SkinColorPickButtonWidget>& ops) {
  ops.Add("Clicked", &SkinColorPickButtonWidget::Clicked);
}

void SkinColorPickButtonWidget::OnCreate() {
  if (Button* button = my_button.get()) {
    // The listener holds a Ref instead of a bare pointer, so a click that arrives after this
    // component is gone does nothing.
    click_listener_ = button->AddClickListener([self = Ref<SkinColorPickButtonWidget>(this)] {
      if (self) self->Clicked();
    });
  }
}

void SkinColorPickButtonWidget::OnDestroy() {
  // An id of 0 stands for no listener added, which is the case when there was no button at
  // creation.
  if (Button* button = my_button.get(); button && click_listener_) button->RemoveClickListener(click_listener_);
}

void SkinColorPickButtonWidget::SetUp(const Color& color, StandardColor skin_color,
                                      SkinColorPickButtonCallback callback) {
  if (display_image) display_image->color = color;
  skin_standardColor = skin_color;
  callback_ = std::move(callback);
}

void SkinColorPickButtonWidget::Enable() {
  if (my_button) my_button->SetInteractable(true);
}

void SkinColorPickButtonWidget::Disable() {
  if (my_button) my_button->SetInteractable(false);
}

void SkinColorPickButtonWidget::Clicked() {
  // The callback is copied before the call, so a handler that runs SetUp on this button again does
  // not destroy the function being executed.
  if (SkinColorPickButtonCallback callback = callback_) callback(*this);
}

// --------------------------------------------------------------- editor --

void CharacterEditorWidget::Operations(OperationTable<CharacterEditorWidget>& ops) {
  ops.Add("SetUp", &CharacterEditorWidget::SetUpOperation);
  ops.Add("FatValueChanged", &CharacterEditorWidget::FatValueChanged);
  ops.Add("SaveFatnesssButtonClicked", &CharacterEditorWidget::SaveFatnesssButtonClicked);
  ops.Add("CloseSystem", &CharacterEditorWidget::CloseSystem);
  ops.Add("RequestRefresh", &CharacterEditorWidget::RequestRefresh);
}

void CharacterEditorWidget::CheckContent(std::vector<std::string>& problems) const {
  for (float side : {picture_size.x, picture_size.y}) {
    // Written as a negated range so that a NaN side is reported too: its comparisons are both
    // false.
    if (!(side >= 16 && side <= 2048)) {
      problems.push_back(fmt::format("\"picture_size\" is between 16 and 2048 pixels a side, not {}", side));
    }
  }
  if (!fat_slider) problems.push_back("the editor needs its \"fat_slider\"");
}

// Points into the save manager's live data, so a write through it changes the record at once but
// is not yet a save. Null when there is no manager, which callers have to check.
CharacterSaveData* CharacterEditorWidget::SavedRecord() {
  SaveDataManager* manager = SaveDataManager::saveDataManager;
  return manager ? &manager->save_data.characterSaveData : nullptr;
}

void CharacterEditorWidget::OnCreate() {
  // The same limits as in CheckContent, applied again so that content with a bad size still gets a
  // usable texture: 8 by 4000 becomes 16 by 2048.
  const glm::vec2 size = glm::clamp(picture_size, glm::vec2(16.0f), glm::vec2(2048.0f));
  picture_ = std::make_shared<RenderTexture>(int(size.x), int(size.y));
  if (Camera* camera = my_camera.get()) {
    camera->target_texture = picture_;
    // Drawn when the screen is, so a run with no picture draws none.
    camera->draw_with_screen = true;
  }
  if (Image* image = preview_image.get()) image->SetPicture(picture_);
  if (editor_panel) editor_panel->SetActive(false);
  if (editor_stage) editor_stage->SetActive(false);
}

void CharacterEditorWidget::OnDestroy() {
  // Cleared only while the image still shows this editor's picture; one set by someone else stays.
  if (Image* image = preview_image.get(); image && image->picture() == picture_) image->SetPicture(nullptr);
}

void CharacterEditorWidget::MakePreview() {
  // A figure made earlier is kept, so opening the editor again neither builds a second one nor
  // dresses her anew.
  if (character_ || !character_holder || character_template.empty()) return;
  CharacterStructureWidget* character =
      MakeStageFigure(world(), character_template.name, character_holder.get(),
                      fmt::format("CharacterEditorWidget: \"{}\" is not a character to pose; the editor shows no Lumi",
                                  character_template.name));
  if (!character) return;
  // She wears what the player's Lumi starts the level in.
  std::shared_ptr<CharacterStructureBuildData_SO> build = character_build.shared();
  std::shared_ptr<BodyPartsDatabase_SO> parts = character_parts.shared();
  if (const LevelInstanceManager* level = LevelInstanceManager::instance) {
    // Build and parts are replaced independently: a level that has only one of them leaves the
    // editor's own asset in use for the other.
    if (level->STARTING_characterStructureBuildData_SO) build = level->STARTING_characterStructureBuildData_SO.shared();
    if (level->BODY_PARTS_DATABASE) parts = level->BODY_PARTS_DATABASE;
  }
  if (build && parts) {
    // The build is shared with the level, so the mount and key item are switched off on a copy;
    // changing the original would take them from the level's Lumi as well.
    auto copy = std::make_shared<CharacterStructureBuildData_SO>(*build);
    copy->ACTIVATE_MOUNT = false;
    copy->ACTIVATE_KEYITEM = false;
    character->SetUp(copy, parts);
  } else {
    Log::Write("CharacterEditorWidget: no build to dress the posed Lumi in");
  }
  character_ = character;
  // A rig given in the content wins; otherwise the slider shapes the figure just made.
  if (!bodyStructureWidget) bodyStructureWidget = character->body;
}

void CharacterEditorWidget::SetUp(std::function<void()> callback) {
  CALLBACK = std::move(callback);
  SetState(true);
  MakePreview();

  const AssetsManager* assets = AssetsManager::MyAssets;
  const StandardColorData_SO* table = assets ? assets->standardColorData_SO.get() : nullptr;
  // Gives the reference below a living vector to bind to when there is no registry. The list is
  // then empty and every button is hidden.
  const std::vector<StandardColor> none;
  const std::vector<StandardColor>& skins = assets ? assets->skin_colors : none;
  const Ref<CharacterEditorWidget> self(this);
  std::vector<SkinColorPickButtonWidget*> shown;
  // Buttons and colours are paired by index: with three colours and five buttons, buttons 3 and 4
  // are hidden. Only the shown ones are candidates for the opening press.
  for (std::size_t i = 0; i < skinColorPickButtonWidgets.size(); ++i) {
    SkinColorPickButtonWidget* button = skinColorPickButtonWidgets[i].get();
    if (!button) continue;
    // A button with no colour of its own would set a colour nobody chose.
    const bool has_colour = i < skins.size();
    button->gameObject().SetActive(has_colour);
    if (!has_colour) continue;
    const Color color = table ? table->GetColor(skins[i]) : Color::White();
    button->SetUp(color, skins[i], [self](SkinColorPickButtonWidget& pressed) {
      if (self) self->SetSkinColorButtonPressed(pressed);
    });
    shown.push_back(button);
  }
  if (!shown.empty()) {
    // The colour she wears, once she has chosen one; the last colour of the
    // row the first time.
    SkinColorPickButtonWidget* press = shown.back();
    if (const CharacterSaveData* record = SavedRecord(); record && record->initialized) {
      for (SkinColorPickButtonWidget* b : shown) {
        // The loop does not stop at a match, so of two buttons with the same colour the later one
        // is pressed. With no match the last shown button stays chosen.
        if (b->skin_standardColor == record->skin_standardColor) press = b;
      }
    }
    // This is a full press, not just a highlight: it writes the colour to the record, so a first
    // opening already puts the last colour there.
    SetSkinColorButtonPressed(*press);
  }

  if (BodyStructureWidget* rig = bodyStructureWidget.get(); rig && rig->my_animator) {
    rig->my_animator->SetTrigger(kPoseTrigger);
  }
  if (Slider* slider = fat_slider.get()) {
    const CharacterSaveData* record = SavedRecord();
    // Set without notifying because FatValueChanged is called right below, which reads the slider
    // back and applies the shape to the rig and the record.
    slider->SetValueWithoutNotify(record ? record->fatness_value : 0.0f);
  }
  FatValueChanged();

  if (EditCharacterOpenCloseEffect) EditCharacterOpenCloseEffect->SetActive(false);
  if (CanvasGroup* group = edit_character_open_close_canvas_group.get()) group->SetAlpha(0.0f);
  // The panel fades in from there (left at 0 it would open unseen).
  AnimateAlpha(1.0f);
}

void CharacterEditorWidget::SetSkinColorButtonPressed(SkinColorPickButtonWidget& button) {
  Log::Write("SetSkinColorButtonPressed " + button.gameObject().name());
  for (const Ref<SkinColorPickButtonWidget>& b : skinColorPickButtonWidgets) {
    if (b) b->Enable();
  }
  // Has to follow the loop, which enables the whole row including this button.
  button.Disable();
  if (CharacterSaveData* record = SavedRecord()) record->skin_standardColor = button.skin_standardColor;
  if (CharacterStructureWidget* preview = character_.get()) preview->SetSkinColor(button.skin_standardColor);
  RequestRefresh();
}

void CharacterEditorWidget::FatValueChanged() {
  const float value = fat_slider ? fat_slider->value : 0.0f;
  if (BodyStructureWidget* rig = bodyStructureWidget.get()) rig->SetFatness(value);
  if (CharacterSaveData* record = SavedRecord()) record->fatness_value = value;
}

void CharacterEditorWidget::SaveFatnesssButtonClicked() {
  CharacterSaveData* record = SavedRecord();
  if (record && fat_slider) record->fatness_value = fat_slider->value;
  if (SaveDataManager* manager = SaveDataManager::saveDataManager) manager->saveGame();
  // By now the record holds the slider's value, so characters that refresh from it pick up the
  // final shape.
  RequestRefresh();
  if (record) ShowSkin(record->skin_standardColor);
  CloseSystem();
}

void CharacterEditorWidget::ShowSkin(StandardColor color) {
  // The level set-up gives the colour "custom" the saved skin at every level
  // start; saved now, the level on screen shows it too, on a Lumi in her own
  // skin (one no gate has changed).
  AssetsManager* assets = AssetsManager::MyAssets;
  if (StandardColorData_SO* table = assets ? assets->standardColorData_SO.get() : nullptr) {
    // The table takes the new colour before the level's Lumi is told to wear "custom" below, so
    // that the name already stands for the new skin.
    table->SetCustomColor(color);
  }
  const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  CharacterStructureWidget* lumi = runner ? runner->characterStructureWidget.get() : nullptr;
  if (!lumi) return;
  const StandardColor worn = lumi->working_character_structure_build_data().skin_standardColor_id;
  if (worn == StandardColor::light_brown || worn == StandardColor::none || worn == StandardColor::custom) {
    lumi->SetSkinColor(StandardColor::custom);
  }
}

// The first close marks the record as completed and saves it, even if the player never pressed
// save. Later closes do not save, so changes made since then stay in the live record only. The
// callback comes last, when the close is already under way.
void CharacterEditorWidget::CloseSystem() {
  CharacterSaveData* record = SavedRecord();
  if (record && !record->initialized) {
    record->initialized = true;
    if (SaveDataManager* manager = SaveDataManager::saveDataManager) manager->saveGame();
  }
  SetState(false);
  // Copied first, because the callback may open the editor again and SetUp replaces CALLBACK.
  if (std::function<void()> callback = CALLBACK) callback();
}

void CharacterEditorWidget::RequestRefresh() {
  CharacterStructureWidget::REFRESH_VISUAL_CALLBACK.Invoke();
  BodyStructureWidget::REFRESH_VISUAL_CALLBACK.Invoke();
}

// is_open() changes at once, while the panel and canvases are left to the routine.
void CharacterEditorWidget::SetState(bool system_opened) {
  open_ = system_opened;
  // On the scene registry, so closing the panel does not cut it short.
  Component* owner = AssetsManager::MyAssets ? static_cast<Component*>(AssetsManager::MyAssets) : this;
  // An inactive registry cannot carry the routine, so the editor runs it itself.
  if (!owner->gameObject().active_in_hierarchy()) owner = this;
  owner->StartRoutine(SetStateRoutine(system_opened));
}

Routine CharacterEditorWidget::SetStateRoutine(bool system_opened) {
  // When the registry runs this routine it can outlive the editor, so the Ref is checked before
  // the panel and stage are touched.
  Ref<CharacterEditorWidget> self(this);
  if (!system_opened && EditCharacterOpenCloseEffect) {
    // Switching it off first restarts the effect even if it is still on from an earlier close.
    EditCharacterOpenCloseEffect->SetActive(false);
    EditCharacterOpenCloseEffect->SetActive(true);
  }
  if (AssetsManager* assets = AssetsManager::MyAssets) {
    // The other canvases are the inverse of the editor: off while it is open, on again when it
    // closes.
    if (assets->main_canvas) assets->main_canvas->SetEnabled(!system_opened);
    if (assets->store_canvas) assets->store_canvas->SetEnabled(!system_opened);
  }
  Sdks& sdks = world().Service<Sdks>();
  if (system_opened) {
    sdks.publishing().HideCrossPromotion();
  } else {
    sdks.publishing().ShowCrossPromotion();
  }
  if (self && self->editor_panel) self->editor_panel->SetActive(system_opened);
  if (self && self->editor_stage) self->editor_stage->SetActive(system_opened);
  co_await NextFrame();
}

RoutineHandle CharacterEditorWidget::AnimateAlpha(float target_alpha) {
  // Two fades running together would both set the alpha each frame, so the earlier one is stopped.
  // The new one starts from whatever alpha was reached.
  StopRoutine(fade_);
  fade_ = StartRoutine(AnimateAlphaRoutine(target_alpha));
  return fade_;
}

Routine CharacterEditorWidget::AnimateAlphaRoutine(float target_alpha) {
  Ref<CanvasGroup> group = edit_character_open_close_canvas_group;
  if (!group) co_return;
  const float from = group->alpha;
  const double start = world().time().GameClock();
  for (;;) {
    // Opening goes from 0 to 1, so 0.15 seconds into the 0.3 second fade the alpha is 0.5. The
    // clamp makes a late frame land on the target instead of passing it.
    const float t = std::clamp(float((world().time().GameClock() - start) / kFadeSeconds), 0.0f, 1.0f);
    // Checked again on each pass, as the group may have been destroyed while the routine waited
    // for the next frame.
    if (!group) co_return;
    group->SetAlpha(from + (target_alpha - from) * t);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
}

}  // namespace lumi
