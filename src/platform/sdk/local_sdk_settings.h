// How the local SDKs behave: how soon they are ready, how each advert ends,
// what remote configuration says. Tests set these in code; `lumi sim --sdk
// FILE` reads them from a JSON file, every key optional:
//
//   {"ready_delay_seconds": 0.5,          // Initialize → ready, real seconds
//    "level_report_seconds": 0,           // report → its completion, real seconds
//    "unanswered_reports": ["level_failed"],  // reports never answered (the flow waits for ever)
//    "advert_seconds": 2,                 // how long an advert stays on screen, real seconds
//    "closed_early_seconds": 1,           // when a "closed_early" advert is closed
//    "rewarded": {
//      "available": true,                 // videos at the start
//      "outcome": "rewarded",             // rewarded | closed_early | failed | unavailable
//      "placements": [{"placement": "Revive_RV", "outcome": "closed_early"}],
//      "reload_seconds": 0,               // no video for this long after one was shown
//      "availability_changes": [{"at_seconds": 30, "available": false}]},  // real seconds of the run
//    "interstitial": {
//      "ready": true,
//      "outcome": "shown",                // shown | closed_early | failed | unavailable
//      "placements": [{"placement": "Restart_Level", "outcome": "failed"}],
//      "reload_seconds": 0},
//    "remote_config": [{"key": "CharacterChangesAB", "value": 1}]}
//
// Outcomes: "rewarded"/"shown" stays its full time (a rewarded video then
// pays); "closed_early" is closed by the viewer after `closed_early_seconds`
// (no reward); "failed" never shows; "unavailable" means no advert for that
// placement (or at all, as the overall outcome).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/enum_table.h"
#include "platform/event_list.h"
#include "platform/fields.h"
#include "platform/sdk/publishing_sdk.h"

namespace lumi {

LUMI_ENUM(RewardedOutcome, rewarded = 0, closed_early = 1, failed = 2, unavailable = 3)
LUMI_ENUM(InterstitialOutcome, shown = 0, closed_early = 1, failed = 2, unavailable = 3)

struct RewardedPlacementSetting {
  std::string placement;
  RewardedOutcome outcome = RewardedOutcome::rewarded;
  template <class V>
  void Fields(V& v) {
    v("placement", placement, kFieldRequired);
    v("outcome", outcome, kFieldRequired);
  }
};

struct InterstitialPlacementSetting {
  std::string placement;
  InterstitialOutcome outcome = InterstitialOutcome::shown;
  template <class V>
  void Fields(V& v) {
    v("placement", placement, kFieldRequired);
    v("outcome", outcome, kFieldRequired);
  }
};

struct AvailabilityChange {
  double at_seconds = 0;
  bool available = true;
  template <class V>
  void Fields(V& v) {
    v("at_seconds", at_seconds, kFieldRequired);
    v("available", available, kFieldRequired);
  }
};

struct RemoteConfigEntry {
  std::string key;
  EventArg value;  // a text, number or bool; the game reads its text
  template <class V>
  void Fields(V& v) {
    v("key", key, kFieldRequired);
    v("value", value, kFieldRequired);
  }
};

struct RewardedVideoSettings {
  bool available = true;
  RewardedOutcome outcome = RewardedOutcome::rewarded;
  std::vector<RewardedPlacementSetting> placements;
  double reload_seconds = 0;
  std::vector<AvailabilityChange> availability_changes;
  template <class V>
  void Fields(V& v) {
    v("available", available);
    v("outcome", outcome);
    v("placements", placements);
    v("reload_seconds", reload_seconds);
    v("availability_changes", availability_changes);
  }
  // The outcome for a placement: its own, else the overall one.
  RewardedOutcome OutcomeFor(std::string_view placement) const;
};

struct InterstitialSettings {
  bool ready = true;
  InterstitialOutcome outcome = InterstitialOutcome::shown;
  std::vector<InterstitialPlacementSetting> placements;
  double reload_seconds = 0;
  template <class V>
  void Fields(V& v) {
    v("ready", ready);
    v("outcome", outcome);
    v("placements", placements);
    v("reload_seconds", reload_seconds);
  }
  InterstitialOutcome OutcomeFor(std::string_view placement) const;
};

struct LocalSdkSettings {
  double ready_delay_seconds = 0.5;
  double level_report_seconds = 0;
  std::vector<LevelReport> unanswered_reports;
  double advert_seconds = 2;
  double closed_early_seconds = 1;
  RewardedVideoSettings rewarded;
  InterstitialSettings interstitial;
  std::vector<RemoteConfigEntry> remote_config;

  template <class V>
  void Fields(V& v) {
    v("ready_delay_seconds", ready_delay_seconds);
    v("level_report_seconds", level_report_seconds);
    v("unanswered_reports", unanswered_reports);
    v("advert_seconds", advert_seconds);
    v("closed_early_seconds", closed_early_seconds);
    v("rewarded", rewarded);
    v("interstitial", interstitial);
    v("remote_config", remote_config);
  }

  bool Answers(LevelReport report) const;
  // The value for `key`, or null when there is none.
  const EventArg* RemoteConfig(std::string_view key) const;

  // Reads settings from JSON text strictly (unknown keys, wrong types and
  // impossible values are each an error naming `file` and the JSON pointer).
  // Availability changes are put in time order.
  static bool Parse(std::string_view text, const std::string& file, LocalSdkSettings& out,
                    std::vector<FieldError>& errors);
};

}  // namespace lumi
