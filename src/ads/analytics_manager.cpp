/*
 * Keeps one live analytics object reachable through a static pointer and sends the A/B group as a
 * design event, catching a failed send so that it ends in the log.
 */
#include "ads/analytics_manager.h"

#include <exception>

#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(AnalyticsManager)

AnalyticsManager* AnalyticsManager::instance = nullptr;

void AnalyticsManager::OnCreate() {
  if (!instance) instance = this;
}

void AnalyticsManager::OnDestroy() {
  // A duplicate that lost in OnCreate must not clear the pointer to the one still in use.
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::LogABTest(int test_id) {
  Log::Info("LogABTest called: {}", test_id);
  try {
    world().Service<Sdks>().analytics().DesignEvent("ABTest", double(test_id));
  } catch (const std::exception& e) {
    Log::Info("LogABTest ERROR: {}", e.what());
  } catch (...) {
    Log::Write("LogABTest ERROR: unknown exception");
  }
}

void AnalyticsManager::LogLevelRestarted(int /*level*/) { Log::Write("LogLevelRestarted called"); }

}  // namespace lumi
