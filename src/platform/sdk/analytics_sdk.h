// The analytics SDK, as the game sees it: design events with a numeric value
// (the A/B group the run plays in, for one).
#pragma once

#include <string>

namespace lumi {

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void DesignEvent(const std::string& event_id, double value) = 0;
};

}  // namespace lumi
