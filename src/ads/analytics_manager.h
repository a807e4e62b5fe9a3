// The analytics front on the persistent boot object: it reports the A/B
// group the run plays in and notes level restarts. Level reports themselves
// are made by the flow that waits for them, straight to the publishing SDK.
#pragma once

#include "platform/component.h"

namespace lumi {

class AnalyticsManager : public Component {
  LUMI_COMPONENT(AnalyticsManager)
 public:
  // The live front, set on creation (the first one wins) and cleared when it
  // goes.
  static AnalyticsManager* instance;

  // Logs "LogABTest called: {id}" and sends the design event "ABTest" with
  // the id as its value; a failure to send is logged and the game goes on.
  void LogABTest(int test_id);
  // Only the log line "LogLevelRestarted called".
  void LogLevelRestarted(int level);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace lumi
