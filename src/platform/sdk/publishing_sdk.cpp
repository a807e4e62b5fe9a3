/*
 * Names level reports for the SDK record and reads remote configuration as whole numbers, using
 * the text lookup that each implementation supplies.
 */
#include "platform/sdk/publishing_sdk.h"

#include <fmt/format.h>

#include <cstdlib>
#include <limits>

#include "platform/log.h"

namespace lumi {

const char* LevelReportCallName(LevelReport report) {
  switch (report) {
    case LevelReport::level_started: return "LevelStarted";
    case LevelReport::level_completed: return "LevelCompleted";
    case LevelReport::level_failed: return "LevelFailed";
    case LevelReport::level_revived: return "LevelRevived";
    case LevelReport::level_skipped: return "LevelSkipped";
    case LevelReport::rewarded_opportunity_missed: return "RewardedOpportunityMissed";
  }
  return "?";
}

int PublishingSdk::RemoteConfigInt(const std::string& key, int default_value) {
  std::string text = RemoteConfigValue(key, std::to_string(default_value));
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must parse: "12" gives 12, while "12a" stops at the "a" and gives the default,
  // as does empty text. The range check comes before the cast because long can be wider than int.
  if (text.empty() || end == text.c_str() || *end != 0 || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    Log::Once(
        "remote-config-int:" + key,
        fmt::format("Remote configuration \"{}\" is \"{}\", not a whole number; using {}", key, text, default_value));
    return default_value;
  }
  return int(value);
}

}  // namespace lumi
