/*
 * Takes a level from its start screen through the run to the Lumi's death. Creation sets the
 * custom colour and the rival's data; a routine started on the first frame waits one frame more,
 * then prepares the offers, buttons and character editor. StartGamePlay reports the start to the
 * publishing service, whose callback enters ActuallStartGamePlay; that shows the tutorial or sets
 * the runner, rival and panels going. Other code reaches the live object through the static
 * instance, and the save and scene registry are looked up afresh when needed, with checks for
 * either being absent.
 */
#include "flow/game_play_manager.h"

#include "ads/bonus_level_offer_ui_widget.h"
#include "ads/rv_offer_widget.h"
#include "bot/bot_controller_widget.h"
#include "character/character_editor_widget.h"
#include "character/standard_color_data.h"
#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/global_systems_manager.h"
#include "flow/level_continue_widget.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "flow/tutorial_guide_widget.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/lumi_requirements_widget.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdk/sdks.h"
#include "platform/spline/spline_path.h"
#include "platform/test_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(GamePlayManager)

GamePlayManager* GamePlayManager::instance = nullptr;

namespace {
// Registering and unregistering share this name, so the two cannot drift apart.
constexpr const char* kDeathHook = "death";

// Null when there is no save manager; each caller decides what the level does without a save.
SaveData* LiveSave() {
  return SaveDataManager::saveDataManager ? &SaveDataManager::saveDataManager->save_data : nullptr;
}

void SaveGame() {
  if (SaveDataManager::saveDataManager) SaveDataManager::saveDataManager->saveGame();
}

void Show(GameObject* object, bool show) {
  if (object) object->SetActive(show);
}

// For references to components: it switches the whole object the component sits on, not just the
// component. An empty reference is ignored, as in the overload above.
template <class T>
void Show(const Ref<T>& component, bool show) {
  if (component) component->gameObject().SetActive(show);
}
}  // namespace

void GamePlayManager::Operations(OperationTable<GamePlayManager>& ops) {
  ops.Add("StartGamePlay", &GamePlayManager::StartGamePlay);
  ops.Add("ActuallStartGamePlay", &GamePlayManager::ActuallStartGamePlay);
  ops.Add("DeathOccurred", &GamePlayManager::DeathOccurred);
  ops.Add("EditCharacterClicked", &GamePlayManager::EditCharacterClicked);
  ops.Add("PlayerEventSucceeded", &GamePlayManager::PlayerEventSucceeded);
  ops.Add("PlayerEventFailed", &GamePlayManager::PlayerEventFailed);
}

// ------------------------------------------------------------- opening --

void GamePlayManager::OnCreate() {
  // The newest manager takes over the pointer; OnDestroy relies on this to tell whether it is
  // still the current one.
  instance = this;

  AssetsManager* assets = AssetsManager::MyAssets;
  StandardColorData_SO* colors = assets ? assets->standardColorData_SO.get() : nullptr;
  if (colors) {
    // The colour table's "custom" is the player's own skin, wherever a gate
    // or the editor shows it this level.
    const SaveData* save = LiveSave();
    const bool saved = save && save->characterSaveData.initialized;
    // Without a finished character in the save, the custom colour falls back to skin_color_0 so
    // that no earlier colour lingers in the table.
    colors->SetCustomColor(saved ? save->characterSaveData.skin_standardColor : StandardColor::skin_color_0);
  } else {
    Log::Write("GamePlayManager: the scene registry has no colour table; the custom colour is left as it is");
  }
  // The rival starts from blank data, marked as initialized, with a body value of 0. OnFirstFrame
  // replaces the 0 only where body types are allowed and there are values to draw from.
  bot_character_save_data = CharacterSaveData{};
  bot_character_save_data.initialized = true;
  bot_character_save_data.fatness_value = 0;

  // Looks up the instance when it is called instead of capturing this one, so it reports an error
  // rather than touching a destroyed manager.
  world().Service<TestHooks>().Register(kDeathHook, [](const EventArg&, std::string& error) {
    if (!instance) {
      error = "no level is being played";
      return false;
    }
    instance->DeathOccurred();
    return true;
  });
}

void GamePlayManager::OnDestroy() {
  // If another manager has already taken over, the pointer and the hook belong to it and must be
  // left in place.
  if (instance != this) return;
  instance = nullptr;
  if (TestHooks* hooks = world().FindService<TestHooks>()) hooks->Unregister(kDeathHook);
}

// False when the catalogue or its data set is missing, so the editor button, the first-level
// editor and the rival's drawn body all stay off then.
bool GamePlayManager::BodyTypesAllowed() {
  const LevelManager* catalogue = LevelManager::instance;
  return catalogue && catalogue->levelIndexDataSet_SO && catalogue->levelIndexDataSet_SO->allow_body_type_selection();
}

void GamePlayManager::OnFirstFrame() {
  // The rival gets a body of her own where the player chooses hers; it is
  // drawn from a stream of its own, so her choices on the track stay hers.
  if (BodyTypesAllowed() && !bot_fatness_values.empty()) {
    RandomStream& stream = world().random().Get("bot_body");
    bot_character_save_data.fatness_value =
        bot_fatness_values[std::size_t(stream.Range(0, int(bot_fatness_values.size())))];
  }
  StartRoutine(SetUpStartScreenRoutine());
}

Routine GamePlayManager::SetUpStartScreenRoutine() {
  // A frame later, so every piece of the level, its instance included, has
  // woken.
  co_await NextFrame();
  AssetsManager* assets = AssetsManager::MyAssets;
  LevelManager* catalogue = LevelManager::instance;
  SaveData* save = LiveSave();
  Sdks& sdks = world().Service<Sdks>();

  if (assets && assets->buildRequirementsUI) {
    // Switched off and on, the panel sets itself up for this level.
    assets->buildRequirementsUI->SetActive(false);
    assets->buildRequirementsUI->SetActive(true);
  }
  sdks.publishing().ShowCrossPromotion();

  if (assets && assets->idle_arcade_open_button) {
    // With no catalogue or data set the button counts as controlled by the save, so it shows only
    // if the save has opened the arcade. It shows regardless when the data set says it is not
    // controlled.
    const bool controlled = !catalogue || !catalogue->levelIndexDataSet_SO ||
                            catalogue->levelIndexDataSet_SO->idle_arcade_accessible_controlled_by_save_data;
    Show(assets->idle_arcade_open_button, !controlled || (save && save->idle_arcade_accessible));
  }
  if (save && save->request_open_idle_arcade_room_on_start) {
    Log::Once("seam.home", "The home is not in the game yet: the request to open it at the start is kept");
  }

  SetUpDragonHelperOffer();

  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Asked only while this index has not been accepted, so restarting an accepted bonus level does
  // not bring the offer back. Without a save there is nowhere to note the answer, and no offer is
  // made.
  if (level && level->is_bonus_level && save && !save->HasAcceptedBonusLevel(save->fake_current_level_index)) {
    if (assets && assets->bonusLevelOfferUIWidget) {
      assets->bonusLevelOfferUIWidget->SetUp([self = Ref<GamePlayManager>(this)](bool accepted) {
        if (self) self->BonusLevelCheckCallback(accepted);
      });
    } else {
      Log::Write("GamePlayManager: a bonus level, but the scene has no bonus-level offer; it is played");
    }
  }

  const bool body_types = BodyTypesAllowed();
  if (assets) Show(assets->edit_character_button, body_types);
  // Level 1 alone opens the editor unasked, and only until a character has been saved; on other
  // levels that allow body types the player uses the button.
  if (body_types && save && !save->characterSaveData.initialized && LevelInstanceManager::GetLevelNumber() == 1) {
    // The first level: she is shaped before her first run.
    OpenCharacterEditor({});
  }

  Log::Once("seam.special_events", "Special events are not in the game yet: no event panel or item offer");

  if (GlobalSystemsManager* boot = GlobalSystemsManager::globalSystemsManager) {
    boot->EnsureSingleEventSystem(assets ? assets->default_event_system.get() : nullptr);
  }
}

void GamePlayManager::SetUpDragonHelperOffer() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (!assets) return;
  const LevelManager* catalogue = LevelManager::instance;
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // The entry is looked up by the catalogue's MY_FAKE_LEVEL_INDEX and may be null, in which case
  // only the level number and the modes below decide.
  const LevelIndexData* due = catalogue ? catalogue->GetLevelIndexData(catalogue->MY_FAKE_LEVEL_INDEX) : nullptr;
  // Levels 1 to 4 never get the offer; level 5 is the first that can.
  bool no_offer = (due && due->IsNoted(NotedWidget::mini_dragon)) || LevelInstanceManager::GetLevelNumber() < 5;
  if (level) {
    // What remains is a quillora level judged in the normal way. Without a level instance the
    // modes are not checked at all.
    no_offer = no_offer || level->gameMode == GameMode::key_item || level->gameMode == GameMode::dress_your_pet ||
               level->dress_up_mode == DressUpMode::freely_choose || level->dress_up_mode == DressUpMode::theme_based;
  }
  // Tested after the other rules, so the log line appears only where the offer would really have
  // been made.
  if (!no_offer && !assets->dragonHelperWidget_singleton) {
    // The player would watch a video for a helper that never comes.
    Log::Once("seam.dragon_helper", "The dragon helper is not in the game yet: it is not offered");
    no_offer = true;
  }
  if (no_offer) {
    // Both are hidden explicitly, so neither stays on the start screen if the scene has it
    // switched on.
    Show(assets->start_screen_main_RV_offer, false);
    Show(assets->dragonHelperWidget_singleton.get(), false);
    return;
  }
  if (assets->start_screen_main_RV_offer) {
    // The offer may be answered after this manager is gone, hence the checked reference.
    assets->start_screen_main_RV_offer->SetUp([self = Ref<GamePlayManager>(this)] {
      if (self) self->DragonHelperAccepted();
    });
  }
}

void GamePlayManager::DragonHelperAccepted() {
  Log::Once("seam.dragon_helper_accepted", "The dragon helper is not in the game yet: the accepted offer brings none");
}

void GamePlayManager::BonusLevelCheckCallback(bool accepted) {
  SaveData* save = LiveSave();
  if (!save) return;
  if (accepted) {
    // The accepted index itself is stored and saved, so the offer is not repeated when this level
    // opens again. The level on screen simply goes on.
    save->bonus_level_accepted = save->fake_current_level_index;
    SaveGame();
    return;
  }
  // Declined: the bonus entry is passed over and the next one opens.
  save->fake_current_level_index += 1;
  // Saved before the restart, because the reopened scene reads the save again; otherwise the same
  // bonus level would be offered once more.
  SaveGame();
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->gameManager) assets->gameManager->Restart();
}

// ---------------------------------------------------------------- the run --

void GamePlayManager::StartGamePlay() {
  // Stops a second tap from reporting the level start twice. It is set before the report goes out,
  // so it also covers the wait for the callback.
  if (start_requested_) {
    Log::Write("StartGamePlay: the run is already starting");
    return;
  }
  start_requested_ = true;
  if (start_control) start_control->SetActive(false);
  // The run begins from the publishing service's callback and not from here, so it waits for as
  // long as the service holds the callback back.
  world().Service<Sdks>().publishing().LevelStarted(LevelInstanceManager::GetLevelNumber(), "",
                                                    [self = Ref<GamePlayManager>(this)] {
                                                      if (self) self->ActuallStartGamePlay();
                                                    });
}

void GamePlayManager::ActuallStartGamePlay() {
  AssetsManager* assets = AssetsManager::MyAssets;
  LevelInstanceManager* level = LevelInstanceManager::instance;
  const SaveData* save = LiveSave();
  TutorialGuideWidget* tutorial = level ? level->tutorialGuideWidget.get() : nullptr;
  // The tutorial comes before the run and returns without setting run_started_. Once
  // main_tutorial_given is set, a second call to this method starts the run; it has to be this
  // method, since StartGamePlay refuses a second request.
  if (tutorial && save && !save->main_tutorial_given) {
    if (assets && assets->main_canvas) assets->main_canvas->SetEnabled(false);
    LumiRequirementsWidget* model = LumiRequirementsWidget::instance;
    // The tutorial gets the requirement model's camera, or null when the level has no such model.
    tutorial->Activate(model ? model->my_camera.get() : nullptr);
    return;
  }
  // Separate from start_requested_, since this method can also be called directly; a repeated call
  // must not set up the runner again in the middle of a run.
  if (run_started_) return;
  run_started_ = true;
  Log::Write("ActuallStartGamePlay");

  // She is placed and moving before the rival is started.
  StartRunner(level);

  if (level && level->multiplayer) StartBot();
  if (BuildRequirementsUI* panel = BuildRequirementsUI::instance) panel->GameStart();
  if (level && level->rotate_character_requirements_model) {
    if (LumiRequirementsWidget* model = LumiRequirementsWidget::instance) model->SetNormalRequirementRotation();
  }
  if (mini_dragon_added_to_ui_requirements) mini_dragon_added_to_ui_requirements->SetActive(false);
  // From here on the start screen is cleared away, so its buttons and offers cannot be used during
  // the run.
  for (const Ref<GameObject>& button : start_screen_buttons) Show(button.get(), false);
  if (assets) {
    Show(assets->edit_character_button, false);
    Show(assets->small_settings_button, false);
    Show(assets->start_screen_main_RV_offer, false);
    Show(assets->start_screen_specialEventProgressPanelWidget_with_button.get(), false);
  }
  world().Service<Sdks>().publishing().HideCrossPromotion();
}

void GamePlayManager::PlayerEventComplete(const std::string& event_id, bool success) {
  // Only passes the event's id and result on to whoever is subscribed; nothing about the run
  // changes here.
  playerEventCallback.Invoke(event_id, success);
}

void GamePlayManager::DeathOccurred() {
  Log::Write("DeathOccurred");
  // She goes into death mode before the offer appears. When there is an offer, the movement
  // controls are not touched here.
  KillLumi();
  if (LevelContinueWidget* offer = LevelContinueWidget::Find()) {
    offer->SetUp();
    return;
  }
  // Without the offer she stands where she fell until the level restarts.
  if (LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance) {
    runner->DisableCharacterMovementControls();
  }
}

void GamePlayManager::StartRunner(LevelInstanceManager* /*level*/) {
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  if (!runner) {
    Log::Write("GamePlayManager: the level has no Lumi to run");
    return;
  }
  // Set up before the path is read and before she is moved: placing and starting her both work on
  // a runner that is ready.
  runner->SetUp();
  SplinePath* path = runner->current_path.get();
  // A missing or unusable path is no error: she runs by automatic movement instead, from where she
  // stands.
  if (!path || !path->IsUsable()) {
    runner->StartAutoMovement();
    return;
  }
  // The path's start, at 0.0, gives both position and rotation, so she is put there facing along
  // it before the spline movement begins.
  const SplineSample start = path->Evaluate(0.0);
  runner->SetPositionManually(start.position, start.rotation);
  runner->StartSplineMovement();
}

void GamePlayManager::StartBot() {
  BotControllerWidget* bot = BotControllerWidget::instance;
  // A rival that is switched off, or under a parent that is, counts as absent: it is logged and
  // the level runs without her.
  if (!bot || !bot->gameObject().active_in_hierarchy()) {
    Log::Write("GamePlayManager: the level has an opponent but no rival to run");
    return;
  }
  bot->StartSplineMovement();
}

void GamePlayManager::KillLumi() {
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  // The character is reached through the runner, so a level without a runner has nobody to kill
  // and only logs it.
  CharacterStructureWidget* character = runner ? runner->characterStructureWidget.get() : nullptr;
  if (!character) {
    Log::Write("GamePlayManager: the level has no Lumi to die");
    return;
  }
  character->ActivateDeathMode(true);
}

// Passes an empty callback, as the first-level opening does: neither has anything to do
// afterwards.
void GamePlayManager::EditCharacterClicked() { OpenCharacterEditor({}); }

void GamePlayManager::OpenCharacterEditor(std::function<void()> callback) {
  AssetsManager* assets = AssetsManager::MyAssets;
  GameObject* holder = assets ? assets->characterEditorWidget.get() : nullptr;
  CharacterEditorWidget* editor = holder ? holder->GetComponent<CharacterEditorWidget>() : nullptr;
  if (!editor) {
    // The callback is dropped without being called here, so callers must not count on it to move
    // the level forward.
    Log::Write("GamePlayManager: the scene has no character editor to open");
    return;
  }
  editor->SetUp(std::move(callback));
}

}  // namespace lumi
