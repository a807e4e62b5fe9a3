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
  phase_ = Phase::covered;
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

void LoadingScreenManager::Deliver(std::vector<Action>& callbacks) {
  // A callback may ask for the screen again (a scene load, a new close):
  // the list is emptied first, so that request has a list of its own.
  std::vector<Action> due;
  due.swap(callbacks);
  for (Action& callback : due) {
    if (callback) callback();
  }
}

void LoadingScreenManager::Fire(const char* trigger, const char* other, void (LoadingScreenManager::*complete)()) {
  if (loading_screen_animator) {
    loading_screen_animator->ResetTrigger(other);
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
  ShowScreen(true);
  covering_ = true;
  switch (phase_) {
    case Phase::covered:
      // Nothing to animate: the screen is already over everything.
      if (call_bk) call_bk();
      return;
    case Phase::close_waiting:
      // The close had not started to lift the cover: it is called off and
      // its request is over.
      close_routine_.Stop();
      phase_ = Phase::covered;
      Deliver(close_callbacks_);
      if (call_bk) call_bk();
      return;
    case Phase::opening:
      close_after_open_ = false;
      Deliver(close_callbacks_);
      open_callbacks_.push_back(std::move(call_bk));
      return;
    case Phase::closing:
      Deliver(close_callbacks_);
      [[fallthrough]];
    case Phase::uncovered:
      phase_ = Phase::opening;
      open_callbacks_.push_back(std::move(call_bk));
      Fire("open", "close", &LoadingScreenManager::loadingScreenOpenComplete);
      return;
  }
}

void LoadingScreenManager::closeLoadingScreen(Action call_bk) {
  EnableCanvas();
  Log::Write("closeLoadingScreen");
  switch (phase_) {
    case Phase::uncovered:
      if (call_bk) call_bk();
      return;
    case Phase::opening:
      // The open ends first (its caller changes scenes under the cover);
      // then the cover lifts.
      close_after_open_ = true;
      close_callbacks_.push_back(std::move(call_bk));
      return;
    case Phase::close_waiting:
    case Phase::closing:
      close_callbacks_.push_back(std::move(call_bk));
      return;
    case Phase::covered:
      ShowScreen(true);
      close_callbacks_.push_back(std::move(call_bk));
      StartCloseWait();
      return;
  }
}

void LoadingScreenManager::StartCloseWait() {
  phase_ = Phase::close_waiting;
  close_routine_.Stop();
  auto close = [](LoadingScreenManager* self) -> Routine {
    co_await WaitRealSeconds(kCloseDelaySeconds);
    self->covering_ = false;
    self->phase_ = Phase::closing;
    self->Fire("close", "open", &LoadingScreenManager::loadingScreenCloseComplete);
  };
  close_routine_ = StartRoutine(close(this));
  if (close_routine_.empty()) {
    // Switched off, nothing can time the pause: lift the cover now.
    covering_ = false;
    phase_ = Phase::closing;
    Fire("close", "open", &LoadingScreenManager::loadingScreenCloseComplete);
  }
}

void LoadingScreenManager::loadingScreenOpenComplete() {
  if (phase_ != Phase::opening) return;
  phase_ = Phase::covered;
  const bool close_next = close_after_open_;
  close_after_open_ = false;
  Deliver(open_callbacks_);
  // A callback may have asked for a close itself, which then runs already.
  if (close_next && phase_ == Phase::covered) StartCloseWait();
}

void LoadingScreenManager::loadingScreenCloseComplete() {
  if (phase_ != Phase::closing) return;
  phase_ = Phase::uncovered;
  ShowScreen(false);
  Deliver(close_callbacks_);
}

void LoadingScreenManager::ManuallyCloseSystem() { closeLoadingScreen({}); }

}  // namespace lumi
