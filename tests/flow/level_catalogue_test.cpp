// The level catalogue: which data set the A/B group picks, which entry the
// passed-levels counter makes due (never outside the list, whatever the
// counter), the level number and play-through count, the replay speed-up,
// the look-ups by name and index, and a level list that is empty.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "flow/global_systems_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using test::BootRun;
using test::SeedSave;

// Content of its own: data sets over small level instance scenes
// "lv_0" … "lv_19", and a container scene per test case.
class CatalogueContent {
 public:
  // Each level is tied together by one name: entry i, its scene file and the scene's root object
  // are all called "lv_i". The tests find the open level by the root's name, so the three must
  // change together.
  CatalogueContent() {
    std::string twenty;
    for (int i = 0; i < 20; ++i) {
      // The comma goes in front of an entry from the second one on, because a trailing comma would
      // make the joined list invalid JSON.
      twenty += fmt::format(R"({}{{"level_name": "lv_{}"}})", i ? ", " : "", i);
      content_.Scene(fmt::format("Quillora/_Scenes/LEVEL_INSTANCES/lv_{}", i),
                     fmt::format(R"({{"objects": [{{"name": "lv_{}", "components": [
                         {{"type": "LevelInstanceManager", "game_start_speed": 2.5, "multiplayer": false}}]}}]}})",
                                 i));
    }
    content_.Data("levels/twenty", fmt::format(R"({{"type": "LevelIndexDataSet_SO", "data_set_name": "Twenty",
        "levelIndexDataSetID": "normal", "levelIndexDatas": [{}]}})",
                                               twenty));
    // This set shares the id "normal" with "levels/twenty" on purpose: a container that offers
    // both shows which of two equal ids wins.
    content_.Data("levels/other_normal", R"({"type": "LevelIndexDataSet_SO", "data_set_name": "Other normal",
        "levelIndexDataSetID": "normal", "levelIndexDatas": [{"level_name": "lv_7"}]})");
    content_.Data("levels/changes", R"({"type": "LevelIndexDataSet_SO", "data_set_name": "Changes",
        "levelIndexDataSetID": "got_character_changes",
        "levelIndexDatas": [{"level_name": "lv_3"}, {"level_name": "lv_4"}]})");
    // None of the groups tried below picks this id, so the set only comes into play as a
    // container's authored default.
    content_.Data("levels/default", R"({"type": "LevelIndexDataSet_SO", "data_set_name": "Default",
        "levelIndexDataSetID": "made_for_Ads", "levelIndexDatas": [{"level_name": "lv_9"}]})");
    // It has the same id as "levels/changes", so group 1 finds it when it is the only option
    // offered. That makes "found but empty" a different case from "not found".
    content_.Data("levels/empty_changes", R"({"type": "LevelIndexDataSet_SO", "data_set_name": "Empty",
        "levelIndexDataSetID": "got_character_changes", "levelIndexDatas": []})");
  }
  // A container scene "box_N" with a game manager (it reads the save) and a
  // catalogue of this default set and these options.
  std::string Container(const std::string& default_set, const std::vector<std::string>& options) {
    std::string list;
    // Paths a and b become `"a", "b"`, ready to go between the brackets. With no options the
    // string stays empty and the JSON list is [].
    for (const std::string& o : options) list += (list.empty() ? "\"" : ", \"") + o + "\"";
    // The running number gives each call a scene of its own. The tests share one content folder,
    // so a fixed name would overwrite an earlier container.
    const std::string name = fmt::format("box_{}", next_++);
    content_.Scene(name, fmt::format(R"({{"objects": [{{"name": "level", "components": [
        {{"type": "GameManager"}},
        {{"type": "LevelManager", "levelIndexDataSet_SO": "{}", "levelIndexDataSet_SO_OPTIONS": [{}]}}]}}]}})",
                                     default_set, list));
    return name;
  }
  const std::string& root() const { return content_.root(); }

 private:
  test::TestContent content_;
  int next_ = 0;
};

// The content is built at the first call and kept until the program ends, so the twenty scenes are
// written once for the whole test program. Containers made later are added to the same folder.
CatalogueContent& Content() {
  static CatalogueContent content;
  return content;
}

// A boot object stands for the boot's A/B group; `group` < -1 means no boot.
struct CatalogueRun {
  // The order matters: the run comes first because it owns the data folder, then the save is
  // seeded, then the boot object is made, and the container loads last, when its game manager
  // reads the save and the catalogue picks its set.
  CatalogueRun(const std::string& container, int fake_level_index, int group = -2) : run(Content().root()) {
    SeedSave(run.w.data.path(), [&](SaveData& s) { s.fake_current_level_index = fake_level_index; });
    // The default of -2 makes no boot object at all. A group of -1 would make one that carries -1.
    if (group >= -1) {
      GameObject& boot = run.w->CreateObject("boot");
      boot.AddComponent<GlobalSystemsManager>().ABTestID = group;
      // The container is loaded in replace mode, so the boot object has to be marked to outlive
      // the load; otherwise its group would be gone when the catalogue looks for it.
      run.w->KeepAliveAcrossLoads(boot);
    }
    loaded = run.w->LoadSceneNow(container, LoadSceneMode::replace);
    run.Frames(2);
  }
  // The static instance is dereferenced without a check, so a test asserts `loaded` before it
  // calls this.
  LevelManager& catalogue() { return *LevelManager::instance; }
  BootRun run;
  bool loaded = false;
};

// One container serves all the cases and only the saved counter differs. For 45 passed levels over
// 20 entries, the entry is 45 modulo 20 = 5, the level number 45 + 1 = 46 and the play-through
// count 45 / 20 = 2.25.
TEST(LevelCatalogue, TheCounterPicksTheEntryModuloTheList) {
  const std::string box = Content().Container("levels/twenty", {"levels/twenty"});
  struct Case {
    const char* name;
    int saved;    // in the save file
    int counter;  // as the game reads it
    int entry;
    int level_number;
    float play_through;
    // True from the counter 20 on, when the play-through count reaches 1; at 19 it is still 0.95.
    bool replay;
  };
  // A counter outside the levels a player can pass (below 0, or so far up
  // that the level number would overflow) takes its default when read.
  const Case cases[] = {
      {"a new player", 0, 0, 0, 1, 0.0f, false},
      {"the last entry", 19, 19, 19, 20, 0.95f, false},
      {"once round the list: a replay", 20, 20, 0, 21, 1.0f, true},
      {"forty-five levels passed", 45, 45, 5, 46, 2.25f, true},
      {"a damaged counter starts again", -1, 0, 0, 1, 0.0f, false},
      {"very damaged", -41, 0, 0, 1, 0.0f, false},
      {"past any level a player can reach", 2147483647, 0, 0, 1, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueRun r(box, c.saved);
    ASSERT_TRUE(r.loaded);
    LevelManager& catalogue = r.catalogue();
    EXPECT_EQ(catalogue.MY_FAKE_LEVEL_INDEX, c.counter);
    EXPECT_EQ(catalogue.CALC_LEVEL_INDEX, c.entry);
    EXPECT_EQ(LevelInstanceManager::GetLevelNumber(), c.level_number);
    EXPECT_FLOAT_EQ(catalogue.GetPlayThroughCount(), c.play_through);
    ASSERT_NE(LevelInstanceManager::instance, nullptr) << "the due level's instance scene is added";
    EXPECT_EQ(LevelInstanceManager::instance->gameObject().name(), fmt::format("lv_{}", c.entry));
    EXPECT_EQ(LevelInstanceManager::instance->level_ID, c.entry) << "found by its root object's name";
    // This line is logged below the limit too, as "0>=20" for a new player, so it proves which
    // counter was compared and not that a replay is on. The next check covers that.
    EXPECT_EQ(r.run.Count(fmt::format("{}>=20", c.counter)), 1);
    EXPECT_EQ(r.run.Count("Game Replay In Effect"), c.replay ? 1 : 0);
    // The scene's 2.5 times 1.5 is 3.75. The factor does not build up: 45 passed levels are more
    // than two rounds and still give 3.75.
    EXPECT_FLOAT_EQ(LevelInstanceManager::instance->game_start_speed, c.replay ? 3.75f : 2.5f)
        << "a replay runs 1.5 times as fast";
    // The JSON entries carry only a name, so the index must come from the catalogue as it takes up
    // the set.
    for (std::size_t i = 0; i < catalogue.levelIndexDatas().size(); ++i) {
      EXPECT_EQ(catalogue.levelIndexDatas()[i].index, int(i)) << "every entry learns its place";
    }
    // The entry after the due one wraps from the last to the first.
    const LevelIndexData* next = catalogue.GetLevelIndexData(catalogue.MY_FAKE_LEVEL_INDEX + 1);
    ASSERT_NE(next, nullptr);
    // With the counter at 19 the call asks for 20 and gets "lv_0"; with 45 it asks for 46 and gets
    // "lv_6". The largest int was already read as 0, so adding 1 cannot overflow.
    EXPECT_EQ(next->level_name, fmt::format("lv_{}", (c.entry + 1) % 20));
  }
}

TEST(LevelCatalogue, LookUpsByIndexAndName) {
  // No options are offered, so no id can match and the default set itself is the one in use.
  CatalogueRun r(Content().Container("levels/twenty", {}), 0);
  ASSERT_TRUE(r.loaded);
  LevelManager& catalogue = r.catalogue();
  EXPECT_EQ(catalogue.GetLevelIndexData(20)->level_name, "lv_0") << "20 of 20 is the first";
  // In C++ -1 % 20 is -1, which would index before the list, so the look-up has to turn a negative
  // remainder into a place from the end.
  EXPECT_EQ(catalogue.GetLevelIndexData(-1)->level_name, "lv_19");
  EXPECT_EQ(catalogue.GetLevelIndex("lv_12"), 12);
  EXPECT_EQ(catalogue.GetLevelIndex("LV_12"), -1) << "names match exactly";
  EXPECT_EQ(catalogue.GetLevelIndex("lv_12 "), -1);
  // Here -1 means "not found". It must be tested before it is handed to GetLevelIndexData, which
  // would take it as the last entry.
  EXPECT_EQ(catalogue.GetLevelIndex("nowhere"), -1);
  EXPECT_TRUE(catalogue.CanShowBoyfriendStuff()) << "the set lets nobody choose a goal";
}

TEST(LevelCatalogue, TheABGroupPicksTheDataSet) {
  struct Case {
    const char* name;
    int group;  // < -1: no boot
    std::string default_set;
    std::vector<std::string> options;
    std::string active;
  };
  // Several rows list the wanted set first and others list it last, so a pick by position instead
  // of by id would fail.
  const Case cases[] = {
      {"no boot: group -1, normal", -2, "levels/default", {"levels/twenty", "levels/changes"}, "levels/twenty"},
      {"group 0: normal", 0, "levels/default", {"levels/changes", "levels/twenty"}, "levels/twenty"},
      {"group 1: the character changes", 1, "levels/default", {"levels/twenty", "levels/changes"}, "levels/changes"},
      {"group 1 without its set: the default", 1, "levels/default", {"levels/twenty"}, "levels/default"},
      {"an unknown group: normal", 7, "levels/default", {"levels/changes", "levels/twenty"}, "levels/twenty"},
      {"of two with the id, the last",
       0,
       "levels/default",
       {"levels/twenty", "levels/other_normal"},
       "levels/other_normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueRun r(Content().Container(c.default_set, c.options), 0, c.group);
    ASSERT_TRUE(r.loaded);
    ASSERT_TRUE(r.catalogue().levelIndexDataSet_SO);
    // The field the scene fills with the default set holds the picked one after loading. Its asset
    // name is the data path, such as "levels/twenty", not the "Twenty" of data_set_name.
    EXPECT_EQ(r.catalogue().levelIndexDataSet_SO->asset_name(), c.active);
  }
}

TEST(LevelCatalogue, AnEmptyListFallsBackToTheAuthoredSet) {
  {
    // The inner block ends this run before the next is built. Both runs use the same static
    // instances, and the second expects to find no level open.
    CatalogueRun r(Content().Container("levels/default", {"levels/empty_changes"}), 4, 1);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.catalogue().levelIndexDataSet_SO->asset_name(), "levels/default");
    EXPECT_EQ(r.run.Count("The level data set \"Empty\" has no levels; the authored default set \"Default\" is "
                          "played instead"),
              1);
    ASSERT_NE(LevelInstanceManager::instance, nullptr);
    EXPECT_EQ(LevelInstanceManager::instance->gameObject().name(), "lv_9") << "4 modulo 1: its one level";
  }

  // With nothing to fall back on, no level opens and nothing indexes an
  // empty list.
  CatalogueRun none(Content().Container("levels/empty_changes", {}), 4);
  ASSERT_TRUE(none.loaded);
  // An empty list leaves nothing to take a remainder of or divide by, so the catalogue must answer
  // before the arithmetic: null for the entry, 0 for the index and 0 for the play-through count.
  EXPECT_EQ(none.catalogue().GetLevelIndexData(4), nullptr);
  EXPECT_EQ(none.catalogue().CALC_LEVEL_INDEX, 0);
  EXPECT_FLOAT_EQ(none.catalogue().GetPlayThroughCount(), 0.0f);
  EXPECT_EQ(LevelInstanceManager::instance, nullptr);
  EXPECT_NE(none.run.Find("has no levels; no level is played"), nullptr);
}

TEST(LevelCatalogue, EmptyListsAndMissingLevelsAreContentFaults) {
  test::TempDir dir;
  // The faulty files go into a copy, so the shipped content stays as it is for the other tests.
  std::filesystem::copy(LUMI_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
  dir.Write("data/levels/broken.json", R"({"type": "LevelIndexDataSet_SO", "levelIndexDatas": []})");
  // Entry 0 names a real scene, entry 1 a scene that does not exist and entry 2 nothing, so this
  // file should give two faults and leave entry 0 unmentioned.
  dir.Write("data/levels/lost.json", R"({"type": "LevelIndexDataSet_SO",
      "levelIndexDatas": [{"level_name": "meadow_run"}, {"level_name": "nowhere"}, {"level_name": ""}]})");
  auto r = test::RunLumi({"check", "--content", dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("levels/broken.json:/levelIndexDatas: a level data set needs at least one level"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("levels/lost.json:/levelIndexDatas/1/level_name: there is no level instance scene "
                       "\"Quillora/_Scenes/LEVEL_INSTANCES/nowhere\""),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("levels/lost.json:/levelIndexDatas/2/level_name: a level needs the name"), std::string::npos);
  EXPECT_EQ(r.err.find("levels/lost.json:/levelIndexDatas/0"), std::string::npos) << "meadow_run is there";
  // One fault from broken.json and two from lost.json. The exact total also means that a fault in
  // the shipped content itself would fail this test.
  EXPECT_NE(r.err.find("lumi check: 3 faults"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lumi
