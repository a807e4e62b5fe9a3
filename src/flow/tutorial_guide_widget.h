// The first level's tutorial, shown before the Lumi first runs (hold to
// run, slide to steer), and the hint labels of the first few levels.
#pragma once

#include "platform/component.h"

namespace lumi {

class Camera;

// On the tutorial's own object, which starts hidden. The level flow shows it
// with `Activate` instead of starting the run; its close control calls
// `CloseSystem`, which notes the tutorial as given (saved), brings the
// interface back and starts the run.
class TutorialGuideWidget : public Component {
  LUMI_COMPONENT(TutorialGuideWidget)
 public:
  static void Operations(OperationTable<TutorialGuideWidget>& ops);

  // Shows the tutorial; `requirements_camera` (the camera of the build
  // panel's model, when there is one) is switched off meanwhile.
  void Activate(Camera* requirements_camera);
  void CloseSystem();
  bool is_open() const { return is_open_; }

 private:
  Ref<Camera> requirements_camera_;
  bool is_open_ = false;
};

// A hint label of the early levels: it hides itself, when first
// activated, from level 4 on.
class TutorialIndicationWidget : public Component {
  LUMI_COMPONENT(TutorialIndicationWidget)
 public:
  void OnFirstFrame() override;
};

}  // namespace lumi
