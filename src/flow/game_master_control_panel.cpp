/*
 * Lets testers inspect and change the live save and the A/B group, and opens and closes the
 * settings menu. Taps on a control lead to SetUp, which fills the panel from the boot object, the
 * level catalogue and the save. Edits to the level and coins change the save in memory, and
 * closing the panel writes it and restarts the level so that they take effect. The text dump works
 * as a running log that each action adds to.
 */
#include "flow/game_master_control_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/global_systems_manager.h"
#include "flow/level_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(GameMasterControlPanel)
LUMI_REGISTER_COMPONENT(SettingsMenuWidget)

namespace {
// Points into the manager's own data, so writes through it change the live save at once but reach
// storage only with saveGame. Null when there is no save manager, which callers must check.
SaveData* LiveSave() {
  return SaveDataManager::saveDataManager ? &SaveDataManager::saveDataManager->save_data : nullptr;
}
}  // namespace

void GameMasterControlPanel::Operations(OperationTable<GameMasterControlPanel>& ops) {
  ops.Add("RegisterClick", &GameMasterControlPanel::RegisterClick);
  ops.Add("SetUp", &GameMasterControlPanel::SetUp);
  ops.Add("SetABTest", &GameMasterControlPanel::SetABTest);
  ops.Add("LevelIndexTextChanged", &GameMasterControlPanel::LevelIndexTextChanged);
  ops.Add("MoneyTextChanged", &GameMasterControlPanel::MoneyTextChanged);
  ops.Add("RequestFreshTestData", &GameMasterControlPanel::RequestFreshTestData);
  ops.Add("CloseSystem", &GameMasterControlPanel::CloseSystem);
  ops.Add("CleanData", &GameMasterControlPanel::CleanData);
}

// Leaves out untouched on failure, so callers can keep a default there.
bool GameMasterControlPanel::ParseWholeNumber(std::string_view text, int& out) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so a leading plus is dropped by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the "a" and is refused. A number too large for
  // an int comes back as an error and is refused too.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

void GameMasterControlPanel::Append(const std::string& line) {
  // The label's own text is the log, so each line is added to what it already shows.
  if (info_dump_text) info_dump_text->SetText(info_dump_text->text + line);
}

void GameMasterControlPanel::RegisterClick() {
  const SaveData* save = LiveSave();
  // The saved flag skips the counting, so a single tap is enough after the first unlock.
  if (save && save->developer_master_control_system_set_active) {
    SetUp();
    return;
  }
  // The count lives in memory only and is not reset here: taps one to nine do nothing visible, and
  // the tenth and later ones open the panel.
  ++track_;
  if (track_ >= kTapsToUnlock) SetUp();
}

void GameMasterControlPanel::SetUp() {
  // Each opening starts the log afresh; the lines of the last visit are dropped.
  if (info_dump_text) info_dump_text->SetText("");
  const GlobalSystemsManager* boot = GlobalSystemsManager::globalSystemsManager;
  Append(fmt::format("ABTestID:{}<br>", boot ? boot->ABTestID : -1));
  const LevelManager* catalogue = LevelManager::instance;
  const std::string data_set = catalogue && catalogue->levelIndexDataSet_SO
                                   ? EnumText(catalogue->levelIndexDataSet_SO->levelIndexDataSetID)
                                   : std::string("none");
  Append(fmt::format("LevelManager Active:{}<br>", data_set));
  SaveData* save = LiveSave();
  if (save && level_index_text_input) {
    // The save counts levels from 0 and the testers from 1, so index 4 is shown as 5.
    // LevelIndexTextChanged takes the 1 off again.
    level_index_text_input->SetTextWithoutNotify(std::to_string(save->fake_current_level_index + 1));
  }
  if (save && money_text_input) money_text_input->SetTextWithoutNotify(std::to_string(save->coin_count));
  gameObject().SetActive(true);
  // Written straight away the first time, so the unlock holds even if the panel is never closed
  // properly.
  if (save && !save->developer_master_control_system_set_active) {
    save->developer_master_control_system_set_active = true;
    SaveDataManager::saveDataManager->saveGame();
  }
}

void GameMasterControlPanel::SetABTest(int test) {
  // Changes the group held by the boot object only; nothing is written to the save here.
  if (GlobalSystemsManager* boot = GlobalSystemsManager::globalSystemsManager) boot->ABTestID = test;
  Append(fmt::format("ABTestID UPDATED:{}<br>", test));
  Append("PLEASE RESTART GAME<br>");
}

void GameMasterControlPanel::LevelIndexTextChanged() {
  SaveData* save = LiveSave();
  // An empty box is left alone, so clearing it does not jump to level 1.
  if (!save || !level_index_text_input || level_index_text_input->text.empty()) return;
  int level_number = kMinLevelNumber;
  if (!ParseWholeNumber(level_index_text_input->text, level_number)) level_number = kMinLevelNumber;
  // Text that is no number becomes 1, and the rest is brought into range: "0" gives level 1 (index
  // 0) and "2000" gives level 1000 (index 999). The corrected number is written back to the box
  // below.
  level_number = std::clamp(level_number, kMinLevelNumber, kMaxLevelNumber);
  Append(fmt::format("LevelText changed:from {} to {}<br>", save->fake_current_level_index + 1, level_number));
  // Kept in memory; the panel's close saves it.
  save->fake_current_level_index = level_number - 1;
  level_index_text_input->SetTextWithoutNotify(std::to_string(level_number));
}

void GameMasterControlPanel::MoneyTextChanged() {
  SaveData* save = LiveSave();
  if (!save || !money_text_input || money_text_input->text.empty()) return;
  int coins = 0;
  // Unreadable text counts as 0, and so does a number too large for an int: it fails to parse and
  // never reaches the upper limit below.
  if (!ParseWholeNumber(money_text_input->text, coins)) coins = 0;
  // A negative balance would block every purchase for good, and a count
  // beyond the save's range would not be read back.
  coins = std::clamp(coins, 0, save_limits::kMaxCount);
  save->coin_count = coins;
  money_text_input->SetTextWithoutNotify(std::to_string(coins));
}

void GameMasterControlPanel::RequestFreshTestData() {
  GlobalSystemsManager* boot = GlobalSystemsManager::globalSystemsManager;
  // The -1 passed as the default is also the number SetUp prints when there is no boot object.
  const int group = world().Service<Sdks>().publishing().RemoteConfigInt(GlobalSystemsManager::kActiveABTestID, -1);
  if (boot) boot->ABTestID = group;
  Append(fmt::format("GOT => ABTestID:{}<br>", group));
}

void GameMasterControlPanel::CloseSystem() {
  gameObject().SetActive(false);
  // Must come before the restart: the reopened scene loads the save again, and edits held only in
  // memory would be lost.
  if (SaveDataManager* save = SaveDataManager::saveDataManager) save->saveGame();
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->gameManager) {
    assets->gameManager->Restart();
  } else {
    Log::Write("GameMasterControlPanel: no game manager to restart the level");
  }
}

void GameMasterControlPanel::CleanData() {
  if (SaveDataManager* save = SaveDataManager::saveDataManager) {
    // Assigned in place, so the manager itself stays and the close below works on the fresh data.
    save->save_data = SaveData();
    save->saveGame();
  }
  CloseSystem();
}

// -------------------------------------------------------- settings menu --

void SettingsMenuWidget::Operations(OperationTable<SettingsMenuWidget>& ops) {
  ops.Add("SetUp", &SettingsMenuWidget::SetUp);
  ops.Add("OpenPrivacyPolicy", &SettingsMenuWidget::OpenPrivacyPolicy);
  ops.Add("CloseSystem", &SettingsMenuWidget::CloseSystem);
}

void SettingsMenuWidget::SetUp() { gameObject().SetActive(true); }

void SettingsMenuWidget::OpenPrivacyPolicy() { world().Service<Sdks>().publishing().OpenPrivacyPolicy(); }

// Unlike the testers' panel, closing this menu neither saves nor restarts the level.
void SettingsMenuWidget::CloseSystem() { gameObject().SetActive(false); }

}  // namespace lumi
