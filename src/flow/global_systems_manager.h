// The boot: the one object of the boot scene "_index" that sets the run up
// (save, SDK readiness, A/B group, adverts, store defaults, install time),
// opens the current level container scene and then lives for the whole run
// together with the loading screen and the advert and analytics fronts.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "ads/analytics_manager.h"
#include "flow/loading_screen_manager.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/routine.h"
#include "store/store_items_data_set.h"

namespace lumi {

class EventSystem;
class SaveData;
class SaveDataManager;

// Start-up, in order: on creation the clock is noted, 60 frames a second and
// time scale 1 are set, a save manager loads the save and the publishing SDK
// is started. When it reports ready and at least `required_show_time` of
// game clock has passed since creation (the loading screen covers the boot
// that long), the one-time set-up runs: adverts hold the game while shown,
// the A/B group is fixed, the advert front is set up, every category of the
// main store catalogue without a saved record gets its first item, a first
// run stamps the install time, the object is kept across scene loads, the
// level container scenes "level_0", "level_1", … are counted and
// "level_" + `current_level_index` opens.
//
// The boot scene may open again later (a level-select button): the new boot
// object then hands over to the surviving one, which counts the level scenes
// and opens the current one, and removes itself.
//   "loading_screen_widget": "GlobalSystems/loading_screen",
//   "analytics_manager": "GlobalSystems", "adsManager": "GlobalSystems",
//   "MAIN_storeItemsDataSet_SO": "store/main_store_catalogue",
//   "SPECIAL_EVENT_ALLOWED": true
class GlobalSystemsManager : public Component {
  LUMI_COMPONENT(GlobalSystemsManager)
 public:
  // The number of level container scenes: 7 until the first count of the run.
  static constexpr int kUncountedMaxLevelIndex = 7;
  static int max_level_index;
  // The live boot object's manager, for every level scene to find.
  static GlobalSystemsManager* globalSystemsManager;
  // The remote-configuration key of the running A/B test.
  static constexpr const char* kActiveABTestID = "CharacterChangesAB";

  Ref<LoadingScreenManager> loading_screen_widget;
  Ref<AnalyticsManager> analytics_manager;
  Ref<AdsManager> adsManager;
  Asset<StoreItemsDataSet_SO> MAIN_storeItemsDataSet_SO;
  // With the level data set's own switch, whether special events may run.
  bool SPECIAL_EVENT_ALLOWED = true;
  // The A/B group of this run; the level catalogue picks its data set by it.
  int ABTestID = -1;

  template <class V>
  void Fields(V& v) {
    v("loading_screen_widget", loading_screen_widget);
    v("analytics_manager", analytics_manager);
    v("adsManager", adsManager);
    v("MAIN_storeItemsDataSet_SO", MAIN_storeItemsDataSet_SO);
    v("SPECIAL_EVENT_ALLOWED", SPECIAL_EVENT_ALLOWED);
  }
  static void Operations(OperationTable<GlobalSystemsManager>& ops);

  // The publishing SDK's ready notice: the set-up now, or once the minimum
  // show time is over. Heard once; a second notice changes nothing.
  void CheckTimeComplete();
  // The one-time set-up of the run; runs once.
  void DoAwakeSetUp();
  // Counts the level container scenes and opens the current one.
  void ActuallyContinueToGamePlay();
  void ContinueToGamePlay() { ActuallyContinueToGamePlay(); }
  void GetABTestData();
  std::string GetActiveABTestID() const { return kActiveABTestID; }
  // The privacy button: accepted, saved, and on into the game.
  void AcceptPrivacyPolicy();
  // Leaves exactly one input dispatcher active when a level scene starts:
  // `only_system_to_have_active` when given (the scene's own), else the first
  // one found; with none at all, a new object "EventSystemJ" carries one.
  void EnsureSingleEventSystem(EventSystem* only_system_to_have_active);

  bool awake_setup_done() const { return awake_setup_done_; }
  double time_activated() const { return time_activated_; }
  double required_show_time() const { return required_show_time_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine WaitThenPlayRoutine();
  // The live save record, or null (logged) when there is no save manager.
  SaveData* LiveSave(const char* step);
  void SaveGame();
  // True when a category got its default.
  bool GiveStoreDefaults(SaveData& save);
  // A boot object made while another survives: the survivor opens the level.
  void HandOverTo(GlobalSystemsManager& survivor);

  double time_activated_ = 0;
  double required_show_time_ = 2.0;
  std::unique_ptr<SaveDataManager> save_manager_;
  int ready_listener_ = 0;
  bool ready_heard_ = false;
  bool awake_setup_done_ = false;
};

// Shared constant vectors.
struct GlobalVariables {
  static inline const glm::vec3 zero_vector{0.0f, 0.0f, 0.0f};
  static inline const glm::vec3 one_vector{1.0f, 1.0f, 1.0f};
};

}  // namespace lumi
