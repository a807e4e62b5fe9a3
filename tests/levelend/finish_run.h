// A shipped level played from the boot up to its run, for the tests of how
// levels end: the save seeded with the levels passed, the start screen
// pressed, and helpers to reach the hand-over to the rewards or failure
// screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "flow/boot_run.h"
#include "flow/level_fail_manager.h"
#include "levelend/level_complete_manager.h"
#include "persistence/save_data.h"
#include "platform/content.h"
#include "platform/ui/ui_service.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

// The level with this many levels passed, its run started (no tutorial).
struct FinishRun {
  explicit FinishRun(int passed_levels, const std::function<void(SaveData&)>& more = {}) {
    run.Configure([](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      s.level_report_seconds = 0;
    });
    test::SeedSave(run.w.data.path(), [&](SaveData& s) {
      s.fake_current_level_index = passed_levels;
      s.main_tutorial_given = true;
      if (more) more(s);
    });
    EXPECT_TRUE(run.Start());
    EXPECT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager"));
    run.Frames(30);
    std::string error;
    EXPECT_TRUE(run.w->Service<UiService>().Press("start_button", error)) << error;
    EXPECT_TRUE(run.RunUntilLogged("ActuallStartGamePlay"));
    run.Frames(2);
  }
  CharacterStructureWidget* Lumi() const {
    return LumiCharacterControllerWidget::instance->characterStructureWidget.get();
  }
  CharacterStructureWidget* Rival() const {
    return BotControllerWidget::instance ? BotControllerWidget::instance->characterStructureWidget.get() : nullptr;
  }
  void Dress(CharacterStructureWidget* character, const std::string& build) {
    character->DressUp(*run.w->content().GetAsset<CharacterStructureBuildData_SO>("builds/" + build), false, false);
    run.Frames(20);  // size changes settle
  }
  // Until the rewards or failure screen has its result.
  bool RunUntilHandedOver(int max_frames = 60 * 30) {
    for (int i = 0; i < max_frames; ++i) {
      const LevelCompleteManager* rewards = LevelCompleteManager::Find();
      const LevelFailManager* failure = LevelFailManager::Find();
      if ((rewards && rewards->received_percentage() >= 0) || (failure && failure->times_opened() > 0)) return true;
      run.Frames(1);
    }
    return false;
  }
  float Received() const { return LevelCompleteManager::Find()->received_percentage(); }
  int Failed() const { return LevelFailManager::Find()->times_opened(); }

  test::BootRun run;
};

}  // namespace lumi
