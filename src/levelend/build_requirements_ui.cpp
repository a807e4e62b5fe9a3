/*
 * Fills in the level's requirements panel and drives its animator from the opening instructions to
 * the finish. Enabling the panel runs SetUp, which reads the game mode, dress-up mode and theme
 * from the live LevelInstanceManager. GameStart later reads the same manager to choose how the
 * panel leaves, and ShowForVerdict brings it back. Text and visibility changes go through SetText
 * and Show, which skip references that are not set, so a panel may leave parts out. Two test hooks
 * write a photo to a file and read it back into memory.
 */
#include "levelend/build_requirements_ui.h"

#include <fmt/format.h>

#include "flow/assets_manager.h"
#include "flow/level_instance_manager.h"
#include "levelend/lumi_requirements_widget.h"
#include "levelend/match_scoring.h"
#include "persistence/save_data_manager.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BuildRequirementsUI)
LUMI_REGISTER_COMPONENT(JudgementStickerWidget)

BuildRequirementsUI* BuildRequirementsUI::instance = nullptr;

void BuildRequirementsUI::Operations(OperationTable<BuildRequirementsUI>& ops) {
  ops.Add("SetUp", &BuildRequirementsUI::SetUp);
  ops.Add("GameStart", &BuildRequirementsUI::GameStart);
  ops.Add("SetPerformanceMessage", &BuildRequirementsUI::SetPerformanceMessage);
  ops.Add("ForceHide", &BuildRequirementsUI::ForceHide);
  ops.Add("ShowForVerdict", &BuildRequirementsUI::ShowForVerdict);
  ops.Add("TestImageSave", &BuildRequirementsUI::TestImageSave);
  ops.Add("TestLoadImage", &BuildRequirementsUI::TestLoadImage);
}

// A wrong count is only reported here, which is why Display still checks its index against the
// real size.
void BuildRequirementsUI::CheckContent(std::vector<std::string>& problems) const {
  if (judgePerformanceDisplayWidgets.size() != 2) {
    problems.push_back(
        fmt::format("\"judgePerformanceDisplayWidgets\" holds the Lumi's score display and the rival's: two, not {}",
                    judgePerformanceDisplayWidgets.size()));
  }
}

// With two displays, 0 and 1 give a pointer while -1 and 2 give null, so callers must check. The
// pointer leads into the vector's own storage and stops being valid once the list is resized.
JudgePerformanceDisplayWidget* BuildRequirementsUI::Display(int index) {
  if (index < 0 || std::size_t(index) >= judgePerformanceDisplayWidgets.size()) return nullptr;
  return &judgePerformanceDisplayWidgets[std::size_t(index)];
}

void BuildRequirementsUI::OnCreate() { instance = this; }

// The pointer is cleared only while it still names this panel. If another panel was created first,
// OnCreate has already replaced it, and clearing it here would lose the newer one.
void BuildRequirementsUI::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Each enable reads the level manager afresh. A mode that changes while the panel is already on
// shows only after another SetUp.
void BuildRequirementsUI::OnEnable() { SetUp(); }

void BuildRequirementsUI::SetText(const Ref<Label>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void BuildRequirementsUI::Show(const Ref<GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

std::string BuildRequirementsUI::KeyItemInstruction(KeyItemID key_item) {
  switch (key_item) {
    case KeyItemID::ears:
      return "Build a Lumi with Huge Ears!";
    case KeyItemID::strong_body:
      return "Build a Super Strong Lumi!";
    case KeyItemID::neck:
      return "Build a Lumi with a Long Neck!";
    case KeyItemID::legs:
      return "Build a Lumi with Long Legs!";
    case KeyItemID::large_hands:
      return "Build a Lumi with Huge Hands!";
    case KeyItemID::large_heads:
      return "Build a Lumi with a Big Head!";
    case KeyItemID::sunflower:
      return "Grow your Flower!";
    case KeyItemID::gift:
      return "Grow your Gift!";
    case KeyItemID::feather:
      return "Grow your Wings!";
    case KeyItemID::snowflake:
      return "Grow your Snowball!";
    case KeyItemID::cat:
      return "Grow your Cat!";
    case KeyItemID::money_roll:
      return "Grow your Money!";
    case KeyItemID::elephant_ears:
      return "Grow your Ears!";
    default:
      // The eggs, long hair and none: what grows hides a pet.
      return "Grow your Egg!";
  }
}

// Chooses by game mode first and, for quillora, by dress-up mode. A branch touches only the parts
// it names and the rest keep their state, so a new mode must set each part it relies on.
void BuildRequirementsUI::SetUp() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level) return;  // a workbench scene: the panel stays as authored
  // The goal model's picture, wherever it is filmed.
  if (LumiRequirementsWidget* model = LumiRequirementsWidget::instance) model->ConnectPicture();
  switch (level->gameMode) {
    case GameMode::dress_your_pet:
      SetText(instructions_text, "Dress your Pet!");
      break;
    case GameMode::key_item:
      SetText(instructions_text, KeyItemInstruction(level->KEY_ITEM_OVERRIDE));
      break;
    case GameMode::quillora: {
      const DressUpMode mode = level->dress_up_mode;
      if ((mode == DressUpMode::freely_choose || mode == DressUpMode::theme_based) && my_animator) {
        // The integer is set before the trigger, so the transition that "refresh" starts already
        // sees the new value.
        my_animator->SetInteger("small_version", 1);
        my_animator->SetTrigger("refresh");
      }
      if (mode == DressUpMode::theme_based) {
        Show(requirements_raw_image, false);
        SetText(instructions_text, "Style Challenge!");
        Show(further_instructions_text, true);
        // The size and colour tags before the theme name are left open, so they run to the end of
        // the text. Words appended after the name would also be large and white.
        SetText(further_instructions_text,
                "<size=90%>Dress Up according to theme</size><br><size=150%><color=white><br>" +
                    level->dress_up_theme_name);
        Show(dress_up_mode_indicator, true);
        if (dress_up_mode_indicator) dress_up_mode_indicator->color = level->dress_up_theme_ui_color;
        // A theme without an accent sprite leaves the small images as they were, colour included.
        if (!level->dress_up_theme_accent_sprite.empty()) {
          for (const Ref<Image>& accent : dress_up_mode_indicator_small_accent_images) {
            if (!accent) continue;
            accent->SetSprite(level->dress_up_theme_accent_sprite);
            accent->color = Color::White();
          }
        }
      } else if (mode == DressUpMode::freely_choose) {
        Show(requirements_raw_image, false);
        SetText(instructions_text, "Dress Up Time!");
        Show(further_instructions_text, true);
        SetText(further_instructions_text, "Dress Up using the clothes that you like!");
        Show(dress_up_mode_indicator, true);
      } else {
        // Here the goal picture is not hidden, because it shows the outfit to match.
        SetText(instructions_text, "Match this Outfit!");
      }
      break;
    }
  }
}

// Fires one trigger in every case: "minimize" for a normal quillora level, "fade_away" for the
// other modes, for a missing level manager and for a level that wants its requirements hidden at
// the start.
void BuildRequirementsUI::GameStart() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Without a manager this fallback only feeds the log line; the test of level below still keeps
  // the trigger at "fade_away".
  const GameMode game_mode = level ? level->gameMode : GameMode::quillora;
  Log::Info("BuildRequirementsUI GameStart {0}", EnumText(game_mode));
  Show(instructions_text, false);
  const char* trigger = "fade_away";
  if (level && game_mode == GameMode::quillora && !level->hide_requirements_ui_when_game_starts) {
    switch (level->dress_up_mode) {
      case DressUpMode::theme_based:
        // The theme stays in view a moment before the panel fades.
        Show(theme_requirements_panel, true);
        SetText(theme_requirements_main_text, level->dress_up_theme_name);
        if (theme_image) theme_image->SetSprite(level->dress_up_theme_accent_sprite);
        if (theme_requirements_panel) {
          // Works on a copy, so the panel gets half opacity while the level's own theme colour
          // keeps its alpha.
          Color c = level->dress_up_theme_ui_color;
          c.a = 0.5f;
          theme_requirements_panel->color = c;
        }
        break;
      case DressUpMode::freely_choose:
        break;
      case DressUpMode::normal:
        // The goal stays in a corner while she runs.
        trigger = "minimize";
        break;
    }
  }
  if (my_animator) my_animator->SetTrigger(trigger);
}

void BuildRequirementsUI::SetPerformanceMessage(float percentage) {
  // Both lines are switched on before the lookup, since the early return for a low score would
  // otherwise leave them hidden.
  Show(extra_message_line_1_text, true);
  Show(extra_message_line_2_text, true);
  std::optional<PerformanceMessage> message = PerformanceMessageFor(percentage);
  if (!message) return;  // below half: the panel's own lines stay
  SetText(extra_message_line_1_text, message->line_1);
  SetText(extra_message_line_2_text, message->line_2);
}

void BuildRequirementsUI::ShowForVerdict() {
  if (my_animator) my_animator->SetTrigger("center_top");
}

void BuildRequirementsUI::TestImageSave() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (!assets) {
    Log::Write("PHOTO False");
    return;
  }
  // The result comes through a callback that captures nothing, so it does not depend on this panel
  // still existing when it runs.
  assets->TakeSaveablePhoto(Camera::Main(world()), image_path,
                            [](bool saved) { Log::Info("PHOTO {0}", saved ? "True" : "False"); });
}

void BuildRequirementsUI::TestLoadImage() {
  SaveDataManager* saves = SaveDataManager::saveDataManager;
  // A missing save manager and a missing image end the same way: output becomes empty instead of
  // keeping the pixels of an earlier load.
  std::optional<std::vector<std::uint8_t>> pixels = saves ? saves->LoadImage(image_path) : std::nullopt;
  output = pixels ? std::move(*pixels) : std::vector<std::uint8_t>{};
}

void BuildRequirementsUI::ForceHide(bool hide) {
  // Only the opacity changes and the object stays active, so showing the panel again does not pass
  // through OnEnable and SetUp.
  if (my_canvasGroup) my_canvasGroup->SetAlpha(hide ? 0.0f : 1.0f);
}

}  // namespace lumi
