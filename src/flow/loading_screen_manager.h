// The loading screen: a picture that covers everything while scenes change,
// from the first frame of the boot until the level is ready, and again for
// every restart, retry and next level. It lives on the persistent boot object.
#pragma once

#include <functional>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace lumi {

// The animator (on the same object, running on real time, since a scene
// change may start while the game is all but frozen behind the continue
// offer) has the triggers "open" and "close"; its states call
// `loadingScreenOpenComplete` and `loadingScreenCloseComplete` when the
// open and close animations end. The screen covers from creation.
//   "loading_screen_animator": "",     the animator (on this object)
//   "actual_screen": "screen",         the covering picture, shown and hidden
//   "canvas": "",                      the canvas it draws on
//   "loading_image": "screen/spinner"  the picture that says it is loading
//
// Requests may overlap (a restart tapped while the level's cover lifts), and
// every request's callback comes exactly once:
// - an open while the screen already covers calls back at once; an open
//   while it is closing in calls back when the open animation ends;
// - an open while a close is pending cancels the close (the screen stays or
//   closes in again): the cancelled close's callback comes at once;
// - a close while the screen opens waits for the open to end, then lifts;
//   a close while one is pending joins it; a close while nothing covers
//   calls back at once.
class LoadingScreenManager : public Component {
  LUMI_COMPONENT(LoadingScreenManager)
 public:
  // The first one created wins; a later copy switches itself off.
  static LoadingScreenManager* loading_screen_manager;

  Ref<Animator> loading_screen_animator;
  Ref<GameObject> actual_screen;
  Ref<Canvas> canvas;
  Ref<Image> loading_image;

  template <class V>
  void Fields(V& v) {
    v("loading_screen_animator", loading_screen_animator);
    v("actual_screen", actual_screen);
    v("canvas", canvas);
    v("loading_image", loading_image);
  }
  static void Operations(OperationTable<LoadingScreenManager>& ops);

  using Action = std::function<void()>;
  // Covers the screen, then calls back.
  void openLoadingScreen(Action call_bk);
  // The form with a duration for a volume animation, which is not used.
  void openLoadingScreen(Action call_bk, float /*volume_animation_duration*/) { openLoadingScreen(std::move(call_bk)); }
  // Uncovers the screen after a tenth of a second of real time, then calls
  // back when the close animation ends.
  void closeLoadingScreen(Action call_bk);
  // The animations' calls when they end.
  void loadingScreenOpenComplete();
  void loadingScreenCloseComplete();
  // Lifts the screen; the callbacks still waiting come as their requests end.
  void ManuallyCloseSystem();

  // Covering from creation and from an open until the close's pause is over.
  bool loading_screen_is_covering_screen() const { return covering_; }

  // Where the screen is between its requests.
  enum class Phase { covered, opening, close_waiting, closing, uncovered };
  Phase phase() const { return phase_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OpenOperation() { openLoadingScreen({}); }
  void CloseOperation() { closeLoadingScreen({}); }
  // Fires an animation trigger (resetting the other, so a cancelled one is
  // not taken later); without an animator the animation ends at once.
  void Fire(const char* trigger, const char* other, void (LoadingScreenManager::*complete)());
  void StartCloseWait();
  void ShowScreen(bool show);
  void EnableCanvas();
  static void Deliver(std::vector<Action>& callbacks);

  bool covering_ = true;
  Phase phase_ = Phase::covered;
  bool close_after_open_ = false;
  std::vector<Action> open_callbacks_;
  std::vector<Action> close_callbacks_;
  RoutineHandle close_routine_;
};

}  // namespace lumi
