// The start of a level's run: it prepares the start screen (offers, the
// bonus-level question, the home button), starts the run when the player
// asks and the publishing SDK has heard of it, and reacts to the Lumi's death.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "persistence/save_data.h"
#include "platform/callback.h"
#include "platform/component.h"

namespace lumi {

class LevelInstanceManager;

// In every level container scene. On creation it becomes `instance`, gives
// the colour table's custom colour the player's saved skin colour and
// prepares the opponent's record; a frame after its first activation it sets
// the start screen up. `StartGamePlay` is the start control's call; scripts
// reach `DeathOccurred` through the test hook "death".
//   "start_control": "main_canvas/start_button"   the control that calls
//       StartGamePlay; it goes once pressed, so the run's touches reach the
//       Lumi and the level is not started twice
//   "start_screen_buttons": ["main_canvas/store_button"]   buttons of the
//       start screen that go when the run starts (a steering finger would
//       land on them); the edit button goes too
//   "bot_fatness_values": [0, 0.25, 0.5, 0.75, 1]   the rival's body shape,
//       one drawn per level where body types may be chosen (else 0)
// Where the level's data set lets the player shape her Lumi, the edit
// button shows on the start screen and the character editor opens by
// itself on the first level until her record has been completed.
class GamePlayManager : public Component {
  LUMI_COMPONENT(GamePlayManager)
 public:
  static GamePlayManager* instance;

  Ref<GameObject> start_control;
  std::vector<Ref<GameObject>> start_screen_buttons;
  std::vector<float> bot_fatness_values{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

  template <class V>
  void Fields(V& v) {
    v("start_control", start_control);
    v("start_screen_buttons", start_screen_buttons);
    v("bot_fatness_values", bot_fatness_values);
  }
  static void Operations(OperationTable<GamePlayManager>& ops);

  // The dragon helper's copy shown in the requirements view, if one was added.
  Ref<GameObject> mini_dragon_added_to_ui_requirements;
  // The opponent bot's appearance record for this level.
  CharacterSaveData bot_character_save_data;
  // Hears that a player event of the level finished ("makeup_done", true).
  PlayerEventCallback playerEventCallback;

  // The player's start: the SDK is told the level started, and once it has
  // answered the run begins. Only the first call counts.
  void StartGamePlay();
  // Begins the run: the first-level tutorial first when it has not been
  // given, else the Lumi is placed at the path's start and set off.
  void ActuallStartGamePlay();
  // The bonus-level offer's answer: accepted is noted and the level goes on;
  // declined skips the level (the next container opens on the next entry).
  void BonusLevelCheckCallback(bool accepted);
  // Adds a listener of the level's player events; the id removes it again.
  int RegisterForPlayerEventCompleteUpdates(PlayerEventCallback::Function callback) {
    return playerEventCallback.Add(std::move(callback));
  }
  void UnregisterFromPlayerEventCompleteUpdates(int id) { playerEventCallback.Remove(id); }
  // Tells every listener a player event finished.
  void PlayerEventComplete(const std::string& event_id, bool success);
  // The Lumi died: her character turns to death mode and the continue
  // offer opens.
  void DeathOccurred();
  // The edit button: the character editor opens, with nothing to do when it
  // closes.
  void EditCharacterClicked();

  bool run_started() const { return run_started_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Routine SetUpStartScreenRoutine();
  void SetUpDragonHelperOffer();
  // Places the Lumi at the start of the level's path and sets her off on it
  // (or on free movement when the level has no path).
  void StartRunner(LevelInstanceManager* level);
  // Sets the rival off along her lane.
  void StartBot();
  // The level's data set lets the player choose her body.
  static bool BodyTypesAllowed();
  void OpenCharacterEditor(std::function<void()> callback);
  // The Lumi's character into death mode.
  void KillLumi();
  void DragonHelperAccepted();
  // Event lists pass one argument: "event_id" succeeded.
  void PlayerEventSucceeded(const std::string& event_id) { PlayerEventComplete(event_id, true); }
  void PlayerEventFailed(const std::string& event_id) { PlayerEventComplete(event_id, false); }

  bool start_requested_ = false;
  bool run_started_ = false;
};

}  // namespace lumi
