// The shield a rewarded pick-up gives the Lumi: wrong choices of her lane
// within three units are switched off before she reaches them, the bot's are
// left alone; one check however often it is switched on, none once it is
// off; the short buff after a continue; and the pick-up that pays for it
// with a rewarded video, in a booted game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "player/lumi_character_controller_widget.h"
#include "track/choice_meta_data_widget.h"
#include "track/gate_widget.h"
#include "track/rv_collecable_item_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

// She stands at (0, 0, -5). Her lane's section holds a wrong hat gate and
// the asked-for one close by; the bot's lane a wrong gate as close; a wrong
// gate with no section is near, another wrong one far ahead.
constexpr const char* kShieldTrack = R"(,
  {"name": "lane", "components": [{"type": "ChoiceMetaDataWidget"}]},
  {"name": "bot_lane", "components": [{"type": "ChoiceMetaDataWidget"}]},
  {"template": "track/gate", "name": "wrong", "position": [0.8, 0, -4], "set": {"GateWidget": {
     "gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "halo_hat"}}},
  {"template": "track/gate", "name": "right", "position": [-0.8, 0, -4], "set": {"GateWidget": {
     "gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat"}}},
  {"template": "track/gate", "name": "bots_wrong", "position": [-2, 0, -4], "set": {"GateWidget": {
     "gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "halo_hat"}}},
  {"template": "track/gate", "name": "loose", "position": [1.5, 0, -6.5], "set": {"GateWidget": {
     "gateType": "head", "gateProcess": "add"}}},
  {"template": "track/gate", "name": "far", "position": [0, 0, 3], "set": {"GateWidget": {
     "gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "halo_hat"}}})";

struct ShieldLevel : TrackFeedbackLevel {
  ShieldLevel() : TrackFeedbackLevel("", kShieldTrack) {
    if (!loaded) return;
    ChoiceMetaDataWidget* lane = Get<ChoiceMetaDataWidget>("level/lane");
    ChoiceMetaDataWidget* bot_lane = Get<ChoiceMetaDataWidget>("level/bot_lane");
    bot_lane->is_bot_choice = true;
    for (const char* gate : {"wrong", "right", "far"})
      Get<GateWidget>(std::string("level/") + gate)->SetChoiceMetaDataWidget(lane);
    Get<GateWidget>("level/bots_wrong")->SetChoiceMetaDataWidget(bot_lane);
  }
  bool Open(const char* gate) { return Find(std::string("level/") + gate)->GetComponent<Collider>()->enabled(); }
  GameObject& Bubble() { return runner->shield_renderer->gameObject(); }
};

TEST(Shield, SwitchesOffOnlyHerLanesWrongChoicesWithinThreeUnits) {
  ShieldLevel level;
  ASSERT_TRUE(level.loaded);
  ASSERT_FALSE(level.Bubble().active_self());
  level.runner->ActivateShield(true);
  level.Frames(20);
  EXPECT_TRUE(level.runner->shield_is_active);
  EXPECT_FALSE(level.Open("wrong"));
  EXPECT_TRUE(level.Open("right")) << "a good choice";
  EXPECT_TRUE(level.Open("bots_wrong")) << "the bot's choice";
  EXPECT_TRUE(level.Open("loose")) << "no choice record";
  EXPECT_TRUE(level.Open("far")) << "beyond three units";
  EXPECT_TRUE(level.Bubble().active_self());
  EXPECT_NEAR(level.Bubble().transform().local_scale().x, 0.01181825f, 1e-7f);
}

TEST(Shield, ASecondActivationKeepsOneCheckAndSwitchingOffStopsIt) {
  ShieldLevel level;
  ASSERT_TRUE(level.loaded);
  level.runner->ActivateShield(true);
  level.Frames(5);
  level.runner->ActivateShield(true);
  level.Frames(5);
  EXPECT_TRUE(level.runner->shield_check_running());
  EXPECT_FALSE(level.Open("wrong"));
  level.runner->ActivateShield(false);
  EXPECT_FALSE(level.runner->shield_is_active);
  EXPECT_FALSE(level.runner->shield_check_running());
  // Were a second check still running, it would switch this off again.
  level.Find("level/wrong")->GetComponent<Collider>()->SetEnabled(true);
  level.Frames(20);
  EXPECT_TRUE(level.Open("wrong"));
  EXPECT_FALSE(level.Bubble().active_self()) << "the bubble shrinks away";
}

TEST(Shield, TheBuffAfterAContinueClearsWrongChoicesForItsTimeWithoutTheBubble) {
  ShieldLevel level;
  ASSERT_TRUE(level.loaded);
  level.runner->ActivateTemporaryShieldBuff(0.5f);
  level.Frames(2);
  EXPECT_FALSE(level.Open("wrong"));
  EXPECT_FALSE(level.runner->shield_is_active);
  EXPECT_FALSE(level.Bubble().active_self());
  level.Frames(30);
  level.Find("level/wrong")->GetComponent<Collider>()->SetEnabled(true);
  level.Frames(2);
  EXPECT_TRUE(level.Open("wrong")) << "half a second later the buff is over";
}

// ------------------------------------------------- the rewarded pick-up --

// The game booted into its first level; a shield pick-up in front of her.
class ShieldPickUpRun : public test::BootRun {
 public:
  explicit ShieldPickUpRun(RewardedOutcome outcome) {
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      s.advert_seconds = 1;
      s.rewarded.outcome = outcome;
    });
    Start();
    RunUntilLogged("Level container scene \"level_0\" opened", 200);
    Frames(30);
    lumi = LumiCharacterControllerWidget::instance;
    if (!lumi) return;
    GameObject* o = w->InstantiateTemplate("track/rv_shield_pick_up");
    if (o) pick_up = o->GetComponent<RVCollecableItemWidget>();
    Frames(1);
  }
  Collider& Body() {
    std::vector<Collider*> colliders;
    lumi->gameObject().GetComponentsInChildren(colliders);
    for (Collider* c : colliders) {
      if (c->attached_body()) return *c;
    }
    return *colliders.front();
  }
  LumiCharacterControllerWidget* lumi = nullptr;
  RVCollecableItemWidget* pick_up = nullptr;
};

TEST(ShieldPickUp, AWatchedVideoTurnsTheShieldOnAndAFailedOneGivesNothing) {
  for (const RewardedOutcome outcome : {RewardedOutcome::rewarded, RewardedOutcome::failed}) {
    SCOPED_TRACE(EnumText(outcome));
    ShieldPickUpRun run(outcome);
    ASSERT_NE(run.lumi, nullptr);
    ASSERT_NE(run.pick_up, nullptr);
    run.pick_up->OnTriggerEnter(run.Body());
    EXPECT_FALSE(run.pick_up->gameObject().active_self()) << "taken";
    run.Frames(120);  // the one-second advert and its answer
    EXPECT_EQ(run.lumi->shield_is_active, outcome == RewardedOutcome::rewarded);
  }
}

TEST(ShieldPickUp, WithNoVideoToShowItStaysForALaterPass) {
  ShieldPickUpRun run(RewardedOutcome::unavailable);
  ASSERT_NE(run.lumi, nullptr);
  ASSERT_NE(run.pick_up, nullptr);
  run.pick_up->OnTriggerEnter(run.Body());
  EXPECT_TRUE(run.pick_up->gameObject().active_self());
  EXPECT_FALSE(run.lumi->shield_is_active);
}

}  // namespace
}  // namespace lumi
