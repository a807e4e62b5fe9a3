// The character editor: a full-screen panel where the player shapes her
// Lumi's body with a slider and picks her skin from a row of colours, on a
// posed Lumi who changes as the slider moves. What she chooses is her saved
// character record, which every level's Lumi wears.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "character/body_parts_database.h"
#include "character/body_structure_widget.h"
#include "character/character_structure_build_data.h"
#include "character/standard_color.h"
#include "platform/cameras/camera.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/render/texture.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace lumi {

class CharacterStructureWidget;
struct CharacterSaveData;

// One skin colour button (paths from the editor's root):
//   "my_button": "...", "display_image": "..."  the swatch
class SkinColorPickButtonWidget : public Component {
  LUMI_COMPONENT(SkinColorPickButtonWidget)
 public:
  using SkinColorPickButtonCallback = std::function<void(SkinColorPickButtonWidget&)>;

  Ref<Button> my_button;
  Ref<Image> display_image;

  template <class V>
  void Fields(V& v) {
    v("my_button", my_button);
    v("display_image", display_image);
  }
  static void Operations(OperationTable<SkinColorPickButtonWidget>& ops);

  // ---- run time.
  StandardColor skin_standardColor = StandardColor::none;

  void SetUp(const Color& color, StandardColor skin_color, SkinColorPickButtonCallback callback);
  // Interactable on or off (the colour in use takes no tap).
  void Enable();
  void Disable();
  // The button's tap: the callback hears of it.
  void Clicked();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  SkinColorPickButtonCallback callback_;
  int click_listener_ = 0;
};

// On the editor's root, which stays active; the panel under it shows while
// the editor is open (paths from the root):
//   "editor_panel": "canvas",                 the panel's canvas
//   "editor_stage": "stage",                  the posed Lumi's corner of the
//                                             world, awake while open
//   "edit_character_open_close_canvas_group": "canvas/panel",  its fade
//   "EditCharacterOpenCloseEffect": "canvas/effect",  played on closing
//   "fat_slider": "canvas/panel/body/slider",
//   "skinColorPickButtonWidgets": ["canvas/panel/skins/0", ...],
//   "character_holder": "stage/turntable",    where the posed Lumi stands
//   "character_template": "lumi", "character_build": "builds/lumi_default",
//   "character_parts": "body_parts_database", the Lumi shown (in the level's
//       starting build when a level is open)
//   "bodyStructureWidget": null               her rig; found when not given
//   "my_camera": "stage/camera", "preview_image": "canvas/panel/picture",
//   "picture_size": [640, 800]
// The skin colours are the scene registry's (`AssetsManager::skin_colors`)
// in the registry's colour table; buttons beyond them are hidden.
class CharacterEditorWidget : public Component {
  LUMI_COMPONENT(CharacterEditorWidget)
 public:
  Ref<GameObject> editor_panel;
  Ref<GameObject> editor_stage;
  Ref<CanvasGroup> edit_character_open_close_canvas_group;
  Ref<GameObject> EditCharacterOpenCloseEffect;
  Ref<Slider> fat_slider;
  std::vector<Ref<SkinColorPickButtonWidget>> skinColorPickButtonWidgets;
  Ref<Transform> character_holder;
  TemplateRef character_template{"lumi"};
  Asset<CharacterStructureBuildData_SO> character_build;
  Asset<BodyPartsDatabase_SO> character_parts;
  Ref<BodyStructureWidget> bodyStructureWidget;
  Ref<Camera> my_camera;
  Ref<Image> preview_image;
  glm::vec2 picture_size{640.0f, 800.0f};

  template <class V>
  void Fields(V& v) {
    v("editor_panel", editor_panel);
    v("editor_stage", editor_stage);
    v("edit_character_open_close_canvas_group", edit_character_open_close_canvas_group);
    v("EditCharacterOpenCloseEffect", EditCharacterOpenCloseEffect);
    v("fat_slider", fat_slider);
    v("skinColorPickButtonWidgets", skinColorPickButtonWidgets);
    v("character_holder", character_holder);
    v("character_template", character_template);
    v("character_build", character_build);
    v("character_parts", character_parts);
    v("bodyStructureWidget", bodyStructureWidget);
    v("my_camera", my_camera);
    v("preview_image", preview_image);
    v("picture_size", picture_size);
  }
  static void Operations(OperationTable<CharacterEditorWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  static constexpr float kFadeSeconds = 0.3f;
  static constexpr const char* kPoseTrigger = "pose";

  // Invoked when the editor closes (may be empty).
  std::function<void()> CALLBACK;

  // Opens the editor on the saved record: its body shape on the slider, its
  // skin colour pressed (a record never completed starts on the last).
  void SetUp(std::function<void()> callback);
  // The slider moved: the posed Lumi and the saved record follow at once.
  void FatValueChanged();
  void SetSkinColorButtonPressed(SkinColorPickButtonWidget& button);
  // The save button: the record is saved and the editor closes.
  void SaveFatnesssButtonClicked();
  void CloseSystem();
  void SetState(bool system_opened);
  // Every character re-applies the saved body shape.
  void RequestRefresh();
  RoutineHandle AnimateAlpha(float target_alpha);

  bool is_open() const { return open_; }
  CharacterStructureWidget* preview_character() const { return character_.get(); }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine SetStateRoutine(bool system_opened);
  Routine AnimateAlphaRoutine(float target_alpha);
  void MakePreview();
  void SetUpOperation() { SetUp({}); }
  static CharacterSaveData* SavedRecord();
  // The posed Lumi and the level's Lumi show the record's skin.
  void ShowSkin(StandardColor color);

  Ref<CharacterStructureWidget> character_;
  std::shared_ptr<RenderTexture> picture_;
  RoutineHandle fade_;
  bool open_ = false;
};

}  // namespace lumi
