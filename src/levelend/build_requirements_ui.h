// The requirements panel: what the level asks of the Lumi at the start (the
// turning goal model, or the instructions of a key-item, pet, theme or free
// dress-up level), small in a corner during the run, and at the finish the
// judge panel on which the end-of-level scenarios show their verdict: two
// score displays, the flying judgement stickers, "FAILED" and the
// performance message.
#pragma once

#include <string>
#include <vector>

#include "keyitems/key_item_ids.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace lumi {

// One score display of the judge panel (index 0 the Lumi, 1 the rival):
// where its stickers appear and fly into, its name and running percentage.
//   {"panel_image": "judge/lumi", "name_text": "judge/lumi/name",
//    "percentage_text": "judge/lumi/percent", "below_point": "judge/lumi/below",
//    "main_display_image": "judge/lumi/badge", "shine_animator": "judge/lumi/shine"}
struct JudgePerformanceDisplayWidget {
  Ref<Image> panel_image;
  Ref<Label> name_text;
  Ref<Label> percentage_text;
  Ref<Transform> below_point;
  Ref<Image> main_display_image;
  // The winner's shine: its object is shown and its clip played.
  Ref<ClipPlayer> shine_animator;

  template <class V>
  void Fields(V& v) {
    v("panel_image", panel_image);
    v("name_text", name_text);
    v("percentage_text", percentage_text);
    v("below_point", below_point);
    v("main_display_image", main_display_image);
    v("shine_animator", shine_animator);
  }
};

// On the root of the judgement sticker template: a coloured panel with the
// part's name, a verdict word (set, then hidden) and a tick or a cross.
//   "panel_image": "", "name_text": "name", "percentage_text": "verdict",
//   "icon_image": "icon"
class JudgementStickerWidget : public Component {
  LUMI_COMPONENT(JudgementStickerWidget)
 public:
  Ref<Image> panel_image;
  Ref<Label> name_text;
  Ref<Label> percentage_text;
  Ref<Image> icon_image;

  template <class V>
  void Fields(V& v) {
    v("panel_image", panel_image);
    v("name_text", name_text);
    v("percentage_text", percentage_text);
    v("icon_image", icon_image);
  }
};

// The panel (one per level container; `instance` while it exists). Each
// time it is switched on it sets itself up for the level's mode. Fields, all
// paths below the panel unless said otherwise:
//   "instructions_text", "percentage_mtch_text", "failed_text",
//   "requirements_raw_image"       the goal model's picture
//   "further_instructions_text", "dress_up_mode_indicator",
//   "dress_up_mode_indicator_small_accent_images": [...],
//   "theme_requirements_panel", "theme_requirements_title",
//   "theme_requirements_main_text", "theme_image",
//   "extra_message_line_1_text", "extra_message_line_2_text",
//   "holder"                       the panel's normal content
//   "my_animator"                  integer "small_version", triggers
//                                  "refresh", "fade_away", "minimize", "center_top"
//   "judge_performance_panel"      the judge panel's animator (trigger "close")
//   "judgePerformanceDisplayWidgets": [{...the Lumi's...}, {...the rival's...}]
//   "judgement_sticker_template": "ui/judgement_sticker",
//   "judge_correct_sound", "judge_wrong_sound": sound clips,
//   "correct_answer_icon": "judge/correct", "wrong_answer_icon": "judge/wrong",
//   "my_canvasGroup"               hides the whole panel
class BuildRequirementsUI : public Component {
  LUMI_COMPONENT(BuildRequirementsUI)
 public:
  static BuildRequirementsUI* instance;

  Ref<Label> instructions_text;
  Ref<Label> percentage_mtch_text;
  Ref<Label> failed_text;
  Ref<Image> requirements_raw_image;
  Ref<Label> further_instructions_text;
  Ref<Image> dress_up_mode_indicator;
  std::vector<Ref<Image>> dress_up_mode_indicator_small_accent_images;
  Ref<Image> theme_requirements_panel;
  Ref<Label> theme_requirements_title;
  Ref<Label> theme_requirements_main_text;
  Ref<Image> theme_image;
  Ref<Label> extra_message_line_1_text;
  Ref<Label> extra_message_line_2_text;
  Ref<GameObject> holder;
  Ref<Animator> my_animator;
  Ref<Animator> judge_performance_panel;
  // Exactly two (`lumi check`): the Lumi's, then the rival's.
  std::vector<JudgePerformanceDisplayWidget> judgePerformanceDisplayWidgets;
  TemplateRef judgement_sticker_template;
  Asset<SoundClip_SO> judge_correct_sound;
  Asset<SoundClip_SO> judge_wrong_sound;
  std::string correct_answer_icon = "judge/correct";
  std::string wrong_answer_icon = "judge/wrong";
  Ref<CanvasGroup> my_canvasGroup;
  // A photo test hook's file (see TestImageSave).
  std::string image_path = "test.dat";

  template <class V>
  void Fields(V& v) {
    v("instructions_text", instructions_text);
    v("percentage_mtch_text", percentage_mtch_text);
    v("failed_text", failed_text);
    v("requirements_raw_image", requirements_raw_image);
    v("further_instructions_text", further_instructions_text);
    v("dress_up_mode_indicator", dress_up_mode_indicator);
    v("dress_up_mode_indicator_small_accent_images", dress_up_mode_indicator_small_accent_images);
    v("theme_requirements_panel", theme_requirements_panel);
    v("theme_requirements_title", theme_requirements_title);
    v("theme_requirements_main_text", theme_requirements_main_text);
    v("theme_image", theme_image);
    v("extra_message_line_1_text", extra_message_line_1_text);
    v("extra_message_line_2_text", extra_message_line_2_text);
    v("holder", holder);
    v("my_animator", my_animator);
    v("judge_performance_panel", judge_performance_panel);
    v("judgePerformanceDisplayWidgets", judgePerformanceDisplayWidgets);
    v("judgement_sticker_template", judgement_sticker_template);
    v("judge_correct_sound", judge_correct_sound);
    v("judge_wrong_sound", judge_wrong_sound);
    v("correct_answer_icon", correct_answer_icon);
    v("wrong_answer_icon", wrong_answer_icon);
    v("my_canvasGroup", my_canvasGroup);
    v("image_path", image_path);
  }
  static void Operations(OperationTable<BuildRequirementsUI>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // The Lumi's score display (0) or the rival's (1); null when not authored.
  JudgePerformanceDisplayWidget* Display(int index);

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  // The panel for the level's mode: its instruction, the goal model's
  // picture or the theme, the dress-up badge.
  void SetUp();
  // The run starts: the instruction goes and the panel shrinks to a corner
  // (a normal dress-up level) or fades away.
  void GameStart();
  // A won level's message for a score given as a fraction (1 = 100 %):
  // "PERFECT!"/"A++", "GREAT!"/"A+", "GOOD!"/"B+", "COOL!"/"C+", and below
  // half the panel's own text; both lines show in every case.
  void SetPerformanceMessage(float percentage);
  // The whole panel hidden (opacity 0) or shown again (a mini-game covers it).
  void ForceHide(bool hide);
  // The finish takes the panel over: it shows again (after a fade) with its
  // card back at the top centre ("center_top").
  void ShowForVerdict();

  // Test hooks: a photo of the main camera's view into `image_path` (logged
  // "PHOTO True" or "PHOTO False"), and that file read back into `output`
  // (256 × 256 RGB, rows bottom to top; empty when there is none).
  void TestImageSave();
  void TestLoadImage();
  std::vector<std::uint8_t> output;

  // The instruction of a key-item level carrying `key_item`.
  static std::string KeyItemInstruction(KeyItemID key_item);

 private:
  void SetText(const Ref<Label>& label, const std::string& text);
  void Show(const Ref<GameObject>& object, bool show);
  template <class T>
  void Show(const Ref<T>& component, bool show) {
    if (component) component->gameObject().SetActive(show);
  }
};

}  // namespace lumi
