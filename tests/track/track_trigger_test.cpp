// Who sets off each thing on the track: every kind states its rules (the
// Lumi, the rival, once, its burst) in one record that one base reads, so
// the table below is what a player sees at each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/particle_emitter.h"
#include "track/collision_selection_widget.h"
#include "track/gate_widget.h"
#include "track/key_item_collectable_widget.h"
#include "track/money_item_widget.h"
#include "track/parts_item_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

struct TriggerCase {
  const char* name;  // the object's name under the level
  const char* object;
  // Set off by the Lumi, by the rival, by a body with another tag.
  bool lumi, rival, stranger;
};

// Each far from the characters (they stand at z = -5), so only the touches
// the test makes count.
const TriggerCase kTriggers[] = {
    {"gate", R"({"template": "track/gate", "name": "gate", "position": [0, 0, 20]})", true, true, false},
    {"player_only_gate",
     R"({"template": "track/gate", "name": "player_only_gate", "position": [0, 0, 24],
         "set": {"GateWidget": {"player_only_gate": true}}})",
     true, false, false},
    {"hat", R"({"template": "track/pick_ups/santa_hat", "name": "hat", "position": [0, 0, 28]})", true, true, false},
    {"mount_hat", R"({"template": "track/pick_ups/alpaca_cowboi_hat", "name": "mount_hat", "position": [0, 0, 32]})",
     true, false, false},
    {"ring", R"({"template": "track/key_item_ring", "name": "ring", "position": [0, 0, 36]})", true, false, false},
    {"coin", R"({"template": "track/coin", "name": "coin", "position": [0, 0, 40]})", true, false, false},
    {"key", R"({"template": "track/chest_key", "name": "key", "position": [0, 0, 44]})", true, false, false},
    {"selector",
     R"({"name": "selector", "position": [0, 0, 48], "components": [
          {"type": "SphereCollider", "is_trigger": true, "radius": 0.5},
          {"type": "CollisionSelectionWidget", "gateWidget": "level/gate"}]})",
     true, false, false},
};

TrackTriggerWidget* TriggerOf(TrackFeedbackLevel& level, const std::string& name) {
  GameObject* object = level.Find("level/" + name);
  return object ? object->GetComponent<TrackTriggerWidget>() : nullptr;
}

TEST(TrackTriggers, EachKindIsSetOffOnlyByTheCharactersItsRulesName) {
  std::string objects;
  for (const TriggerCase& c : kTriggers) objects += std::string(", ") + c.object;
  for (const char* passer : {"lumi", "bot", "stranger"}) {
    SCOPED_TRACE(passer);
    TrackFeedbackLevel level("", objects);
    ASSERT_TRUE(level.loaded);
    for (const TriggerCase& c : kTriggers) {
      SCOPED_TRACE(c.name);
      TrackTriggerWidget* trigger = TriggerOf(level, c.name);
      ASSERT_NE(trigger, nullptr);
      ASSERT_FALSE(trigger->triggered);
      trigger->OnTriggerEnter(level.BodyOf(passer));
      const std::string who = passer;
      const bool expected = who == "lumi" ? c.lumi : who == "bot" ? c.rival : c.stranger;
      EXPECT_EQ(trigger->triggered, expected);
    }
  }
}

// The gate burst plays for a touch that counts and for nothing else: the
// rival running through a player-only gate leaves it standing, unlit.
TEST(TrackTriggers, TheBurstPlaysOnlyForATouchThatCounts) {
  struct BurstCase {
    const char* what;
    const char* passer;
    bool player_only;
    bool burst;
  };
  const BurstCase cases[] = {
      {"the Lumi through a gate", "lumi", false, true},
      {"the rival through a gate", "bot", false, true},
      {"the Lumi through a player-only gate", "lumi", true, true},
      {"the rival through a player-only gate", "bot", true, false},
      {"another body through a gate", "stranger", false, false},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.what);
    TrackFeedbackLevel level("", std::string(R"(, {"template": "track/gate", "name": "gate", "position": [0, 0, 20],
        "set": {"GateWidget": {"player_only_gate": )") +
                                     (c.player_only ? "true" : "false") + "}}}");
    ASSERT_TRUE(level.loaded);
    const ParticleEmitter* burst = level.Get<ParticleEmitter>("feedback/effects/gate_collected_good");
    ASSERT_NE(burst, nullptr);
    ASSERT_FALSE(burst->IsAlive());
    level.Get<GateWidget>("level/gate")->OnTriggerEnter(level.BodyOf(c.passer));
    EXPECT_EQ(burst->IsAlive(), c.burst);
    EXPECT_EQ(level.Find("level/gate")->active_self(), !c.burst) << "a gate that bursts is spent";
  }
}

}  // namespace
}  // namespace lumi
