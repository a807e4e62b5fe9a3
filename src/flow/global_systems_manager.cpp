/*
 * Carries a run from the boot scene into its level. OnCreate loads the save and starts the
 * publishing SDK, whose ready notice leads through CheckTimeComplete, at once or after a wait, to
 * DoAwakeSetUp and on to ActuallyContinueToGamePlay. The steps fetch the save record afresh
 * through LiveSave, because the manager that holds it can go with a scene. Changes to the record
 * have to be saved before a level scene loads, since that scene reads the file again. A boot
 * object that finds a survivor in globalSystemsManager does none of this and passes control to it.
 */
#include "flow/global_systems_manager.h"

#include <fmt/format.h>

#include <exception>

#include "persistence/save_data.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/ui/event_system.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(GlobalSystemsManager)

int GlobalSystemsManager::max_level_index = GlobalSystemsManager::kUncountedMaxLevelIndex;
GlobalSystemsManager* GlobalSystemsManager::globalSystemsManager = nullptr;

namespace {
constexpr const char* kBootSceneName = "_index";

std::string LevelSceneName(int index) { return fmt::format("level_{}", index); }
}  // namespace

void GlobalSystemsManager::Operations(OperationTable<GlobalSystemsManager>& ops) {
  ops.Add("AcceptPrivacyPolicy", &GlobalSystemsManager::AcceptPrivacyPolicy);
  ops.Add("ContinueToGamePlay", &GlobalSystemsManager::ContinueToGamePlay);
}

// ------------------------------------------------------------ start-up --

void GlobalSystemsManager::OnCreate() {
  GlobalSystemsManager* survivor = globalSystemsManager;
  // An earlier boot object counts as the survivor only while it is alive and in a persistent
  // scene. In any other case this object runs the whole start-up itself and takes over the static
  // pointer.
  if (survivor && survivor != this && !survivor->IsDestroyed() && survivor->gameObject().scene() &&
      survivor->gameObject().scene()->persistent()) {
    HandOverTo(*survivor);
    return;
  }

  Time& time = world().time();
  time_activated_ = time.GameClock();
  time.SetTargetFrameRate(60);
  time.SetTimeScale(1.0);

  globalSystemsManager = this;
  // An exception while the save loads is logged and the start-up goes on; later steps ask
  // LiveSave, which tries again if no manager is live.
  GuardedCallReporting(
      [&] {
        save_manager_ = std::make_unique<SaveDataManager>(world());
        save_manager_->loadGame();
      },
      [](std::string_view what) { Log::Error("SaveDataManager Exception? {}", what); });

  PublishingSdk& publishing = world().Service<Sdks>().publishing();
  // The notice may come after this object is gone (the scene replaced
  // before the SDK was ready): it then reaches nobody.
  ready_listener_ = publishing.AddReadyListener([self = Ref<GlobalSystemsManager>(this)] {
    if (self) self->CheckTimeComplete();
  });
  // Started after the listener is added, so a ready notice given during Initialize is heard too.
  publishing.Initialize();
}

void GlobalSystemsManager::HandOverTo(GlobalSystemsManager& survivor) {
  Log::Info("The boot scene opened again: the running boot on {} opens the level, this copy on {} goes",
            survivor.gameObject().Path(), gameObject().Path());
  // This copy returned from OnCreate before it took the static pointer or added a listener, so its
  // OnDestroy leaves the survivor's state alone.
  world().Destroy(&gameObject());
  survivor.ActuallyContinueToGamePlay();
}

void GlobalSystemsManager::OnDestroy() {
  // A listener id of 0 means none was added, as in a copy that handed over.
  if (Sdks* sdks = world().FindService<Sdks>(); sdks && ready_listener_) {
    sdks->publishing().RemoveReadyListener(ready_listener_);
  }
  if (globalSystemsManager == this) {
    // The live boot goes only when the run ends (or a test's world does):
    // the next run counts its level scenes afresh.
    globalSystemsManager = nullptr;
    max_level_index = kUncountedMaxLevelIndex;
  }
  save_manager_.reset();
}

void GlobalSystemsManager::CheckTimeComplete() {
  if (ready_heard_) {
    Log::Write("The publishing SDK reported ready again; the start-up runs once");
    return;
  }
  ready_heard_ = true;
  // With creation at 10.0 and a show time of 2.0, a notice at 12.0 or later runs the set-up at
  // once, while one at 11.5 starts the routine, which waits the remaining 0.5 seconds.
  if (world().time().GameClock() >= time_activated_ + required_show_time_) {
    DoAwakeSetUp();
  } else {
    StartRoutine(WaitThenPlayRoutine());
  }
}

Routine GlobalSystemsManager::WaitThenPlayRoutine() {
  double remaining = required_show_time_ - (world().time().GameClock() - time_activated_);
  if (remaining > 0) co_await WaitSeconds(remaining);
  DoAwakeSetUp();
}

// ------------------------------------------------------- one-time set-up --

SaveData* GlobalSystemsManager::LiveSave(const char* step) {
  // Callers get null only when the new read throws, and they then carry on without a record. The
  // pointer leads into the live manager, so fetch it again after a scene change rather than
  // keeping it.
  if (!SaveDataManager::saveDataManager) {
    // The level scene's save manager went with its scene: read the save
    // again, as every level scene does when it opens.
    Log::Info("{}: no save manager is live; the save file is read again", step);
    const bool read = GuardedCallReporting(
        [&] {
          save_manager_ = std::make_unique<SaveDataManager>(world());
          save_manager_->loadGame();
        },
        [](std::string_view what) { Log::Error("SaveDataManager Exception? {}", what); });
    if (!read) return nullptr;
  }
  return &SaveDataManager::saveDataManager->save_data;
}

void GlobalSystemsManager::SaveGame() {
  // Unlike LiveSave, this creates no manager: with none live, nothing is written.
  if (SaveDataManager::saveDataManager) SaveDataManager::saveDataManager->saveGame();
}

void GlobalSystemsManager::DoAwakeSetUp() {
  if (awake_setup_done_) return;
  // Set before the work starts, so a call made during the set-up returns at once.
  awake_setup_done_ = true;

  Sdks& sdks = world().Service<Sdks>();
  sdks.ad_mediation().SetPauseGameWhileAdShown(true);

  GetABTestData();
  Log::Info("ABTestID :{}", ABTestID);

  if (adsManager) {
    adsManager->SetUp();
  } else {
    Log::Write("GlobalSystemsManager has no adsManager: no adverts this run");
  }

  SaveData* save = LiveSave("DoAwakeSetUp");
  // Whether the record holds set-up changes the file does not have yet.
  bool unsaved = save && MAIN_storeItemsDataSet_SO && GiveStoreDefaults(*save);

  // This save also writes any store defaults given just above, hence the cleared flag.
  if (save && !save->first_time_setup_complete) {
    save->install_dateTime_ticks = world().time().DeviceNowTicks();
    save->first_time_setup_complete = true;
    SaveGame();
    unsaved = false;
  }
  // Zero stands for a clock not started yet. On a first run the install time has just been
  // stamped, so the event clock starts at that same moment and a second save follows.
  if (save && save->special_event_start_dateTime_ticks == 0) {
    save->special_event_start_dateTime_ticks = save->install_dateTime_ticks;
    unsaved = true;
  }
  // The level container about to open reads the save file again: what the
  // set-up gave only in memory (store defaults, the event clock's start)
  // would be lost there, so it is written first.
  if (unsaved) SaveGame();

  // Must come before the level opens, or the load would take this object away with the boot scene.
  world().KeepAliveAcrossLoads(gameObject());
  ActuallyContinueToGamePlay();
}

void GlobalSystemsManager::GetABTestData() {
  // One group in this build; the remote key is only read by the debug panel.
  ABTestID = 1;
  SaveData* save = LiveSave("GetABTestData");
  // A record that already holds the group ends here, so analytics hears of a group only when the
  // saved one changes. Without a record nothing is reported either.
  if (!save || save->ABTestID == ABTestID) return;
  save->ABTestID = ABTestID;
  SaveGame();
  if (analytics_manager) {
    analytics_manager->LogABTest(ABTestID);
  } else {
    Log::Write("GlobalSystemsManager has no analytics_manager: the A/B group is not reported");
  }
}

bool GlobalSystemsManager::GiveStoreDefaults(SaveData& save) {
  bool given = false;
  StoreSaveData& store = save.storeSaveData;
  for (const CategorizedItems& category : MAIN_storeItemsDataSet_SO->categorizedItems) {
    const ItemCategoryID id = category.itemCategoryID();
    // A category with a record is left as it is, so the player's own items stay. With one recorded
    // category, one empty and one new, a single item is given and the result is true.
    if (store.GetItemsInCategory(id)) {
      Log::Info("cat_items {}", EnumText(id));
      continue;
    }
    Log::Write("cat_items ");
    if (category.items.empty() || !category.items.front()) {
      Log::Info("The store category {} has no items: it gets no default", EnumText(id));
      continue;
    }
    // Changes the record in memory only; DoAwakeSetUp saves once for all the categories.
    store.PurchaseItem(id, category.items.front()->itemID, true);
    given = true;
  }
  return given;
}

// ------------------------------------------------------- into the game --

void GlobalSystemsManager::ActuallyContinueToGamePlay() {
  SaveData* save = LiveSave("ActuallyContinueToGamePlay");
  // Uses the count from the previous call, or 7 before the first. At 7, a saved index of 8 or more
  // returns to 0 here, while 7 itself passes and is tested against the registered scenes below.
  if (save && save->current_level_index >= max_level_index + 1) {
    save->current_level_index = 0;
    SaveGame();
  }

  // Counting stops at the first gap: with level_0, level_1 and level_3 the result is 2. It is done
  // before the scene test below, so the count is also right when the run started in another scene.
  max_level_index = 0;
  while (world().IsSceneRegistered(LevelSceneName(max_level_index))) ++max_level_index;

  if (world().ActiveSceneName() != kBootSceneName) {
    Log::Info("Started in the scene \"{}\", not \"{}\": no level scene is opened", world().ActiveSceneName(),
              kBootSceneName);
    return;
  }

  int index = save ? save->current_level_index : 0;
  // The saved index may name a level that is not registered; the run then restarts from level_0,
  // and the record is corrected to match.
  if (!world().IsSceneRegistered(LevelSceneName(index))) {
    index = 0;
    if (save) {
      save->current_level_index = 0;
      SaveGame();
    }
  }
  // Even index 0 has no scene here, so the load below must not be reached.
  if (max_level_index == 0) {
    Log::Write(LogSeverity::error,
               "Error: there is no level container scene \"level_0\"; the game cannot start a level");
    if (loading_screen_widget) loading_screen_widget->closeLoadingScreen({});
    return;
  }
  world().LoadScene(LevelSceneName(index));
}

void GlobalSystemsManager::AcceptPrivacyPolicy() {
  // Without a record the acceptance is not stored, but the game still goes on.
  if (SaveData* save = LiveSave("AcceptPrivacyPolicy")) {
    save->privacy_policy_accepted = true;
    SaveGame();
  }
  ActuallyContinueToGamePlay();
}

// ------------------------------------------------------ input dispatch --

void GlobalSystemsManager::EnsureSingleEventSystem(EventSystem* only_system_to_have_active) {
  GuardedCallReporting(
      [&] {
        std::vector<EventSystem*> found;
        world().FindAll(found);
        EventSystem* only = only_system_to_have_active;
        if (!found.empty()) {
          // With the scene's own dispatcher named, every other one goes, also
          // when there is just one other: two active dispatchers would fight
          // over the touches.
          if (found.size() > 1 || (only && found.front() != only)) {
            for (std::size_t i = 0; i < found.size(); ++i) {
              if ((!only && i == 0) || found[i] == only) continue;
              found[i]->gameObject().SetActive(false);
            }
          }
          if (only) {
            // Both the object and the component are switched on, since either one being off would
            // keep the dispatcher from working.
            only->gameObject().SetActive(true);
            only->SetEnabled(true);
          }
        } else if (only) {
          // The search can come back empty although the scene named a dispatcher; that one is
          // switched on instead of creating another.
          only->gameObject().SetActive(true);
          only->SetEnabled(true);
        } else {
          world().CreateObject("EventSystemJ").AddComponent<EventSystem>();
        }
      },
      [](std::string_view what) { Log::Error("EnsureSingleEventSystem {}", what); });
}

}  // namespace lumi
