/*
 * Places and dresses the rival runner of a multiplayer level. OnFirstFrame puts her on the track
 * and starts SetUpRoutine, which clones the starting build, waits briefly, then fits the character
 * from that clone and the body parts catalogue. Choice points handed over are only stored.
 */
#include "bot/bot_controller_widget.h"

#include "flow/game_play_manager.h"
#include "flow/level_instance_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "player/runner_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BotControllerWidget)

BotControllerWidget* BotControllerWidget::instance = nullptr;

namespace {
// She is dressed a moment after the level wakes, as the Lumi is.
constexpr double kSetUpDelaySeconds = 0.1;
}  // namespace

// The newest object takes over the pointer, so OnDestroy clears it only while it still points
// here.
void BotControllerWidget::OnCreate() { instance = this; }

void BotControllerWidget::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BotControllerWidget::OnFirstFrame() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Only a live level that is not multiplayer switches her off; with no LevelInstanceManager she
  // stays on.
  if (level && !level->multiplayer) {
    gameObject().SetActive(false);
    return;
  }
  const RunnerLevelSetUp set_up = RunnerLevel::ReadSetUp();
  if (SplinePath* path = set_up.track_path; path && path->IsUsable()) {
    // Travel turns the start distance into a position along the path, and the sample there gives
    // the sideways axis for the lane offset. With no usable path she stays where she is and is
    // still dressed.
    pos_percentage = path->Travel(0.0, start_distance_offset);
    const SplineSample sample = path->Evaluate(pos_percentage);
    transform().SetPositionAndRotation(sample.position + sample.right * horizontal_offset, sample.rotation);
  }
  StartRoutine(SetUpRoutine());
}

Routine BotControllerWidget::SetUpRoutine() {
  const RunnerLevelSetUp set_up = RunnerLevel::ReadSetUp();
  if (set_up.starting_build) {
    // Her own copy: the rival never rides the level's mount nor carries its
    // key item, and what her lane's gates change is hers alone.
    characterStructureBuildData_SO = CloneAsset(*set_up.starting_build);
    characterStructureBuildData_SO->ACTIVATE_MOUNT = false;
    characterStructureBuildData_SO->ACTIVATE_KEYITEM = false;
  }
  co_await WaitSeconds(kSetUpDelaySeconds);
  CharacterStructureWidget* character = characterStructureWidget.get();
  std::shared_ptr<BodyPartsDatabase_SO> catalogue = set_up.body_parts_database;
  if (!character || !characterStructureBuildData_SO || !catalogue) {
    Log::Info("{}: no character, starting build or catalogue to dress the rival with", gameObject().Path());
    co_return;
  }
  // Both flags are in place before SetUp and RefreshVisual run.
  character->IS_BOT = true;
  character->IS_ACTIVE_PLAYABLE_CHARACTER = false;
  character->SetUp(characterStructureBuildData_SO, catalogue);
  // With no GamePlayManager live she is dressed from the build alone. The save data is passed by
  // address and remains the manager's own member.
  if (const GamePlayManager* game = GamePlayManager::instance) {
    character->ApplyCharacterSaveData(&game->bot_character_save_data);
  }
  character->RefreshVisual();
}

void BotControllerWidget::SetChoiceMetaDataWidgets(const std::vector<Ref<ChoiceMetaDataWidget>>& points) {
  choice_points = points;
  Log::Once("seam.bot-plan", "The bot's plan and run are not in the game yet: she waits at the start of her lane");
}

}  // namespace lumi
