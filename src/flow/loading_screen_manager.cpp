#include "flow/loading_screen_manager.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/routine.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LoadingScreenManager)

LoadingScreenManager* LoadingScreenManager::loading_screen_manager = nullptr;

namespace {
// The pause before the cover lifts, on real time like the animations.
constexpr double kCloseDelaySeconds = 0.1;
}  // namespace

void LoadingScreenManager::Operations(OperationTable<LoadingScreenManager>& ops) {
  ops.Add("openLoadingScreen", &LoadingScreenManager::OpenOperation);
  ops.Add("closeLoadingScreen", &LoadingScreenManager::CloseOperation);
  ops.Add("loadingScreenOpenComplete", &LoadingScreenManager::loadingScreenOpenComplete);
  ops.Add("loadingScreenCloseComplete", &LoadingScreenManager::loadingScreenCloseComplete);
  ops.Add("ManuallyCloseSystem", &LoadingScreenManager::ManuallyCloseSystem);
}

void LoadingScreenManager::OnCreate() {
  covering_ = true;
  if (loading_screen_manager && loading_screen_manager != this) {
    // A later scene's copy (the boot scene opened again): the persistent
    // screen keeps working and this one stays out of the way.
    gameObject().SetActive(false);
    return;
  }
  loading_screen_manager = this;
}

void LoadingScreenManager::OnDestroy() {
  if (loading_screen_manager == this) loading_screen_manager = nullptr;
}

void LoadingScreenManager::ShowScreen(bool show) {
  if (actual_screen) actual_screen->SetActive(show);
}

void LoadingScreenManager::EnableCanvas() {
  if (canvas) canvas->SetEnabled(true);
}

void LoadingScreenManager::Fire(const char* trigger, void (LoadingScreenManager::*complete)()) {
  if (loading_screen_animator) {
    loading_screen_animator->SetTrigger(trigger);
    return;
  }
  // Without its animation nothing would ever end the change of scenes: the
  // screen completes at once rather than leave the player under it.
  Log::Once("loading_screen.no_animator", "The loading screen has no animator; it opens and closes at once");
  (this->*complete)();
}

void LoadingScreenManager::openLoadingScreen(Action call_bk) {
  EnableCanvas();
  Log::Write("openLoadingScreen");
  close_routine_.Stop();
  action_complete_callback = std::move(call_bk);
  ShowScreen(true);
  covering_ = true;
  Fire("open", &LoadingScreenManager::loadingScreenOpenComplete);
}

void LoadingScreenManager::closeLoadingScreen(Action call_bk) {
  EnableCanvas();
  Log::Write("closeLoadingScreen");
  action_complete_callback = std::move(call_bk);
  ShowScreen(true);
  close_routine_.Stop();
  auto close = [](LoadingScreenManager* self) -> Routine {
    co_await WaitRealSeconds(kCloseDelaySeconds);
    self->covering_ = false;
    self->Fire("close", &LoadingScreenManager::loadingScreenCloseComplete);
  };
  close_routine_ = StartRoutine(close(this));
}

void LoadingScreenManager::loadingScreenOpenComplete() {
  Action callback = action_complete_callback;
  if (callback) callback();
}

void LoadingScreenManager::loadingScreenCloseComplete() {
  ShowScreen(false);
  Action callback = action_complete_callback;
  if (callback) callback();
}

void LoadingScreenManager::ManuallyCloseSystem() { closeLoadingScreen(action_complete_callback); }

}  // namespace lumi
