// What a level container scene holds until its level flow exists: it says
// the scene opened and lifts the loading screen the boot left covering it,
// so the player is never left under it.
#pragma once

#include "platform/component.h"

namespace lumi {

// On creation: logs "Level container scene \"level_0\" opened" (with the
// scene's name) and, when the loading screen is covering, closes it.
class LevelContainerPlaceholderWidget : public Component {
  LUMI_COMPONENT(LevelContainerPlaceholderWidget)
 public:
  void OnCreate() override;
};

}  // namespace lumi
