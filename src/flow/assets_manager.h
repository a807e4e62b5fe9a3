// The scene registry of a level container scene: every shared interface
// piece, screen and template of the level, reached through `MyAssets`, and
// three small services: floating text bubbles, timed scaling, photos.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "ads/bonus_level_offer_ui_widget.h"
#include "ads/rv_offer_widget.h"
#include "character/standard_color.h"
#include "character/standard_color_data.h"
#include "flow/game_manager.h"
#include "home/conversation_widget.h"
#include "platform/audio/sound_source.h"
#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/render/particle_emitter.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "store/money_count_display_widget.h"

namespace lumi {

// One per container scene, first in the scene so the other components find
// it when they are created. On creation it sets the time scale back to 1
// (the continue offer all but stops the game; a reopened scene starts at
// full speed) and becomes `MyAssets`. Scripts take a photo of the main
// camera's view with the test hook "take_photo" (argument: the file name);
// the answer is logged "Photo \"photo_1.dat\" saved" (or "not saved").
//
// References (paths in the container scene). Pieces whose components other
// parts of the game bring are plain objects until then:
//   canvases: "main_canvas", "store_canvas";
//   flow: "gameManager", "levelCompleteManager", "levelFailManager",
//     "levelContinueWidget";
//   counters: "level_number_text", "chest_keys_count_text",
//     "main_money_count_display", "skillLevelProgressWidget";
//   buttons the flow shows and hides: "retry_button", "retry_button_TOP",
//     "small_settings_button", "setting_menu_button", "edit_character_button",
//     "idle_arcade_open_button";
//   start-screen offers: "start_screen_main_RV_offer",
//     "dragonHelperWidget_singleton", "bonusLevelOfferUIWidget";
//   requirements, editor, colours: "buildRequirementsUI",
//     "characterEditorWidget", "standardColorData_SO" (a data asset),
//     "skin_colors" (colour names);
//   special events: "specialEventUIWidget",
//     "start_screen_specialEventProgressPanelWidget_with_button",
//     "time_till_start_event_progress_status_ui_widget",
//     "doubleSpecialItemCollectionUIWidgetRV";
//   home and conversations: "idleArcadeMetaManager", "petFarmWidget",
//     "main_conversationWidget" (the conversation box), "focusUIWidget",
//     "textBubbleUIWidget_template" (a template: a label somewhere inside),
//     "BOY_CONVO_SPRITE", "GIRL_CONVO_SPRITE" (sprite names);
//   chests and rewards: "chestRewardsSystemWidget", "Heart3DParticleSystem",
//     "character_smoke_explosion_transform";
//   mini-games: "main_makeUpWidget", "makeUpMiniGameUIWidget",
//     "makeup_tool_default_aim_start_pos", "aim_cursor",
//     "interaction_region_top_limit", "interaction_region_bottom_limit",
//     "fireUIWidget";
//   track helpers: "moneyGatePairWidget_template", "moneyItemWidget_template"
//     (templates);
//   photos: "camera_to_take_saveable_pictures_with" (a camera, switched off),
//     "camera_sound_effect", "camera_ui_effect";
//   "shortFemaleNames": the judges' names (20 by default);
//   "default_event_system": the scene's own input dispatcher.
class AssetsManager : public Component {
  LUMI_COMPONENT(AssetsManager)
 public:
  static AssetsManager* MyAssets;

  Ref<Canvas> main_canvas;
  Ref<Canvas> store_canvas;
  Ref<GameManager> gameManager;
  Ref<GameObject> levelCompleteManager;
  Ref<GameObject> levelFailManager;
  Ref<GameObject> levelContinueWidget;
  Ref<Label> level_number_text;
  Ref<Label> chest_keys_count_text;
  Ref<MoneyCountDisplayWidget> main_money_count_display;
  Ref<GameObject> skillLevelProgressWidget;
  Ref<Button> retry_button;
  Ref<Button> retry_button_TOP;
  Ref<Button> small_settings_button;
  Ref<Button> setting_menu_button;
  Ref<Button> edit_character_button;
  Ref<Button> idle_arcade_open_button;
  Ref<RVOfferWidget> start_screen_main_RV_offer;
  Ref<GameObject> dragonHelperWidget_singleton;
  Ref<BonusLevelOfferUIWidget> bonusLevelOfferUIWidget;
  Ref<GameObject> buildRequirementsUI;
  Ref<GameObject> characterEditorWidget;
  Asset<StandardColorData_SO> standardColorData_SO;
  std::vector<StandardColor> skin_colors;
  Ref<GameObject> specialEventUIWidget;
  Ref<GameObject> start_screen_specialEventProgressPanelWidget_with_button;
  Ref<GameObject> time_till_start_event_progress_status_ui_widget;
  Ref<GameObject> doubleSpecialItemCollectionUIWidgetRV;
  Ref<GameObject> idleArcadeMetaManager;
  Ref<GameObject> petFarmWidget;
  Ref<ConversationWidget> main_conversationWidget;
  Ref<GameObject> focusUIWidget;
  TemplateRef textBubbleUIWidget_template;
  std::string BOY_CONVO_SPRITE;
  std::string GIRL_CONVO_SPRITE;
  Ref<GameObject> chestRewardsSystemWidget;
  Ref<ParticleEmitter> Heart3DParticleSystem;
  Ref<Transform> character_smoke_explosion_transform;
  Ref<GameObject> main_makeUpWidget;
  Ref<GameObject> makeUpMiniGameUIWidget;
  Ref<Transform> makeup_tool_default_aim_start_pos;
  Ref<GameObject> aim_cursor;
  Ref<Transform> interaction_region_top_limit;
  Ref<Transform> interaction_region_bottom_limit;
  Ref<GameObject> fireUIWidget;
  TemplateRef moneyGatePairWidget_template;
  TemplateRef moneyItemWidget_template;
  Ref<Camera> camera_to_take_saveable_pictures_with;
  Ref<SoundSource> camera_sound_effect;
  Ref<GameObject> camera_ui_effect;
  std::vector<std::string> shortFemaleNames{"Ava", "Mia", "Zoe", "Ivy", "Ella", "Ada", "Mae", "Joy", "Amy", "Lia",
                                            "Ana", "Bea", "Gem", "Liv", "Eve",  "Zoe", "May", "Sky", "Noa", "Tia"};
  Ref<EventSystem> default_event_system;

  template <class V>
  void Fields(V& v) {
    v("main_canvas", main_canvas);
    v("store_canvas", store_canvas);
    v("gameManager", gameManager);
    v("levelCompleteManager", levelCompleteManager);
    v("levelFailManager", levelFailManager);
    v("levelContinueWidget", levelContinueWidget);
    v("level_number_text", level_number_text);
    v("chest_keys_count_text", chest_keys_count_text);
    v("main_money_count_display", main_money_count_display);
    v("skillLevelProgressWidget", skillLevelProgressWidget);
    v("retry_button", retry_button);
    v("retry_button_TOP", retry_button_TOP);
    v("small_settings_button", small_settings_button);
    v("setting_menu_button", setting_menu_button);
    v("edit_character_button", edit_character_button);
    v("idle_arcade_open_button", idle_arcade_open_button);
    v("start_screen_main_RV_offer", start_screen_main_RV_offer);
    v("dragonHelperWidget_singleton", dragonHelperWidget_singleton);
    v("bonusLevelOfferUIWidget", bonusLevelOfferUIWidget);
    v("buildRequirementsUI", buildRequirementsUI);
    v("characterEditorWidget", characterEditorWidget);
    v("standardColorData_SO", standardColorData_SO);
    v("skin_colors", skin_colors);
    v("specialEventUIWidget", specialEventUIWidget);
    v("start_screen_specialEventProgressPanelWidget_with_button",
      start_screen_specialEventProgressPanelWidget_with_button);
    v("time_till_start_event_progress_status_ui_widget", time_till_start_event_progress_status_ui_widget);
    v("doubleSpecialItemCollectionUIWidgetRV", doubleSpecialItemCollectionUIWidgetRV);
    v("idleArcadeMetaManager", idleArcadeMetaManager);
    v("petFarmWidget", petFarmWidget);
    v("main_conversationWidget", main_conversationWidget);
    v("focusUIWidget", focusUIWidget);
    v("textBubbleUIWidget_template", textBubbleUIWidget_template);
    v("BOY_CONVO_SPRITE", BOY_CONVO_SPRITE);
    v("GIRL_CONVO_SPRITE", GIRL_CONVO_SPRITE);
    v("chestRewardsSystemWidget", chestRewardsSystemWidget);
    v("Heart3DParticleSystem", Heart3DParticleSystem);
    v("character_smoke_explosion_transform", character_smoke_explosion_transform);
    v("main_makeUpWidget", main_makeUpWidget);
    v("makeUpMiniGameUIWidget", makeUpMiniGameUIWidget);
    v("makeup_tool_default_aim_start_pos", makeup_tool_default_aim_start_pos);
    v("aim_cursor", aim_cursor);
    v("interaction_region_top_limit", interaction_region_top_limit);
    v("interaction_region_bottom_limit", interaction_region_bottom_limit);
    v("fireUIWidget", fireUIWidget);
    v("moneyGatePairWidget_template", moneyGatePairWidget_template);
    v("moneyItemWidget_template", moneyItemWidget_template);
    v("camera_to_take_saveable_pictures_with", camera_to_take_saveable_pictures_with);
    v("camera_sound_effect", camera_sound_effect);
    v("camera_ui_effect", camera_ui_effect);
    v("shortFemaleNames", shortFemaleNames);
    v("default_event_system", default_event_system);
  }
  // ---- services.
  // A text floating up from a screen point (pixels, origin bottom-left) on
  // the main canvas: it rises 500 pixels a second for 0.35 s of game clock,
  // then shrinks to a hundredth over 0.25 s and stays, shrunken, until the
  // scene closes. Null when there is no bubble template or main canvas.
  GameObject* GenerateTextBubbleUI(const std::string& text, const glm::vec3& start_UI_pos);

  // Scales `object` linearly from its scale now to `end_scale` over
  // `duration` seconds of game clock, then calls `callback`. A duration of 0
  // or less applies the end scale and calls back at once. An object gone
  // meanwhile ends the scaling, and the callback still comes.
  RoutineHandle ScaleTo(Transform& object, const glm::vec3& end_scale, float duration,
                        std::function<void()> callback = {});

  // Saves what `ref_camera` sees as a 256 × 256 picture file `photo_name`
  // beside the save: the photo camera sits on `ref_camera` with its field of
  // view for a frame, its picture is read back as red, green, blue bytes and
  // saved. `success_callback` hears whether the file was written, always
  // exactly once, and the photo camera is switched off again in every case.
  void TakeSaveablePhoto(Camera* ref_camera, const std::string& photo_name, std::function<void(bool)> success_callback);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine TextBubbleRoutine(Ref<GameObject> bubble, glm::vec3 start_UI_pos);
  Routine ScaleToRoutine(Ref<Transform> object, glm::vec3 end_scale, float duration, std::function<void()> callback);
  Routine TakeSaveablePhotoRoutine(Ref<Camera> ref_camera, std::string photo_name,
                                   std::function<void(bool)> success_callback);
};

}  // namespace lumi
