// The level catalogue of an open level container scene: it picks the level
// data set by the A/B group, works out which entry is due from the player's
// count of passed levels, and adds that level's instance scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/body_parts_database.h"
#include "character/character_structure_build_data.h"
#include "flow/level_index_data.h"
#include "platform/component.h"
#include "platform/data_asset.h"

namespace lumi {

// On creation: the save's `fake_current_level_index` is noted, the data set
// chosen (A/B group -1, 0 and any unknown group → `normal`, 1 →
// `got_character_changes`; the last option of that id wins, none keeps the
// authored default), the due entry is that counter modulo the list length
// (never negative, so a damaged counter still names an entry), every entry
// learns its position, and the scene "Quillora/_Scenes/LEVEL_INSTANCES/" +
// its `level_name` is added to the container.
//   "levelIndexDataSet_SO": "levels/character_changes",   the authored default
//   "levelIndexDataSet_SO_OPTIONS": ["levels/character_changes", ...],
//   "BASELINE_BODY_PARTS_DATBASE": "body_parts_database",  every level copies it
//   "BUILD_DATA_BODY_PARTS_DATABASE_MUST_INCLUDE": ["builds/lumi_default"]
//       builds whose parts every level's own catalogue keeps (lumi bake)
class LevelManager : public Component {
  LUMI_COMPONENT(LevelManager)
 public:
  // The catalogue of the open container scene.
  static LevelManager* instance;

  Asset<LevelIndexDataSet_SO> levelIndexDataSet_SO;
  std::vector<Asset<LevelIndexDataSet_SO>> levelIndexDataSet_SO_OPTIONS;
  Asset<BodyPartsDatabase_SO> BASELINE_BODY_PARTS_DATBASE;
  std::vector<Asset<CharacterStructureBuildData_SO>> BUILD_DATA_BODY_PARTS_DATABASE_MUST_INCLUDE;

  template <class V>
  void Fields(V& v) {
    v("levelIndexDataSet_SO", levelIndexDataSet_SO, kFieldRequired);
    v("levelIndexDataSet_SO_OPTIONS", levelIndexDataSet_SO_OPTIONS);
    v("BASELINE_BODY_PARTS_DATBASE", BASELINE_BODY_PARTS_DATBASE);
    v("BUILD_DATA_BODY_PARTS_DATABASE_MUST_INCLUDE", BUILD_DATA_BODY_PARTS_DATABASE_MUST_INCLUDE);
  }

  // The save's passed-levels counter when this container opened; the level
  // number the player sees is one more.
  int MY_FAKE_LEVEL_INDEX = 0;
  // Where in the active list the level being played is.
  int CALC_LEVEL_INDEX = 0;

  // The active list (the active data set's); empty without a data set.
  const std::vector<LevelIndexData>& levelIndexDatas() const;

  // Chooses the data set from the run's A/B group.
  void DetermineDataSet();
  // Makes the last option with this id active; none keeps the one active.
  void ActivateDataSet(LevelIndexDataSetID requested_id);
  // The entry at `index` modulo the list length (negative indices wrap from
  // the end); null only when the list is empty.
  const LevelIndexData* GetLevelIndexData(int index) const;
  // The position of the first entry whose `level_name` is exactly this
  // text, or -1.
  int GetLevelIndex(const std::string& level_name) const;
  // How many times the list has been played through: the save's counter over
  // the list length (0 with an empty list).
  float GetPlayThroughCount() const;
  // Whether boyfriend content may show: always, unless the data set lets the
  // player choose a goal and the save's goal is not the boyfriend.
  bool CanShowBoyfriendStuff() const;

  // `value` modulo `length` in 0..length-1; 0 when `length` is not above 0.
  static int NonNegativeModulo(int value, int length);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void LoadDueLevel();
};

}  // namespace lumi
