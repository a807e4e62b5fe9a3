// The level designers' hooks: a volume that fires its calls once for the
// right runner, and named event lists fired by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/trigger_event_widget.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A volume at the origin whose calls write into a label, and a runner of
// the given tag that walks through it.
const char* kHookScene = R"({"objects": [
  {"name": "note", "components": [{"type": "Label"}]},
  {"name": "hook", "components": [
    {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 2]},
    {"type": "TriggerEventWidget", "EVENT": [{"target": "note", "operation": "SetText", "argument": "fired"}]}]},
  {"name": "named", "components": [{"type": "CommonAnimationsTrigger", "trigger_events": [
    {"event_name": "cheer", "EVENT": [{"target": "note", "operation": "SetText", "argument": "cheer"}]},
    {"event_name": "once", "disable_on_trigger": true,
     "EVENT": [{"target": "note", "operation": "SetText", "argument": "once"}]}]}]}]})";

// Each row pairs a runner's tag with a hook's target. The scene gives the hook no target, so the
// first two rows show what it does by default: it fires for "Player" and ignores "Bot". The third
// row switches it to the rival with SetTargetToBot.
TEST(TriggerEvent, FiresOnceForTheRightRunner) {
  struct Case {
    const char* name;
    const char* runner_tag;
    bool for_bot;
    bool fires;
  };
  const Case cases[] = {
      {"the Lumi", "Player", false, true},
      {"the rival in the Lumi's hook", "Bot", false, false},
      {"the rival in a hook of its lane", "Bot", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Content and world are built anew for each row, since a hook that fired is switched off and
    // could not serve the next one.
    test::TestContent content;
    content.Scene("hooks", kHookScene);
    test::TestWorld w(content.root());
    // The lookups below use what they find without a null check, so a failed load has to end the
    // test here.
    ASSERT_TRUE(w->LoadSceneNow("hooks", LoadSceneMode::replace));
    GameObject* hook = w->FindObject("hook");
    // The target is changed before the runner exists, so no contact can be judged by the old one.
    if (c.for_bot) hook->GetComponent<TriggerEventWidget>()->SetTargetToBot();
    GameObject& runner = w->CreateObject("runner");
    runner.SetTag(c.runner_tag);
    runner.AddComponent<PhysicsBody>();
    runner.AddComponent<SphereCollider>();
    // Forty steps of 0.25 carry the runner from z = -5 to z = 5. The box reaches from -1 to 1, so
    // a step is an eighth of its depth and cannot jump over it.
    runner.transform().SetPosition({0, 0, -5});
    Label* note = w->FindObject("note")->GetComponent<Label>();
    for (int i = 0; i < 40; ++i) {
      runner.transform().Translate({0, 0, 0.25f});
      w.Frames(1);
      if (note->text == "fired") note->SetText("seen");
    }
    EXPECT_EQ(note->text, c.fires ? "seen" : "") << "fired exactly once";
    EXPECT_EQ(hook->active_self(), !c.fires) << "a fired hook switches itself off";
  }
}

TEST(TriggerEvent, AHookForNoCharacterIsAContentFault) {
  test::TestContent content;
  content.Scene("bad", R"({"objects": [{"components": [{"type": "BoxCollider", "is_trigger": true},
      {"type": "TriggerEventWidget", "target_type": "Enemy"}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  EXPECT_FALSE(w->LoadSceneNow("bad", LoadSceneMode::replace, &errors));
  // An assert, because errors[0] is read next. Exactly one error also means that the missing box
  // size and the missing EVENT list are accepted.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("\"target_type\" \"Enemy\" is no character"), std::string::npos)
      << errors[0].message;
}

// TriggerEvent's result tells whether an entry fired: a spent entry and an unknown name both give
// false.
TEST(TriggerEvent, NamedEventsFireByName) {
  test::TestContent content;
  content.Scene("hooks", kHookScene);
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("hooks", LoadSceneMode::replace));
  auto* named = w->FindObject("named")->GetComponent<CommonAnimationsTrigger>();
  Label* note = w->FindObject("note")->GetComponent<Label>();
  EXPECT_TRUE(named->TriggerEvent("cheer"));
  EXPECT_EQ(note->text, "cheer");
  EXPECT_TRUE(named->TriggerEvent("cheer")) << "again and again";
  EXPECT_TRUE(named->TriggerEvent("once"));
  EXPECT_EQ(note->text, "once");
  // The note already reads "once", so a second firing would leave no trace unless the text is
  // cleared first.
  note->SetText("");
  EXPECT_FALSE(named->TriggerEvent("once")) << "an entry switched off on its trigger fires once";
  EXPECT_EQ(note->text, "");
  EXPECT_FALSE(named->TriggerEvent("nothing"));
}

}  // namespace
}  // namespace lumi
