// The loading screen: a picture that covers everything while scenes change,
// from the first frame of the boot until the level is ready, and again for
// every restart, retry and next level. It lives on the persistent boot object.
#pragma once

#include <functional>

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
  // Covers the screen, then calls back when the open animation ends.
  void openLoadingScreen(Action call_bk);
  // The form with a duration for a volume animation, which is not used.
  void openLoadingScreen(Action call_bk, float /*volume_animation_duration*/) { openLoadingScreen(std::move(call_bk)); }
  // Uncovers the screen after a tenth of a second, then calls back when the
  // close animation ends.
  void closeLoadingScreen(Action call_bk);
  // The animations' calls when they end.
  void loadingScreenOpenComplete();
  void loadingScreenCloseComplete();
  // Closes with the callback remembered from the last open or close.
  void ManuallyCloseSystem();

  bool loading_screen_is_covering_screen() const { return covering_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OpenOperation() { openLoadingScreen({}); }
  void CloseOperation() { closeLoadingScreen({}); }
  void Fire(const char* trigger, void (LoadingScreenManager::*complete)());
  void ShowScreen(bool show);
  void EnableCanvas();

  bool covering_ = true;
  Action action_complete_callback;
  RoutineHandle close_routine_;
};

}  // namespace lumi
