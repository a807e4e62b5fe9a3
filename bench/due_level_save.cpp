// Writes a save into a data folder that makes a given level due, with the
// first level's lesson already given: for the window's frame-time script,
// which plays that level as a player would.
//   lumi_due_level_save DATA_DIR LEVEL_NUMBER
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "persistence/save_data_manager.h"
#include "platform/random.h"
#include "platform/storage.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) < 1) {
    fmt::print(stderr, "usage: lumi_due_level_save DATA_DIR LEVEL_NUMBER (1 is the first level)\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  lumi::Storage storage(argv[1]);
  lumi::RandomStream random(7);
  lumi::SaveDataManager manager(storage, random);
  manager.save_data.fake_current_level_index = std::atoi(argv[2]) - 1;
  manager.save_data.main_tutorial_given = true;
  return manager.saveGame() ? 0 : 1;
}
