/*
 * Reads the local SDK settings from JSON and answers lookups on them. Parse fills a temporary
 * record, gathers the faults from reading and from the range and duplicate checks into one error
 * list, and replaces the caller's settings if nothing was added to that list. The lookups scan
 * their lists in order, and a placement without an entry of its own falls back to the overall
 * outcome.
 */
#include "platform/sdk/local_sdk_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/json_document.h"

namespace lumi {

RewardedOutcome RewardedVideoSettings::OutcomeFor(std::string_view placement) const {
  for (const auto& p : placements) {
    // The first match wins; Parse rejects duplicates, but settings built in code do not pass
    // through that check.
    if (p.placement == placement) return p.outcome;
  }
  return outcome;
}

InterstitialOutcome InterstitialSettings::OutcomeFor(std::string_view placement) const {
  for (const auto& p : placements) {
    if (p.placement == placement) return p.outcome;
  }
  return outcome;
}

bool LocalSdkSettings::Answers(LevelReport report) const {
  // The list names the exceptions, so an empty one means that each report is answered.
  return std::find(unanswered_reports.begin(), unanswered_reports.end(), report) == unanswered_reports.end();
}

const EventArg* LocalSdkSettings::RemoteConfig(std::string_view key) const {
  for (const auto& e : remote_config) {
    // Points into remote_config, so it must not be kept across a change to that list.
    if (e.key == key) return &e.value;
  }
  return nullptr;
}

namespace {

void NotNegative(double value, const std::string& file, const std::string& pointer, std::vector<FieldError>& errors) {
  if (value < 0) errors.push_back({file, pointer, fmt::format("must be 0 or more, found {}", value)});
}

template <class List>
void UniquePlacements(const List& list, const std::string& file, const std::string& pointer,
                      std::vector<FieldError>& errors) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i].placement;
    // The pointer carries the zero-based index: the second rewarded entry gives
    // /rewarded/placements/1/placement.
    std::string at = fmt::format("{}/{}/placement", pointer, i);
    if (name.empty()) errors.push_back({file, at, "a placement needs a name"});
    if (!seen.insert(name).second) errors.push_back({file, at, fmt::format("placement \"{}\" is given twice", name)});
  }
}

}  // namespace

bool LocalSdkSettings::Parse(std::string_view text, const std::string& file, LocalSdkSettings& out,
                             std::vector<FieldError>& errors) {
  LocalSdkSettings s;
  // The caller's list may already hold errors, so success means that the count has not grown.
  std::size_t before = errors.size();
  // Values that fail to read keep their defaults, which pass the checks
  // below, so one look at the file lists every fault.
  ReadRecordFromText(text, s, FieldReader::Mode::strict, file, errors);
  NotNegative(s.ready_delay_seconds, file, "/ready_delay_seconds", errors);
  NotNegative(s.level_report_seconds, file, "/level_report_seconds", errors);
  NotNegative(s.closed_early_seconds, file, "/closed_early_seconds", errors);
  // With a length of 0 or less the comparison with the early close is skipped, so one bad value is
  // not reported twice. Equal times fail too: closing at 2 s is rejected for a 2 s advert.
  if (s.advert_seconds <= 0) {
    errors.push_back({file, "/advert_seconds", fmt::format("must be above 0, found {}", s.advert_seconds)});
  } else if (s.closed_early_seconds >= s.advert_seconds) {
    errors.push_back({file, "/closed_early_seconds",
                      fmt::format("an advert closed early must close before its end ({} s), found {}", s.advert_seconds,
                                  s.closed_early_seconds)});
  }
  NotNegative(s.rewarded.reload_seconds, file, "/rewarded/reload_seconds", errors);
  NotNegative(s.interstitial.reload_seconds, file, "/interstitial/reload_seconds", errors);
  UniquePlacements(s.rewarded.placements, file, "/rewarded/placements", errors);
  UniquePlacements(s.interstitial.placements, file, "/interstitial/placements", errors);
  for (std::size_t i = 0; i < s.rewarded.availability_changes.size(); ++i) {
    NotNegative(s.rewarded.availability_changes[i].at_seconds, file,
                fmt::format("/rewarded/availability_changes/{}/at_seconds", i), errors);
  }
  std::set<std::string> keys;
  for (std::size_t i = 0; i < s.remote_config.size(); ++i) {
    if (!keys.insert(s.remote_config[i].key).second) {
      errors.push_back({file, fmt::format("/remote_config/{}/key", i),
                        fmt::format("key \"{}\" is given twice", s.remote_config[i].key)});
    }
  }
  if (errors.size() != before) return false;
  // The stable sort keeps the file's order for equal times, so the later entry takes effect when
  // the last change passed is chosen.
  std::stable_sort(
      s.rewarded.availability_changes.begin(), s.rewarded.availability_changes.end(),
      [](const AvailabilityChange& a, const AvailabilityChange& b) { return a.at_seconds < b.at_seconds; });
  out = std::move(s);
  return true;
}

}  // namespace lumi
