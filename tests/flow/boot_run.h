// A boot of the game inside the test process: a world over the shipped
// content (or a copy with extra scenes), its local SDKs set as a test asks,
// the boot scene opened, and every log line kept with its frame and clock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persistence/save_cipher.h"
#include "persistence/save_data.h"
#include "persistence/save_data_manager.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdk/sdks.h"
#include "platform/storage.h"
#include "support/test_support.h"

namespace lumi::test {

// The shipped content copied into a folder of its own, so a test can add the
// level scenes it needs beside the real boot scene.
class ShippedContentCopy {
 public:
  ShippedContentCopy() {
    std::filesystem::copy(LUMI_CONTENT_DIR, dir_.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  const std::string& root() const { return dir_.path(); }
  void Scene(const std::string& name, const std::string& json) const { dir_.Write("scenes/" + name + ".json", json); }
  void RemoveScene(const std::string& name) const { std::filesystem::remove(dir_.File("scenes/" + name + ".json")); }
  // A level container scene like the shipped ones.
  void LevelScene(int index) const {
    Scene("level_" + std::to_string(index), R"({"objects": [{"template": "levels/level_container"}]})");
  }
  // Exactly the container scenes "level_0" … "level_{count-1}": shipped
  // ones beyond them go, missing ones are added.
  void KeepLevelScenes(int count) const {
    for (int i = 0; i < 100; ++i) {
      const bool there = std::filesystem::exists(dir_.File("scenes/level_" + std::to_string(i) + ".json"));
      if (i < count && !there) LevelScene(i);
      if (i >= count && there) RemoveScene("level_" + std::to_string(i));
    }
  }
  std::string ShippedScene(const std::string& name) const { return dir_.Read("scenes/" + name + ".json"); }

 private:
  TempDir dir_;
};

struct LoggedLine {
  std::int64_t frame = 0;
  double clock = 0;
  std::string text;
};

// Writes a save file into `data_dir` as the game would, after `change`. The
// player it describes has shaped her Lumi already (her character record is
// complete), so the first level does not open the character editor over the
// start screen; `change` may say otherwise.
inline void SeedSave(const std::string& data_dir, const std::function<void(SaveData&)>& change) {
  Storage storage(data_dir);
  RandomStream random(7);
  SaveDataManager* live = SaveDataManager::saveDataManager;
  {
    SaveDataManager manager(storage, random);
    manager.loadGame();
    manager.save_data.characterSaveData.initialized = true;
    if (change) change(manager.save_data);
    manager.saveGame();
  }
  SaveDataManager::saveDataManager = live;
}

// The record in the save file of `data_dir`, or none when there is none.
inline std::optional<SaveData> ReadSave(const std::string& data_dir) {
  Storage storage(data_dir);
  std::string bytes, text, error;
  if (!storage.ops().ReadAll(storage.PathOf(SaveDataManager::SAVE_GAME_DATA_FILE_NAME), bytes, error)) return {};
  if (!SaveFileCipher::Decipher(bytes, text, error)) return {};
  SaveData record;
  std::vector<FieldError> errors;
  if (!ReadRecordFromText(text, record, FieldReader::Mode::lenient, "save", errors)) return {};
  return record;
}

class BootRun {
 public:
  explicit BootRun(const std::string& content_dir = {}) : w(content_dir) {
    // The world's clock stays readable while the world takes its objects
    // down (their last lines are kept too).
    World* world = w.world.get();
    observer_ = Log::AddObserver([this, world](std::string_view line) {
      lines.push_back({world->time().FrameCount(), world->time().GameClock(), std::string(line)});
    });
  }
  ~BootRun() {
    w.world.reset();
    Log::RemoveObserver(observer_);
  }
  BootRun(const BootRun&) = delete;
  BootRun& operator=(const BootRun&) = delete;

  LocalSdks& sdk() { return w->Service<Sdks>().local(); }
  void Configure(const std::function<void(LocalSdkSettings&)>& change) {
    LocalSdkSettings s;
    change(s);
    sdk().Configure(s);
  }
  // Opens a scene as the game's first one.
  bool Start(const std::string& scene = "_index") { return w->LoadSceneNow(scene, LoadSceneMode::replace); }
  void Frames(int n) { w.Frames(n); }
  // Steps frames until a line containing `text` is logged; false after
  // `max_frames`.
  bool RunUntilLogged(const std::string& text, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (Find(text)) return true;
      w.Frames(1);
    }
    return Find(text) != nullptr;
  }
  // The first line (from `from`) containing `text`, or null.
  const LoggedLine* Find(const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (lines[i].text.find(text) != std::string::npos) return &lines[i];
    }
    return nullptr;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.text == text ? 1 : 0;
    return n;
  }
  int CountStartingWith(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines) n += l.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    }
    return out;
  }

  TestWorld w;
  std::vector<LoggedLine> lines;

 private:
  int observer_ = 0;
};

}  // namespace lumi::test
