// A data folder for one benchmark run whose save makes a given level due,
// with the first level's lesson already given; removed when it goes. Its
// worlds read the shipped content on a 1080 x 1920 screen.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/save_data_manager.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace lumi {

struct LevelSaveFolder {
  LevelSaveFolder(const std::string& name, int due_level_index) {
    root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Storage storage(root.string());
    RandomStream random(7);
    // The manager made here would become the live one; the run's own world
    // makes its own.
    SaveDataManager* live = SaveDataManager::saveDataManager;
    {
      SaveDataManager manager(storage, random);
      manager.save_data.fake_current_level_index = due_level_index;
      manager.save_data.main_tutorial_given = true;
      manager.saveGame();
    }
    SaveDataManager::saveDataManager = live;
  }
  ~LevelSaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  LevelSaveFolder(const LevelSaveFolder&) = delete;

  std::unique_ptr<World> MakeWorld() const {
    WorldOptions wo;
    wo.content_dir = LUMI_CONTENT_DIR;
    wo.data_dir = root.string();
    auto world = std::make_unique<World>(wo);
    world->input().SetScreenSize(1080, 1920);
    return world;
  }
  LevelSaveFolder& operator=(const LevelSaveFolder&) = delete;

  std::filesystem::path root;
};

}  // namespace lumi
