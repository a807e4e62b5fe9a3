// The touch layers: which finger a layer follows and what its processor
// hears, frame by frame; and the home's floating joystick.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"
#include "player/character_movement_widget.h"
#include "player/touch_controller_joystick_widget.h"
#include "player/touch_interaction_widget.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A processor that writes down what it hears.
class RecordingTouchProcessor : public TouchInteractionProcessorWidget {
  // Together with the registration below, this lets a scene's JSON create the recorder by its type
  // name, so the layer finds it through the same reference field as a real processor.
  LUMI_COMPONENT(RecordingTouchProcessor)
 public:
  // One list for down, move and up, so a test checks their order as well as their positions. Whole
  // coordinates print without decimals, which is why the expected texts read like \"down 100
  // 200\"; z is left out.
  std::vector<std::string> calls;
  // Counted apart from calls, because DoUpdateStuff comes on quiet frames too and would bury the
  // touch phases in the list.
  int updates = 0;
  void ProcessTouch(const glm::vec3& p) override { calls.push_back(fmt::format("down {} {}", p.x, p.y)); }
  void SetActiveFingerPos(const glm::vec2& p) override { calls.push_back(fmt::format("move {} {}", p.x, p.y)); }
  void ProcessTouchReleased(const glm::vec3& p) override { calls.push_back(fmt::format("up {} {}", p.x, p.y)); }
  void DoUpdateStuff() override { ++updates; }
};
LUMI_REGISTER_COMPONENT(RecordingTouchProcessor)

// What happens before one frame: finger events, or the layer switched.
struct FrameInput {
  // down_up puts a whole tap before a single frame, while deactivate and activate switch the layer
  // and use neither finger nor position. A cancel has no position either, so the layer must report
  // the last one it knew.
  enum Kind { down, move, up, cancel, down_up, deactivate, activate } kind;
  int finger = 0;
  glm::vec2 at{0.0f};
};
using Frame = std::vector<FrameInput>;

struct TouchCase {
  const char* name;
  // An entry is what happens before one frame, in the order listed. An empty entry is a frame
  // without events, such as a finger resting in place, and must add nothing to heard.
  std::vector<Frame> frames;
  std::vector<std::string> heard;
};

// The other cases use fingers 0 to 4, so the claiming hook, which is installed for all cases,
// leaves their touches alone.
constexpr int kInterfaceFinger = 7;  // the cases' interface takes this finger

TEST(TouchLayer, FollowsOneFingerAndReportsItsPhases) {
  using F = FrameInput;
  const TouchCase cases[] = {
      {"down, move, rest, lift",
       {{{F::down, 0, {100, 200}}}, {{F::move, 0, {150, 200}}}, {}, {{F::up, 0, {160, 210}}}},
       {"down 100 200", "move 150 200", "up 160 210"}},
      {"a second finger is ignored and not taken over when the first lifts",
       {{{F::down, 0, {10, 10}}},
        {{F::down, 1, {20, 20}}},
        {{F::move, 1, {25, 20}}},
        {{F::move, 0, {15, 10}}},
        {{F::up, 0, {16, 10}}},
        {{F::move, 1, {30, 20}}},
        {{F::up, 1, {30, 20}}},
        {{F::down, 2, {40, 40}}}},
       {"down 10 10", "move 15 10", "up 16 10", "down 40 40"}},
      {"two fingers down in one frame: the first listed is followed",
       {{{F::down, 3, {10, 10}}, {F::down, 4, {90, 90}}}, {{F::move, 4, {95, 90}}, {F::move, 3, {12, 10}}}},
       {"down 10 10", "move 12 10"}},
      {"the followed finger cancelled is a release; the next finger is then followed",
       {{{F::down, 0, {10, 10}}}, {{F::move, 0, {30, 10}}}, {{F::cancel, 0}}, {{F::down, 1, {50, 50}}}},
       {"down 10 10", "move 30 10", "up 30 10", "down 50 50"}},
      {"another finger cancelled changes nothing",
       {{{F::down, 0, {10, 10}}}, {{F::down, 1, {20, 20}}}, {{F::cancel, 1}}, {{F::move, 0, {12, 10}}}},
       {"down 10 10", "move 12 10"}},
      {"switched off with a finger down: one release at the last position, then deaf until switched on",
       {{{F::down, 0, {10, 10}}},
        {{F::move, 0, {30, 10}}},
        {{F::deactivate}},
        {{F::move, 0, {40, 10}}},
        {{F::up, 0, {40, 10}}},
        {{F::activate}},
        {{F::down, 1, {70, 70}}}},
       {"down 10 10", "move 30 10", "up 30 10", "down 70 70"}},
      {"switched on again while following: the forgotten finger's release is reported",
       {{{F::down, 0, {10, 10}}}, {{F::activate}}, {{F::move, 0, {20, 10}}}, {{F::up, 0, {20, 10}}}},
       {"down 10 10", "up 10 10"}},
      {"a finger the interface took is not the game's",
       {{{F::down, kInterfaceFinger, {10, 10}}},
        {{F::move, kInterfaceFinger, {20, 10}}},
        {{F::up, kInterfaceFinger, {20, 10}}},
        {{F::down, 0, {60, 60}}}},
       {"down 60 60"}},
      {"a tap within one frame is still a touch", {{{F::down_up, 0, {5, 6}}}, {}}, {"down 5 6", "up 5 6"}},
  };
  for (const TouchCase& c : cases) {
    // Content and world are built anew for each case, so no followed finger, recorded call or hook
    // carries over to the next.
    test::TestContent content;
    content.Scene("s", R"({"objects": [
        {"name": "processor", "components": [{"type": "RecordingTouchProcessor"}]},
        {"name": "layer", "components": [{"type": "TouchInteractionWidget", "touchInteractionProcessorWidget": "processor"}]}]})");
    test::TestWorld w(content.root());
    ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace)) << c.name;
    auto* processor = w->FindObject("processor")->GetComponent<RecordingTouchProcessor>();
    auto* layer = w->FindObject("layer")->GetComponent<TouchInteractionWidget>();
    EXPECT_EQ(TouchInteractionWidget::instance, layer) << c.name;
    // The interface takes its finger in the input phase, as a button does.
    w->AddFrameHook(FramePhase::input, [&] {
      if (w->input().FindTouch(kInterfaceFinger)) w->input().Claim(kInterfaceFinger);
    });
    int active_frames = 0;
    for (const Frame& frame : c.frames) {
      for (const FrameInput& in : frame) {
        switch (in.kind) {
          case FrameInput::down:
            w->input().FingerDown(in.finger, in.at);
            break;
          case FrameInput::move:
            w->input().FingerMove(in.finger, in.at);
            break;
          case FrameInput::up:
            w->input().FingerUp(in.finger, in.at);
            break;
          case FrameInput::cancel:
            w->input().FingerCancel(in.finger);
            break;
          case FrameInput::down_up:
            w->input().FingerDown(in.finger, in.at);
            w->input().FingerUp(in.finger, in.at);
            break;
          case FrameInput::deactivate:
            // The switch happens between frames. The release carries the last position the layer
            // heard: in the switched-off case that is 30 10, and the move to 40 10 made while the
            // layer is off never shows up.
            layer->Activate(false);
            break;
          case FrameInput::activate:
            // On a layer that is already following, this drops the finger. The case goes down at
            // 10 10, so \"up 10 10\" is reported, and the later move and lift at 20 10 go unheard
            // although that finger is still on the screen.
            layer->Activate(true);
            break;
        }
      }
      // One frame for the whole entry, so events listed together reach the layer in the same
      // frame. That is what makes the two-fingers-at-once and the tap cases possible.
      w.Frames(1);
      // The layer is switched only before a frame, so its state afterwards also held during it.
      // The switched-off case has seven frames with the layer off in the third to fifth, so four
      // updates are expected.
      active_frames += layer->enabled() ? 1 : 0;
    }
    EXPECT_EQ(processor->calls, c.heard) << c.name;
    EXPECT_EQ(processor->updates, active_frames) << c.name << ": the processor's frame call while the layer is on";
  }
}

TEST(TouchLayer, AProcessorWithoutAnOperationSaysSoOnce) {
  test::TestContent content;
  content.Scene("s", R"({"objects": [
      {"name": "joystick", "components": [{"type": "TouchControllerJoystickWidget"}]},
      {"name": "layer", "components": [{"type": "TouchInteractionWidget_Joystick", "touchInteractionProcessorWidget": "joystick"}]}]})");
  test::TestWorld w(content.root());
  LogCapture log;
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  auto* joystick = w->FindObject("joystick")->GetComponent<TouchControllerJoystickWidget>();
  joystick->EnableSystem();
  // The second call is the point of the test: an operation that might be called every frame may
  // log its message once, not once per call.
  joystick->EnableSystem();
  EXPECT_EQ(log.Count("Error: TouchControllerJoystickWidget.EnableSystem is not implemented (called on joystick)"), 1);
}

// ------------------------------------------------------------ joystick --

struct JoystickCase {
  const char* name;
  glm::vec2 finger;     // where the finger moves after going down at (500, 500)
  // The finger's distance from the ring divided by the reach of 50, capped at 1. So 30 pixels give
  // 0.6, 20 give 0.4, and 80 give 1 instead of 1.6.
  float progress;       // the push handed to the character
  glm::vec2 ring;       // where the ring ends up
  // Screen x becomes world x and screen y becomes world z, scaled to length 1 so that the strength
  // of the push stays in progress alone. On the ring itself there is no direction, and the
  // expected vector is zero, not the result of a division by zero.
  glm::vec3 direction;  // the character's walking direction
};

// Beyond the reach the ring is pulled along until it is 50 behind the finger. In the diagonal case
// the finger is (60, 80) away, a distance of 100 in direction (0.6, 0.8), so the ring ends at (560
// − 30, 580 − 40) = (530, 540).
TEST(Joystick, PushesByTheFingersReachAndDragsTheRingBeyondIt) {
  const JoystickCase cases[] = {
      {"inside the reach: the ring stays", {530, 500}, 0.6f, {500, 500}, {1, 0, 0}},
      {"80 from the ring with a reach of 50: full push, the ring 50 behind", {580, 500}, 1.0f, {530, 500}, {1, 0, 0}},
      {"diagonal beyond the reach", {560, 580}, 1.0f, {530, 540}, {0.6f, 0, 0.8f}},
      {"upwards is forward", {500, 520}, 0.4f, {500, 500}, {0, 0, 1}},
      {"on the ring: no push, no direction", {500, 500}, 0.0f, {500, 500}, {0, 0, 0}},
  };
  for (const JoystickCase& c : cases) {
    test::TestContent content;
    // The visuals start inactive, so finding them active after the touch proves that the joystick
    // switched them on.
    content.Scene("s", R"({"objects": [
        {"name": "walker", "components": [{"type": "CharacterMovementWidget"}]},
        {"name": "visuals", "active": false},
        {"name": "joystick", "components": [{"type": "TouchControllerJoystickWidget",
            "joystick_visual_holder": "visuals", "characterWidget": "walker", "max_joystick_knob_range_radius": 50}]},
        {"name": "layer", "components": [{"type": "TouchInteractionWidget_Joystick",
            "touchInteractionProcessorWidget": "joystick"}]}]})");
    test::TestWorld w(content.root());
    ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace)) << c.name;
    auto* joystick = w->FindObject("joystick")->GetComponent<TouchControllerJoystickWidget>();
    auto* walker = w->FindObject("walker")->GetComponent<CharacterMovementWidget>();
    GameObject* visuals = w->FindObject("visuals");
    w->input().FingerDown(0, {500, 500});
    w.Frames(1);
    EXPECT_TRUE(visuals->active_self()) << c.name << ": shown while the finger is down";
    EXPECT_TRUE(walker->allowed_to_move()) << c.name;
    // The ring is placed where the finger lands, so the distance between them is 0 in this first
    // frame, whatever the screen position.
    EXPECT_EQ(walker->speed_control_multiplier(), 0.0f) << c.name << ": the push starts from nothing";
    w->input().FingerMove(0, c.finger);
    w.Frames(1);
    EXPECT_NEAR(walker->speed_control_multiplier(), c.progress, 1e-5f) << c.name;
    EXPECT_NEAR(glm::length(walker->direction() - c.direction), 0.0f, 1e-5f) << c.name;
    // Despite its name, first_touch_pos is the ring's current centre and moves with it once the
    // finger passes the reach; it does not keep the point first touched.
    EXPECT_NEAR(glm::length(glm::vec2(joystick->first_touch_pos) - c.ring), 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(glm::vec2(joystick->resulting_knob_pos) - c.finger), 0.0f, 1e-4f)
        << c.name << ": the knob is under the finger";
    w->input().FingerUp(0, c.finger);
    w.Frames(1);
    EXPECT_FALSE(visuals->active_self()) << c.name;
    EXPECT_FALSE(walker->allowed_to_move()) << c.name;
    // Lifting must clear the push as well as the permission to move. Otherwise the next touch
    // could start with the strength of the previous one.
    EXPECT_EQ(walker->speed_control_multiplier(), 0.0f) << c.name;
  }
}

TEST(Joystick, SensitivityIsAShorterReach) {
  struct Row {
    float percent;
    float radius;
  };
  // The reach is 100 × (1 − sensitivity), held between 5 and 100. So 0.8 gives 20, while 0.99
  // would give 1 and is raised to 5. Shares outside 0 to 1 end at the same bounds: −1 gives 100
  // and 2 gives 5.
  const Row rows[] = {{0.0f, 100.0f}, {0.5f, 50.0f}, {0.8f, 20.0f}, {0.99f, 5.0f}, {-1.0f, 100.0f}, {2.0f, 5.0f}};
  test::TestContent content;
  content.Scene("s",
                R"({"objects": [{"name": "joystick", "components": [{"type": "TouchControllerJoystickWidget"}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  auto* joystick = w->FindObject("joystick")->GetComponent<TouchControllerJoystickWidget>();
  for (const Row& r : rows) {
    // All rows use the same joystick, so the radius has to be worked out from the fixed 100 and
    // not from its current value. Otherwise 0.8 after 0.5 would give 10 instead of 20.
    joystick->SetControlsSensitivityViaPercentage(r.percent);
    EXPECT_NEAR(joystick->max_joystick_knob_range_radius, r.radius, 1e-4f) << "sensitivity " << r.percent;
  }
}

}  // namespace
}  // namespace lumi
