/*
 * Logs the opening of the scene its object sits in, using an empty name when there is none, then
 * lifts the loading screen if one exists and is covering.
 */
#include "flow/level_container_placeholder_widget.h"

#include "flow/loading_screen_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelContainerPlaceholderWidget)

void LevelContainerPlaceholderWidget::OnCreate() {
  const Scene* scene = gameObject().scene();
  Log::Info("Level container scene \"{}\" opened", scene ? scene->name() : std::string());
  LoadingScreenManager* screen = LoadingScreenManager::loading_screen_manager;
  if (screen && screen->loading_screen_is_covering_screen()) screen->closeLoadingScreen({});
}

}  // namespace lumi
