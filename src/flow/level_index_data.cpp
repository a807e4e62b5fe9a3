#include "flow/level_index_data.h"

#include <algorithm>

#include "flow/global_systems_manager.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(LevelIndexDataSet_SO)

bool LevelIndexData::IsNoted(NotedWidget widget) const {
  return std::find(notedWidgets.begin(), notedWidgets.end(), widget) != notedWidgets.end();
}

bool LevelIndexDataSet_SO::isSpecialEventAllowed() const {
  const GlobalSystemsManager* boot = GlobalSystemsManager::globalSystemsManager;
  // Without a boot (a level opened on its own) the global switch keeps its
  // authored default, on.
  const bool global = boot ? boot->SPECIAL_EVENT_ALLOWED : true;
  return global && special_event_allowed;
}

std::string LevelInstanceSceneName(const std::string& level_name) { return kLevelInstanceSceneFolder + level_name; }

}  // namespace lumi
