/*
 * Reports the A/B group to the publishing SDK through a guarded call, so a failure there ends as
 * an error line in the log.
 */
#include "ads/analytics_manager.h"

#include <exception>

#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(AnalyticsManager)

AnalyticsManager* AnalyticsManager::instance = nullptr;

void AnalyticsManager::OnCreate() {
  // A second front created while one lives never takes over: once the first goes, the pointer
  // stays null until another is created.
  if (!instance) instance = this;
}

void AnalyticsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::LogABTest(int test_id) {
  Log::Info("LogABTest called: {}", test_id);
  GuardedCallReporting([&] { world().Service<Sdks>().analytics().DesignEvent("ABTest", double(test_id)); },
                       [](std::string_view what) { Log::Error("LogABTest ERROR: {}", what); });
}

void AnalyticsManager::LogLevelRestarted(int /*level*/) { Log::Write("LogLevelRestarted called"); }

}  // namespace lumi
