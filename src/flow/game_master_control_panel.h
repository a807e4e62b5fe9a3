// The testers' control panel, hidden in the level interface: it shows the
// A/B group and the level data set, jumps to any level number, sets the
// coins, changes or fetches the A/B group and wipes the save.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"

namespace lumi {

// On the panel's own object, which starts hidden. A hidden control calls
// `RegisterClick`: the tenth tap opens the panel, and once it has been
// opened on a device (saved) every tap does. Its inputs end their edits with
// `LevelIndexTextChanged` and `MoneyTextChanged`; its buttons call
// `SetABTest` (argument: the group), `RequestFreshTestData`, `CloseSystem`
// (saves and restarts the level) and `CleanData` (a fresh save).
//   "info_dump_text": "info",               rich text, "<br>" between lines
//   "level_index_text_input": "level_input",
//   "money_text_input": "money_input"
class GameMasterControlPanel : public Component {
  LUMI_COMPONENT(GameMasterControlPanel)
 public:
  static constexpr int kTapsToUnlock = 10;
  static constexpr int kMinLevelNumber = 1;
  static constexpr int kMaxLevelNumber = 1000;

  Ref<Label> info_dump_text;
  Ref<TextInput> level_index_text_input;
  Ref<TextInput> money_text_input;

  template <class V>
  void Fields(V& v) {
    v("info_dump_text", info_dump_text);
    v("level_index_text_input", level_index_text_input);
    v("money_text_input", money_text_input);
  }
  static void Operations(OperationTable<GameMasterControlPanel>& ops);

  void RegisterClick();
  void SetUp();
  void SetABTest(int test);
  void LevelIndexTextChanged();
  void MoneyTextChanged();
  void RequestFreshTestData();
  void CloseSystem();
  void CleanData();

  int track() const { return track_; }

  // A whole number as the player typed it (spaces around it and a sign
  // allowed); false for anything else, or a number no int holds.
  static bool ParseWholeNumber(std::string_view text, int& out);

 private:
  void Append(const std::string& line);
  int track_ = 0;
};

// The settings menu of the level interface: for now the privacy policy.
// On the menu's own object, which starts hidden.
class SettingsMenuWidget : public Component {
  LUMI_COMPONENT(SettingsMenuWidget)
 public:
  static void Operations(OperationTable<SettingsMenuWidget>& ops);
  void SetUp();
  void OpenPrivacyPolicy();
  void CloseSystem();
};

}  // namespace lumi
