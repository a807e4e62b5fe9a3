/*
 * Opens the player's due level when the container scene is created: it notes the save's counter,
 * settles on a data set, reduces the counter to a position in that set's list and adds the
 * matching level scene. The order matters, since the position depends on the length of the list
 * finally chosen. Later lookups read the same active list through levelIndexDatas(). When no level
 * can be loaded, the failure is logged and the loading screen is asked to lift.
 */
#include "flow/level_manager.h"

#include "flow/global_systems_manager.h"
#include "flow/loading_screen_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelManager)

LevelManager* LevelManager::instance = nullptr;

namespace {
const std::vector<LevelIndexData>& NoLevels() {
  static const std::vector<LevelIndexData> empty;
  return empty;
}

const SaveData* LiveSave() {
  return SaveDataManager::saveDataManager ? &SaveDataManager::saveDataManager->save_data : nullptr;
}

std::string SetLabel(const LevelIndexDataSet_SO& set) {
  return set.data_set_name.empty() ? set.asset_name() : set.data_set_name;
}

// Nobody would ever lift the loading screen the boot or a restart left
// covering: the player at least sees the container's own screen.
void UncoverAfterFailure() {
  LoadingScreenManager* screen = LoadingScreenManager::loading_screen_manager;
  if (screen && screen->loading_screen_is_covering_screen()) screen->closeLoadingScreen({});
}
}  // namespace

// In C++ the remainder takes the sign of `value`, so a negative one is shifted up by `length`:
// with length 5, 7 gives 2, while -1 leaves remainder -1, which becomes 4.
int LevelManager::NonNegativeModulo(int value, int length) {
  if (length <= 0) return 0;
  const int r = value % length;
  return r < 0 ? r + length : r;
}

const std::vector<LevelIndexData>& LevelManager::levelIndexDatas() const {
  return levelIndexDataSet_SO ? levelIndexDataSet_SO->levelIndexDatas : NoLevels();
}

void LevelManager::OnCreate() {
  instance = this;
  const SaveData* save = LiveSave();
  if (!save) Log::Write("LevelManager: no save is loaded; the first level is played");
  MY_FAKE_LEVEL_INDEX = save ? save->fake_current_level_index : 0;

  // Kept before DetermineDataSet() can overwrite the field, since the fallback below needs a way
  // back to the authored set.
  const Asset<LevelIndexDataSet_SO> authored_default = levelIndexDataSet_SO;
  DetermineDataSet();
  if (levelIndexDatas().empty() && authored_default && levelIndexDataSet_SO.get() != authored_default.get()) {
    // An option without levels would leave the player nowhere: the set
    // this container was authored with is played instead.
    Log::Info("The level data set \"{}\" has no levels; the authored default set \"{}\" is played instead",
              SetLabel(*levelIndexDataSet_SO), SetLabel(*authored_default));
    levelIndexDataSet_SO = authored_default;
  }

  // Computed after the fallback, because the length must be that of the list really played:
  // counter 12 in a list of 10 gives position 2.
  CALC_LEVEL_INDEX = NonNegativeModulo(MY_FAKE_LEVEL_INDEX, int(levelIndexDatas().size()));
  if (levelIndexDataSet_SO) {
    std::vector<LevelIndexData>& entries = levelIndexDataSet_SO->levelIndexDatas;
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].index = int(i);
  }
  LoadDueLevel();
}

// The check keeps a newer container's pointer intact if this one is destroyed after that one was
// created.
void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::DetermineDataSet() {
  const GlobalSystemsManager* boot = GlobalSystemsManager::globalSystemsManager;
  const int group = boot ? boot->ABTestID : -1;
  ActivateDataSet(group == 1 ? LevelIndexDataSetID::got_character_changes : LevelIndexDataSetID::normal);
}

void LevelManager::ActivateDataSet(LevelIndexDataSetID requested_id) {
  for (const Asset<LevelIndexDataSet_SO>& option : levelIndexDataSet_SO_OPTIONS) {
    if (option && option->levelIndexDataSetID == requested_id) levelIndexDataSet_SO = option;
  }
}

void LevelManager::LoadDueLevel() {
  const Scene* scene = gameObject().scene();
  const std::string container = scene ? scene->name() : std::string();
  const LevelIndexData* due = GetLevelIndexData(MY_FAKE_LEVEL_INDEX);
  if (!due) {
    Log::Error("Error: level container scene \"{}\": the level data set {} has no levels; no level is played",
               container, levelIndexDataSet_SO ? "\"" + SetLabel(*levelIndexDataSet_SO) + "\"" : "(none)");
    UncoverAfterFailure();
    return;
  }
  const std::string level_scene = LevelInstanceSceneName(due->level_name);
  // A non-null entry implies an active data set, because the list used without a set is empty, so
  // the set can be dereferenced here.
  Log::Info("Level container scene \"{}\" opened: entry {} \"{}\" of \"{}\"", container, CALC_LEVEL_INDEX,
            due->level_name, SetLabel(*levelIndexDataSet_SO));
  if (due->level_name.empty() || !world().IsSceneRegistered(level_scene)) {
    Log::Error("Error: there is no level instance scene \"{}\"; no level is played", level_scene);
    UncoverAfterFailure();
    return;
  }
  world().LoadScene(level_scene, LoadSceneMode::add);
}

// The pointer refers into the active list itself, so do not keep it across a change of data set or
// of the list.
const LevelIndexData* LevelManager::GetLevelIndexData(int index) const {
  const std::vector<LevelIndexData>& list = levelIndexDatas();
  if (list.empty()) return nullptr;
  return &list[std::size_t(NonNegativeModulo(index, int(list.size())))];
}

int LevelManager::GetLevelIndex(const std::string& level_name) const {
  const std::vector<LevelIndexData>& list = levelIndexDatas();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].level_name == level_name) return int(i);
  }
  return -1;
}

// Reads the live save, not the count noted at creation, so the result moves on with the save's
// counter. Dividing as double keeps the fraction: 25 passed levels over 10 entries give 2.5.
float LevelManager::GetPlayThroughCount() const {
  const std::size_t length = levelIndexDatas().size();
  if (length == 0) return 0.0f;
  const SaveData* save = LiveSave();
  const int passed = save ? save->fake_current_level_index : MY_FAKE_LEVEL_INDEX;
  return float(double(passed) / double(length));
}

// The save matters only when the active set allows the choice; with no set or no save the answer
// is true.
bool LevelManager::CanShowBoyfriendStuff() const {
  if (!levelIndexDataSet_SO || !levelIndexDataSet_SO->allow_player_select_game_goal_censored) return true;
  // A fresh record's goal is the boyfriend.
  const SaveData* save = LiveSave();
  return !save || save->player_selected_game_goal_censored == SaveData::PlayerSelectedGameGoal::boyfriend;
}

}  // namespace lumi
