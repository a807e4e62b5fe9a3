// Animation: curves, keyframe clips and their events, clip players on game
// or real time, animator state machines and pose routines, and the content
// checks of clips and controllers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/curve.h"
#include "platform/cameras/camera.h"
#include "platform/content.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {

// A fading picture: one plain float property, registered by name.
class AnimFadeWidget : public Component {
  LUMI_COMPONENT(AnimFadeWidget)
 public:
  // The two values have different names in content and in clips: Fields reads "alpha" and "fill"
  // from a scene, while tracks drive them as "color.a" and "fill_amount". A scene can therefore
  // start the picture at alpha 0, as the loading screen test does, and a track then takes the same
  // float over.
  float alpha = 1;
  float fill = 0;
  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("fill", fill);
  }
  // Ties the names a clip track may use to plain float members. A name missing here, such as
  // "color.r", is reported by the content check as no animated property of this type.
  static void Properties(PropertyTable<AnimFadeWidget>& props) {
    props.Add("color.a", &AnimFadeWidget::alpha);
    props.Add("fill_amount", &AnimFadeWidget::fill);
  }
};
LUMI_REGISTER_COMPONENT(AnimFadeWidget)

// Properties of its own making, as a renderer's material channels are: any
// "material.<name>" is one.
class AnimChannelWidget : public Component {
  LUMI_COMPONENT(AnimChannelWidget)
 public:
  // Parallel lists: an id is an index into both, so they must grow together and keep their order.
  // Removing or sorting entries would make ids already handed out point at other channels.
  std::vector<std::string> names;
  std::vector<float> values;
  // Makes a channel the first time its name is asked for and returns its index; asking again finds
  // the same one. On a fresh widget "material._Glow" gets id 0 with value 0, and the next new name
  // gets id 1. A name without the "material." prefix gets -1 and adds nothing.
  int FindAnimatedProperty(std::string_view name) const override {
    if (name.rfind("material.", 0) != 0) return -1;
    // The lookup is const in the base class, yet this one has to add to its lists, so constness is
    // cast away. That is defined behaviour as long as the widget itself was not created const.
    auto& self = const_cast<AnimChannelWidget&>(*this);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return int(i);
    }
    self.names.emplace_back(name);
    self.values.push_back(0);
    return int(names.size() - 1);
  }
  // The id is used as an index without a range check, so it must be one that FindAnimatedProperty
  // returned and not its -1.
  float GetAnimatedProperty(int id) const override { return values[std::size_t(id)]; }
  void SetAnimatedProperty(int id, float value) override { values[std::size_t(id)] = value; }
  // Looks a channel up without making it, so a test can tell that no track has asked for it: the
  // answer is then -1, while a channel made but not yet written reads 0.
  float Value(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return values[i];
    }
    return -1;
  }
};
LUMI_REGISTER_COMPONENT(AnimChannelWidget)

// Notes the calls animations make on it, with the game clock.
class AnimCallRecorderWidget : public Component {
  LUMI_COMPONENT(AnimCallRecorderWidget)
 public:
  std::vector<std::string> calls;
  // Offers the two methods under the names that clip events and state calls in content use. Note
  // takes a text and Hide takes nothing; the content check compares an event's argument with that,
  // so an integer for Note is refused.
  static void Operations(OperationTable<AnimCallRecorderWidget>& ops) {
    ops.Add("Note", &AnimCallRecorderWidget::Note);
    ops.Add("Hide", &AnimCallRecorderWidget::Hide);
  }
  void Note(const std::string& what) { calls.push_back(what); }
  // Switches off the whole object and not just this component. In the rig the clip player sits on
  // the same object, so an event that calls this disables the player in the middle of its own
  // pass.
  void Hide() { gameObject().SetActive(false); }
  // Joins the calls in the order they came, so one string comparison checks both which calls
  // arrived and their order; no calls give an empty string.
  std::string Joined() const {
    std::string all;
    for (const auto& c : calls) all += (all.empty() ? "" : ",") + c;
    return all;
  }
};
LUMI_REGISTER_COMPONENT(AnimCallRecorderWidget)

namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;

// ------------------------------------------------------------- curves --

struct CurveCase {
  const char* name;
  Curve curve;
  float time;
  float expected;
};

// Compares single values worked out by hand. Between two keys a curve is a cubic shaped by their
// slopes: the eased one at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. The wrapped ones first
// fold the time into the keys' range: looping takes -0.25 to 0.75, and ping-pong takes 1.25 back
// to 0.75, so both give 7.5 on the ramp.
TEST(Curves, EvaluateEndpointsTangentsAndWraps) {
  Curve ramp = Curve::Linear(0, 0, 1, 10);
  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  // With smooth tangents the peak lies flat, since its neighbours are equally high, and the first
  // key leaves at slope 1. Half way up that makes 0.5 + 0.125 * (1 - 0) = 0.625, a little above
  // the straight line.
  Curve hill = Curve::FromPoints({{0, 0}, {1, 1}, {2, 0}});
  Curve looped = ramp;
  looped.wrap = CurveWrap::loop;
  Curve bounced = ramp;
  bounced.wrap = CurveWrap::ping_pong;
  Curve steep;  // explicit tangents: leaves 0 rising at slope 4, arrives flat
  // The numbers of a key are its time, its value, the slope it is reached with and the slope it is
  // left with. Half way, the slope of 4 adds 0.125 * 4 to the 0.5 of a flat start, which gives the
  // expected 1.0.
  steep.keys = {{0, 0, 0, 4}, {1, 1, 0, 0}};
  // Two keys share time 1, so the value jumps there from 0 to 5 with no stretch between them.
  // Their order in the list decides which side of the jump each one belongs to.
  Curve step = Curve::FromPoints({{0, 0}, {1, 0}, {1, 5}, {2, 5}}, CurveTangents::linear);
  Curve shuffled = Curve::FromPoints({{2, 20}, {0, 0}, {1, 10}}, CurveTangents::linear);
  const CurveCase cases[] = {
      {"empty curve is zero", Curve{}, 3, 0},
      {"one key is a constant", Curve::Constant(7), -5, 7},
      {"first key", ramp, 0, 0},
      {"last key", ramp, 1, 10},
      {"clamped before the keys", ramp, -2, 0},
      {"clamped after the keys", ramp, 9, 10},
      {"linear middle", ramp, 0.25f, 2.5f},
      {"flat tangents give a smoothstep", ease, 0.25f, 0.15625f},
      {"smooth peak is the key", hill, 1, 1},
      {"smooth follows the neighbours", hill, 0.5f, 0.625f},
      {"explicit tangents shape the stretch", steep, 0.5f, 1.0f},
      {"loop wraps forward", looped, 1.25f, 2.5f},
      {"loop wraps backward", looped, -0.25f, 7.5f},
      {"ping-pong comes back", bounced, 1.25f, 7.5f},
      {"ping-pong second pass forward", bounced, 2.25f, 2.5f},
      {"two keys at one time jump", step, 1.5f, 5},
      {"keys given out of order are sorted", shuffled, 1.5f, 15},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.name;
}

struct CurveHolder {
  Curve curve;
  template <class V>
  void Fields(V& v) {
    v("curve", curve);
  }
};

// Reads curves from content text and checks either the value at one time or the fault reported. A
// key is a pair of time and value, or four numbers that add its two slopes; three numbers fit
// neither form and are refused by key index. Curves that read cleanly must also survive being
// written and read again.
TEST(Curves, ContentFormReadsCompactKeysAndRoundTrips) {
  struct ReadCase {
    const char* name;
    const char* json;
    float time;
    float expected;
    const char* error;  // null: reads cleanly
  };
  const ReadCase cases[] = {
      {"two numbers take the curve's tangents", R"({"curve": {"keys": [[0, 0], [1, 4]], "tangents": "linear"}})",
       0.5f, 2, nullptr},
      {"four numbers keep their tangents", R"({"curve": {"keys": [[0, 0, 0, 4], [1, 1, 0, 0]]}})", 0.5f, 1.0f,
       nullptr},
      {"wrap by name", R"({"curve": {"keys": [[0, 0], [1, 4]], "wrap": "loop", "tangents": "linear"}})", 1.5f, 2,
       nullptr},
      {"three numbers are refused", R"({"curve": {"keys": [[0, 0, 1]]}})", 0, 0, "/curve: key 0 has 3 numbers"},
      {"unknown key is refused", R"({"curve": {"keys": [], "speed": 2}})", 0, 0, "/curve/speed: unknown key"},
  };
  for (const auto& c : cases) {
    CurveHolder h;
    std::vector<FieldError> errors;
    // Strict mode is what turns the stray "speed" key into an error.
    bool ok = ReadRecordFromText(c.json, h, FieldReader::Mode::strict, "curve.json", errors);
    // A refused curve has no value worth checking, so its time and expected columns are
    // placeholders and the case ends here. The fault is looked for inside the joined errors, which
    // leaves room for the file name and other text around it.
    if (c.error) {
      ASSERT_FALSE(ok) << c.name;
      std::string all;
      for (const auto& e : errors) all += e.ToString() + "\n";
      EXPECT_NE(all.find(c.error), std::string::npos) << c.name << ": " << all;
      continue;
    }
    ASSERT_TRUE(ok) << c.name;
    EXPECT_NEAR(h.curve.Evaluate(c.time), c.expected, 1e-4f) << c.name;
    // Written out and read back, the curve is the same curve.
    std::string text = WriteRecordToText(h);
    CurveHolder back;
    ASSERT_TRUE(ReadRecordFromText(text, back, FieldReader::Mode::strict, "again.json", errors)) << text;
    // Samples before the first key and past the last one too, where the wrap decides the value, so
    // a wrap lost in writing would show. The step of 0.125 is exact in binary, so the times do not
    // drift.
    for (float t = -0.5f; t < 2.0f; t += 0.125f) {
      EXPECT_FLOAT_EQ(back.curve.Evaluate(t), h.curve.Evaluate(t)) << c.name << " at " << t;
    }
  }
}

// -------------------------------------------------------------- clips --

std::shared_ptr<AnimationClip_SO> MakeClip(const std::string& name, ClipWrap wrap, float length) {
  auto clip = std::make_shared<AnimationClip_SO>();
  // Players know a clip by the last part of this name: "animations/show" is played as "show", and
  // "ui/money_added_legacy" as "money_added_legacy".
  clip->set_asset_name(name);
  clip->wrap = wrap;
  clip->length = length;
  return clip;
}

// An empty path means the object that carries the player or animator, and other paths lead down
// from it. An empty component means the Transform, so "" and "Transform" reach the same
// properties.
ClipTrack Track(std::string path, std::string component, std::string property, Curve curve) {
  return ClipTrack{std::move(path), std::move(component), std::move(property), std::move(curve)};
}

// With no target the operation goes to the player's own object, where the rig keeps its recorder.
// The argument is set to a text even when that text is empty, so an event for an operation without
// arguments has to have it cleared afterwards.
ClipEvent Event(float time, std::string operation, std::string argument, std::string target = "") {
  ClipEvent e;
  e.time = time;
  e.target = std::move(target);
  e.operation = std::move(operation);
  e.argument.value = std::move(argument);
  return e;
}

// A root with an "icon" child carrying the property widgets, and a recorder.
struct Rig {
  // The world owns the objects and components; the pointers below only refer into it and are good
  // until their object is destroyed or the rig goes.
  test::TestWorld w;
  GameObject* root;
  GameObject* icon;
  AnimFadeWidget* fade;
  AnimChannelWidget* channels;
  AnimCallRecorderWidget* recorder;
  Rig() {
    root = &w->CreateObject("root");
    icon = &w->CreateObject("icon", &root->transform());
    fade = &icon->AddComponent<AnimFadeWidget>();
    channels = &icon->AddComponent<AnimChannelWidget>();
    recorder = &root->AddComponent<AnimCallRecorderWidget>();
  }
  // Adds a player with the given clips to the root or to another object. Playing automatically is
  // turned off so that the test decides on which frame a clip starts. The first clip in the list
  // is the one Play() without a name picks.
  ClipPlayer& Player(std::vector<std::shared_ptr<AnimationClip_SO>> clips, GameObject* on = nullptr) {
    GameObject& o = on ? *on : *root;
    o.SetActive(false);  // so fields are in place before OnEnable
    auto& p = o.AddComponent<ClipPlayer>();
    p.play_automatically = false;
    for (auto& c : clips) p.clips.emplace_back(c);
    o.SetActive(true);
    return p;
  }
};

// One clip drives the three kinds of target: transform axes, a property from a type's table and
// one the component makes on request. The first frame shows time 0, so 30 more frames of a
// sixtieth stand at 0.5 s: position 5, rotation 45, scale 1 + 2 * 0.5 = 2 and glow 2 + 2 * 0.5 =
// 3.
TEST(Clips, DriveTransformAxesAndComponentProperties) {
  Rig rig;
  auto clip = MakeClip("animations/show", ClipWrap::once, 1);
  clip->tracks = {
      Track("icon", "", "position.y", Curve::Linear(0, 0, 1, 10)),
      Track("icon", "Transform", "rotation.y", Curve::Linear(0, 0, 1, 90)),
      Track("icon", "", "scale.x", Curve::Linear(0, 1, 1, 3)),
      Track("icon", "AnimFadeWidget", "color.a", Curve::Linear(0, 0, 1, 1)),
      Track("icon", "AnimChannelWidget", "material._Glow", Curve::Linear(0, 2, 1, 4)),
  };
  ClipPlayer& player = rig.Player({clip});
  rig.icon->transform().SetLocalPosition({5, 0, 0});  // an axis no track drives
  ASSERT_TRUE(player.Play("show"));
  rig.w.Frames(1);
  EXPECT_FLOAT_EQ(rig.icon->transform().local_position().y, 0) << "the first frame shows the clip's start";
  rig.w.Frames(30);
  Transform& t = rig.icon->transform();
  EXPECT_NEAR(t.local_position().y, 5, 1e-3f);
  EXPECT_FLOAT_EQ(t.local_position().x, 5) << "axes without a track keep their value";
  EXPECT_NEAR(t.LocalEulerAngles().y, 45, 1e-2f);
  EXPECT_NEAR(t.local_scale().x, 2, 1e-3f);
  EXPECT_FLOAT_EQ(t.local_scale().y, 1);
  EXPECT_NEAR(rig.fade->alpha, 0.5f, 1e-3f) << "a property from the type's table";
  EXPECT_NEAR(rig.channels->Value("material._Glow"), 3, 1e-3f) << "a property the component makes itself";
  // That makes 70 frames after the first, past the 60 the one-second clip needs, so the player has
  // had time to reach the end and drop out of the system's list.
  rig.w.Frames(40);
  EXPECT_FALSE(player.IsPlaying()) << "a once clip stops at its end";
  // A quaternion and its negative are the same turn, so the size of the dot product is compared
  // with 1 and its sign ignored.
  EXPECT_NEAR(std::fabs(glm::dot(t.local_rotation(), EulerDegrees({0, 90, 0}))), 1, 1e-5f);
  EXPECT_NEAR(t.local_position().y, 10, 1e-4f) << "and stays on its last pose";
  EXPECT_EQ(rig.w->Service<AnimationSystem>().player_count(), 0u) << "an idle player is not walked";
}

// Drives one to three rotation axes and compares the result with EulerDegrees of the same angles.
// The cases with one axis check direction and sign; {20, 110, -35} comes out right only if the
// axes are combined in the same order, since turns about different axes do not commute.
TEST(Clips, RotationTracksTurnInTheEditorsAxisOrder) {
  const glm::vec3 cases[] = {{30, 0, 0}, {0, -45, 0}, {0, 0, 60}, {20, 110, -35}, {0, 200, 10}};
  for (const glm::vec3& e : cases) {
    Rig rig;
    auto clip = MakeClip("animations/turn", ClipWrap::hold, 1);
    for (int a = 0; a < 3; ++a) {
      // An axis at zero gets no track, so the cases also cover clips that drive some of the axes
      // while the others keep the zero set below.
      if (e[a] != 0) {
        clip->tracks.push_back(Track("icon", "", fmt::format("rotation.{}", "xyz"[a]), Curve::Constant(e[a])));
      }
    }
    rig.icon->transform().SetLocalEulerAngles({0, 0, 0});
    rig.Player({clip}).Play();
    rig.w.Frames(1);
    float same = std::fabs(glm::dot(rig.icon->transform().local_rotation(), EulerDegrees(e)));
    EXPECT_NEAR(same, 1, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
}

// Plays a clip with events at given times through frames of chosen lengths and compares the order
// they fired in. Looping 3.1 s over a one-second clip passes 0.25, 1.25 and 2.25, so that event
// fires three times. Ping-pong over 1.9 s meets 0.25 and 0.75 going up, then 0.75 at 1.25 s and
// 0.25 at 1.75 s coming back.
TEST(Clips, EventsFireOncePerPassAlsoWhenAFrameSkipsSeveral) {
  struct EventCase {
    const char* name;
    ClipWrap wrap;
    std::vector<float> event_times;
    std::vector<double> frames;  // seconds of each frame after the first
    const char* fired;
    bool playing_after;
  };
  // Events on the ends are the delicate ones. Looping to exactly 1.0 s fires the end of that pass
  // and then the start of the next, so two seconds give 0,1,0,1,0. Ping-pong at 1.0 s only turns
  // round, so the event there fires once and not once for each direction.
  const EventCase cases[] = {
      {"once, frame by frame", ClipWrap::once, {0, 0.5f, 1}, std::vector<double>(70, 1.0 / 60), "0,0.5,1", false},
      {"once, one long frame passes them all in order", ClipWrap::once, {1, 0.5f, 0}, {5.0}, "0,0.5,1", false},
      {"hold fires its events once and keeps playing", ClipWrap::hold, {0.5f}, {0.75, 3.0}, "0.5", true},
      {"loop, one long frame passes three times", ClipWrap::loop, {0.25f}, {3.1}, "0.25,0.25,0.25", true},
      {"loop, the end of one pass and the start of the next", ClipWrap::loop, {0, 1}, {0.5, 0.5, 0.5, 0.5},
       "0,1,0,1,0", true},
      {"ping-pong turns once at each end", ClipWrap::ping_pong, {0, 1}, {1.0, 1.0, 0.5}, "0,1,0", true},
      {"ping-pong meets events backwards", ClipWrap::ping_pong, {0.25f, 0.75f}, {1.9}, "0.25,0.75,0.75,0.25",
       true},
  };
  for (const auto& c : cases) {
    Rig rig;
    auto clip = MakeClip("animations/beats", c.wrap, 1);
    // The event's own time is its argument, so the recorder's text reads as the list of times that
    // fired.
    for (float t : c.event_times) clip->events.push_back(Event(t, "Note", fmt::format("{}", t)));
    ClipPlayer& player = rig.Player({clip});
    ASSERT_TRUE(player.Play());
    // The first frame after Play stands at time 0 and fires the events placed there; the frames of
    // the case are counted from it.
    rig.w.Frames(1);
    // Steps the world by the whole length at once. Calling Frames instead would cut it into short
    // frames, and no single frame would pass several events.
    for (double s : c.frames) rig.w->StepFrame(Time::SecondsToTicks(s));
    EXPECT_EQ(rig.recorder->Joined(), c.fired) << c.name;
    EXPECT_EQ(player.IsPlaying(), c.playing_after) << c.name;
  }
}

// One frame of 5 s would pass all three events five times over. The second event stops the player
// or hides its object, so the rest of that frame must be dropped: neither "b" nor another "a" may
// follow.
TEST(Clips, AnEventThatStopsOrSwitchesOffThePlayerEndsThePass) {
  for (const char* stopper : {"Stop", "Hide"}) {
    Rig rig;
    auto clip = MakeClip("animations/beats", ClipWrap::loop, 1);
    clip->events = {Event(0.25f, "Note", "a"), Event(0.5f, stopper, ""), Event(0.75f, "Note", "b")};
    // Hide takes no argument, and Event() would leave an empty text here, which is not the same as
    // none.
    clip->events[1].argument = {};
    ClipPlayer& player = rig.Player({clip});
    player.Play();
    rig.w.Frames(1);
    rig.w->StepFrame(Time::SecondsToTicks(5));
    EXPECT_EQ(rig.recorder->Joined(), "a") << stopper << ": nothing after the stopping event";
    // The two stoppers end differently: Stop leaves an enabled player that no longer plays, while
    // Hide leaves one that is not active. Either is enough, so only playing and active together is
    // a failure.
    EXPECT_FALSE(player.IsPlaying() && player.IsActiveAndEnabled()) << stopper;
  }
}

// Two objects play the same clip on different clocks while game time runs at a ten-thousandth.
// After 31 frames the real-time one stands at 30 / 60 = 0.5, and the other has moved about 0.5 *
// 0.0001 = 0.00005, well below the limit of 0.001.
TEST(Clips, RealTimeClipsMoveUnderSlowMotionGameTimeOnesDoNot) {
  Rig rig;
  auto clip = MakeClip("animations/rise", ClipWrap::once, 1);
  // The empty path lets one clip serve both players, each moving the object it sits on.
  clip->tracks = {Track("", "", "position.y", Curve::Linear(0, 0, 1, 1))};
  GameObject& slow = rig.w->CreateObject("slow");
  GameObject& menu = rig.w->CreateObject("menu");
  ClipPlayer& game_time = rig.Player({clip}, &slow);
  ClipPlayer& real_time = rig.Player({clip}, &menu);
  real_time.update_mode = AnimationUpdateMode::real_time;
  rig.w->time().SetTimeScale(0.0001);
  game_time.Play();
  real_time.Play();
  rig.w.Frames(31);
  EXPECT_NEAR(menu.transform().local_position().y, 0.5f, 1e-3f) << "real time goes on";
  EXPECT_LT(slow.transform().local_position().y, 1e-3f) << "game time all but stops";
  rig.w.Frames(40);
  EXPECT_FALSE(real_time.IsPlaying());
  EXPECT_TRUE(game_time.IsPlaying());
}

// Follows one player through its calls in order. The clip stands near 0.5 after 31 frames, goes
// back to 0 when played again, and is stopped near 0.25 after 15 more. The pose must then hold
// still, so it is compared with the value read right after Stop.
TEST(Clips, PlayByNameRestartsStopKeepsThePoseUnknownNamesLogOnce) {
  Rig rig;
  auto bump = MakeClip("ui/money_added_legacy", ClipWrap::once, 1);
  bump->tracks = {Track("", "", "position.x", Curve::Linear(0, 0, 1, 1))};
  auto shake = MakeClip("ui/not_enough_money_legacy", ClipWrap::loop, 1);
  ClipPlayer& player = rig.Player({bump, shake});
  LogCapture log;
  EXPECT_FALSE(player.Play("missing"));
  EXPECT_FALSE(player.Play("missing"));
  EXPECT_EQ(log.Count("has no clip \"missing\""), 1);
  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(player.IsPlaying("money_added_legacy")) << "the first clip is the default";
  rig.w.Frames(31);
  ASSERT_TRUE(player.Play("money_added_legacy"));
  rig.w.Frames(1);
  EXPECT_FLOAT_EQ(rig.root->transform().local_position().x, 0) << "playing again starts over";
  rig.w.Frames(15);
  player.Stop();
  float held = rig.root->transform().local_position().x;
  rig.w.Frames(10);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(rig.root->transform().local_position().x, held) << "stopping leaves the pose";
  std::string error;
  // Goes through the world's call by operation name, the way content reaches components, so it
  // also checks that the player offers "Play" with a text argument.
  ASSERT_TRUE(rig.w->Call(*rig.root, "Play", EventArg{std::string("not_enough_money_legacy")}, error)) << error;
  EXPECT_EQ(player.PlayingClipName(), "not_enough_money_legacy");
}

// The clip mixes one track whose target never existed with two whose target is destroyed while it
// plays. Neither may stop the clip, and playing twice must not repeat the message about the
// missing object.
TEST(Clips, AMissingTargetIsLoggedOnceAndAGoneOneIsSkipped) {
  Rig rig;
  auto clip = MakeClip("animations/show", ClipWrap::loop, 1);
  clip->tracks = {Track("nowhere", "", "position.y", Curve::Linear(0, 0, 1, 1)),
                  Track("icon", "AnimFadeWidget", "color.a", Curve::Linear(0, 0, 1, 1)),
                  Track("icon", "", "scale.y", Curve::Linear(0, 1, 1, 2))};
  ClipPlayer& player = rig.Player({clip});
  LogCapture log;
  player.Play();
  player.Play();
  EXPECT_EQ(log.Count("no object \"nowhere\""), 1);
  rig.w.Frames(10);
  // The player still holds tracks for this object, so the frames that follow check that it notices
  // the loss before writing. The rig's icon, fade and channels pointers must not be used from here
  // on.
  rig.w->Destroy(rig.icon);
  rig.w.Frames(10);  // the icon's tracks find their targets gone and write nothing
  EXPECT_TRUE(player.IsPlaying());
}

// ---------------------------------------------------------- animators --

std::shared_ptr<AnimatorController_SO> ReadController(const std::string& json) {
  // Reads the text the way a content file is read, but without a content folder. Reading is
  // strict, and a fault fails the test with its errors listed, yet the controller is still
  // returned because EXPECT does not leave the function.
  auto c = std::make_shared<AnimatorController_SO>();
  c->set_asset_name("animations/test_controller");
  std::vector<FieldError> errors;
  bool ok = ReadRecordFromText(json, *c, FieldReader::Mode::strict, "controller.json", errors);
  std::string all;
  for (const auto& e : errors) all += e.ToString() + "\n";
  EXPECT_TRUE(ok) << all;
  return c;
}

// The object is off while the fields are set, so the animator is first enabled with its controller
// and clock in place; the lookup of the pose's bones has already happened when this returns.
// Several animators may share one controller, as each keeps its own state and parameters.
Animator& AddAnimator(GameObject& o, std::shared_ptr<AnimatorController_SO> controller,
                      AnimationUpdateMode mode = AnimationUpdateMode::game_time) {
  o.SetActive(false);
  auto& a = o.AddComponent<Animator>();
  a.controller.Reset(std::move(controller));
  a.update_mode = mode;
  o.SetActive(true);
  return a;
}

// The runner's kind of machine: triggers from any state, a float blend, an
// integer state, a bool, and a jump that returns by its exit time.
const char* kRunnerController = R"({
  "triggers": ["jump", "dance"],
  "bools": [{"name": "grounded", "value": true}],
  "integers": [{"name": "state", "value": 0}],
  "floats": [{"name": "move_blend", "value": 0}],
  "states": [
    {"name": "idle"},
    {"name": "run", "pose": "demo_walk"},
    {"name": "jump", "length": 0.5},
    {"name": "swim"},
    {"name": "fall"},
    {"name": "dance", "length": 1}],
  "transitions": [
    {"from": "any", "to": "jump", "when": [{"parameter": "jump"}]},
    {"from": "any", "to": "dance", "when": [{"parameter": "dance"}]},
    {"from": "jump", "to": "idle", "exit_time": 1},
    {"from": "idle", "to": "run", "when": [{"parameter": "move_blend", "test": "greater", "value": 0.1}]},
    {"from": "run", "to": "idle", "when": [{"parameter": "move_blend", "test": "less", "value": 0.1}]},
    {"from": "idle", "to": "swim", "when": [{"parameter": "state", "test": "equals", "value": 2}]},
    {"from": "swim", "to": "idle", "when": [{"parameter": "state", "test": "not_equals", "value": 2}]},
    {"from": "idle", "to": "fall", "when": [{"parameter": "grounded", "test": "not_set"}]}]})";

// Walks one animator through the machine; each step starts from the state and parameters the last
// one left, so steps cannot be reordered or removed on their own. The jump lasts 0.5 s: 20 more
// frames are 0.33 s and it still jumps, and 15 more make 0.58 s, past its exit time.
TEST(Animators, StateChangesOnTriggersParametersAndExitTimes) {
  struct Step {
    const char* action;  // "trigger x", "reset x", "float x v", "int x v", "bool x 0|1", "" (wait)
    int frames;
    const char* state;
  };
  // "fall" has no transition of its own, so setting grounded again does not leave it; only the
  // triggers that work from any state do. Grounded has to be true again before the last step, or
  // the return to idle would fall straight through to "fall".
  const Step steps[] = {
      {"", 1, "idle"},
      {"float move_blend 0.5", 1, "run"},
      {"float move_blend 0", 1, "idle"},
      {"trigger jump", 1, "jump"},
      {"", 20, "jump"},
      {"", 15, "idle"},  // 0.5 s of jump reached its exit time
      {"int state 2", 1, "swim"},
      {"int state 0", 1, "idle"},
      {"bool grounded 0", 1, "fall"},
      {"bool grounded 1", 1, "fall"},
      {"trigger dance", 1, "dance"},
      {"trigger dance", 5, "dance"},  // "any" does not re-enter its state; the trigger waits
      {"trigger jump", 1, "jump"},    // listed first, the jump goes first
      {"", 1, "dance"},               // and the waiting dance follows at once
      {"trigger dance", 2, "dance"},
      {"reset dance", 0, "dance"},
      {"trigger jump", 1, "jump"},
      {"", 40, "idle"},  // the dance that was reset no longer waits
  };
  test::TestWorld w;
  GameObject& body = w->CreateObject("body");
  Animator& a = AddAnimator(body, ReadController(kRunnerController));
  int n = 0;
  for (const auto& s : steps) {
    std::string act = s.action;
    // The formats below read at most 31 characters, which leaves room for the closing zero.
    char name[32] = {};
    float value = 0;
    if (act.rfind("trigger ", 0) == 0) a.SetTrigger(act.substr(8));
    if (act.rfind("reset ", 0) == 0) a.ResetTrigger(act.substr(6));
    // Only a result of 2, a name and a number both read, sets a parameter. An action of another
    // kind fails at the first word, so at most one of these lines acts, and an empty action just
    // lets frames pass.
    if (std::sscanf(act.c_str(), "float %31s %f", name, &value) == 2) a.SetFloat(name, value);
    if (std::sscanf(act.c_str(), "int %31s %f", name, &value) == 2) a.SetInteger(name, int(value));
    if (std::sscanf(act.c_str(), "bool %31s %f", name, &value) == 2) a.SetBool(name, value != 0);
    w.Frames(s.frames);
    EXPECT_EQ(a.CurrentStateName(), s.state) << "step " << n << " (" << s.action << ")";
    ++n;
  }
  EXPECT_FALSE(a.IsTriggerSet("jump")) << "taking a transition uses up its trigger";
  EXPECT_EQ(a.GetInteger("state"), 0);
  EXPECT_TRUE(a.GetBool("grounded"));
  a.SetFloat(AnimatorParameterId("move_blend"), 0.25f);
  EXPECT_FLOAT_EQ(a.GetFloat("move_blend"), 0.25f) << "ids reach the same parameter";
}

// A transition that waits for an exit time and a condition goes when the
// later of the two comes, however many quiet frames pass first; and an
// animator given another controller follows the new one's transitions.
TEST(Animators, AnExitTimeAndAConditionLetATransitionGoWhicheverComesLast) {
  // The exit time is a share of the state's length: 0.5 of one second is due after about 30
  // frames. The jump in the runner's machine shows the same, leaving after 0.5 s with an exit time
  // of 1 and a length of 0.5.
  const char* controller = R"({
    "bools": [{"name": "go", "value": false}],
    "triggers": ["back"],
    "states": [{"name": "a", "length": 1}, {"name": "b"}],
    "transitions": [
      {"from": "a", "to": "b", "exit_time": 0.5, "when": [{"parameter": "go"}]},
      {"from": "b", "to": "a", "when": [{"parameter": "back"}]}]})";
  struct Case {
    const char* name;
    int go_at_frame;  // frames run before "go" is set
    int frames;       // frames run in all
    const char* state;
  };
  // With "go" set early, 25 frames are too few for the half second and 35 are enough. A
  // go_at_frame of 100 lies beyond the 90 frames run, so the condition never comes. In the last
  // case "go" is set just before the 46th frame, when the exit time is long past, and that one
  // frame must take the transition.
  const Case cases[] = {
      {"the condition first: waits for half the state", 1, 25, "a"},
      {"the condition first: goes at half the state", 1, 35, "b"},
      {"the exit time first: waits for the condition", 100, 90, "a"},
      {"the exit time first: goes with the condition", 45, 46, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld w;
    GameObject& body = w->CreateObject("body");
    Animator& a = AddAnimator(body, ReadController(controller));
    for (int f = 0; f < c.frames; ++f) {
      if (f == c.go_at_frame) a.SetBool("go", true);
      w.Frames(1);
    }
    EXPECT_EQ(a.CurrentStateName(), c.state);
  }

  test::TestWorld w;
  GameObject& body = w->CreateObject("body");
  Animator& a = AddAnimator(body, ReadController(controller));
  // Goes past the exit time with "go" still false, so the old transition has already been weighed
  // and held back when the controller is changed.
  w.Frames(40);
  ASSERT_EQ(a.CurrentStateName(), "a");
  // State "c" exists in this controller alone, so reaching it shows that nothing of the old
  // transitions was kept. Forty frames are 0.67 s, enough for the exit time even if the state's
  // clock starts over.
  a.controller.Reset(ReadController(R"({
    "states": [{"name": "a", "length": 1}, {"name": "c"}],
    "transitions": [{"from": "a", "to": "c", "exit_time": 0.5}]})"));
  w.Frames(40);
  EXPECT_EQ(a.CurrentStateName(), "c") << "the new controller's transition, with no condition";
}

// Repeats the same wrong calls on one animator and makes one of them on a second with the same
// controller. Nine calls with "fly" on the first give one line, and the second still gets its own,
// so what was already reported is kept per animator and not per controller.
TEST(Animators, UnknownNamesAreLoggedOncePerAnimatorAndName) {
  test::TestWorld w;
  auto controller = ReadController(kRunnerController);
  Animator& first = AddAnimator(w->CreateObject("first"), controller);
  Animator& second = AddAnimator(w->CreateObject("second"), controller);
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    first.SetTrigger("fly");
    first.SetFloat("fly", 1);
    EXPECT_FLOAT_EQ(first.GetFloat("fly"), 0);
    // The name exists but as another kind of parameter, which has its own message; it must not be
    // taken for an unknown one.
    first.SetFloat("jump", 1);  // a trigger, not a float
    first.Play("orbit");
  }
  second.SetTrigger("fly");
  EXPECT_EQ(log.Count("Animator on first has no parameter \"fly\""), 1);
  EXPECT_EQ(log.Count("Animator on second has no parameter \"fly\""), 1);
  EXPECT_EQ(log.Count("\"jump\" is a trigger parameter, not a float"), 1);
  EXPECT_EQ(log.Count("has no state \"orbit\""), 1);
  EXPECT_EQ(first.CurrentStateName(), "idle") << "nothing was accepted";

  // An animator with no controller must put up with both calls and frames, and say so once for all
  // of them.
  Animator& bare = w->CreateObject("bare").AddComponent<Animator>();
  bare.SetTrigger("jump");
  w.Frames(3);
  EXPECT_EQ(log.Count("Animator on bare has no controller"), 1);
}

// The loading screen's machine: "open" plays the cover in and says so when it
// is done; "close" plays it out.
const char* kLoadingScreenController = R"({
  "triggers": ["open", "close"],
  "default_state": "covering",
  "states": [
    {"name": "covering"},
    {"name": "opening", "clip": "animations/cover_in", "on_enter": [{"operation": "Note", "argument": "enter"}],
     "on_end": [{"operation": "Note", "argument": "open complete"}], "on_exit": [{"operation": "Note", "argument": "exit"}]},
    {"name": "closing", "clip": "animations/cover_out", "on_end": [{"operation": "Note", "argument": "close complete"}]}],
  "transitions": [
    {"from": "any", "to": "opening", "when": [{"parameter": "open"}]},
    {"from": "any", "to": "closing", "when": [{"parameter": "close"}]}]})";

// Runs the loading screen from content files to its last call while game time nearly stands still.
// It checks the order of the calls, the frame they come on and that the end of a state is told
// once for each visit.
TEST(Animators, StateCallsOnRealTimeCompleteTheLoadingScreenUnderSlowMotion) {
  test::TestContent content;
  content.Data("animations/cover_in", R"({"type": "AnimationClip_SO", "length": 0.5,
      "tracks": [{"path": "cover", "component": "AnimFadeWidget", "property": "color.a",
                  "curve": {"keys": [[0, 0], [0.5, 1]]}}]})");
  content.Data("animations/cover_out", R"({"type": "AnimationClip_SO", "length": 0.5,
      "tracks": [{"path": "cover", "component": "AnimFadeWidget", "property": "color.a",
                  "curve": {"keys": [[0, 1], [0.5, 0]]}}]})");
  // The controller's text starts with its opening brace; the + 1 skips it, so the type goes first
  // and the rest continues the same object. A space or line break before that brace would break
  // the JSON.
  content.Data("animations/loading_screen", std::string(R"({"type": "AnimatorController_SO", )") +
                                                 (kLoadingScreenController + 1));
  // The scene sets the cover by its field name, "alpha", while the clips drive it as "color.a".
  // The tracks' path "cover" is looked up from the object with the animator, so the cover has to
  // be its child.
  content.Scene("boot", R"({"objects": [{"name": "loading", "components": [
      {"type": "AnimCallRecorderWidget"},
      {"type": "Animator", "controller": "animations/loading_screen", "update_mode": "real_time"}],
      "children": [{"name": "cover", "components": [{"type": "AnimFadeWidget", "alpha": 0}]}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  ASSERT_TRUE(w->LoadSceneNow("boot", LoadSceneMode::replace, &errors)) << errors.front().ToString();
  auto* animator = w->FindObject("loading")->GetComponent<Animator>();
  auto* recorder = w->FindObject("loading")->GetComponent<AnimCallRecorderWidget>();
  auto* cover = w->FindObject("loading/cover")->GetComponent<AnimFadeWidget>();
  w->time().SetTimeScale(0.0001);  // the continue offer's near-freeze
  animator->SetTrigger("open");
  w.Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "opening");
  EXPECT_EQ(recorder->Joined(), "enter");
  // The frame that took the trigger showed time 0, so this ends at 29 / 60 s, one frame short of
  // the clip's 0.5 s. The next frame reaches 30 / 60 and must report the end at once.
  w.Frames(29);
  EXPECT_EQ(recorder->Joined(), "enter") << "not before the clip's end";
  w.Frames(1);
  EXPECT_EQ(recorder->Joined(), "enter,open complete");
  EXPECT_FLOAT_EQ(cover->alpha, 1);
  // No transition leaves "opening" without a trigger, so the animator rests a full second on a
  // finished clip; reporting the end on each such frame would show here.
  w.Frames(60);
  EXPECT_EQ(recorder->Joined(), "enter,open complete") << "once per visit";
  animator->SetTrigger("close");
  // One frame enters "closing" and 30 more play its half second, with one to spare. The exit call
  // of the state being left comes before anything from the new one.
  w.Frames(32);
  EXPECT_EQ(recorder->Joined(), "enter,open complete,exit,close complete");
  EXPECT_FLOAT_EQ(cover->alpha, 0);
}

// Two clips hold the same axis at 0 and at 10, so the position itself tells how far the fade has
// come: 0 on the frame of the transition, 5 after 15 frames and 10 after 30.
TEST(Animators, AFadeMixesFromThePoseAtTheTransition) {
  test::TestWorld w;
  GameObject& root = w->CreateObject("root");
  auto left = MakeClip("animations/left", ClipWrap::hold, 1);
  left->tracks = {Track("", "", "position.x", Curve::Constant(0))};
  auto right = MakeClip("animations/right", ClipWrap::hold, 1);
  right->tracks = {Track("", "", "position.x", Curve::Constant(10))};
  auto controller = std::make_shared<AnimatorController_SO>();
  controller->triggers = {"go"};
  controller->states.resize(2);
  controller->states[0].name = "left";
  controller->states[0].clip.Reset(left);
  controller->states[1].name = "right";
  controller->states[1].clip.Reset(right);
  // Goes from left to right when "go" is set. The -1 stands where an exit time would and does not
  // hold the transition back; the 0.5 is the length of the fade, 30 frames here.
  controller->transitions.push_back({"left", "right", {{"go", AnimatorTest::set, 0}}, -1, 0.5f, false});
  Animator& a = AddAnimator(root, controller);
  w.Frames(2);
  a.SetTrigger("go");
  w.Frames(1);
  EXPECT_TRUE(a.IsInState("right"));
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_NEAR(root.transform().local_position().x, 0, 1e-4f) << "the fade starts from where it was";
  w.Frames(15);
  EXPECT_NEAR(root.transform().local_position().x, 5, 1e-3f) << "half way through the fade";
  w.Frames(15);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_NEAR(root.transform().local_position().x, 10, 1e-4f);
}

// Builds a small body without its right arm and runs the walking pose on it. The missing bone is
// reported when the animator is enabled, before any frame and while still in "idle", so the log
// has to be captured before the animator is added.
TEST(Animators, PoseRoutinesTurnBonesOnlyFollowingParameters) {
  test::TestWorld w;
  GameObject& body = w->CreateObject("body");
  GameObject& hips = w->CreateObject("hips", &body.transform());
  GameObject& leg = w->CreateObject("leg_L", &hips.transform());
  w->CreateObject("leg_R", &hips.transform());
  w->CreateObject("arm_L", &body.transform());
  // An odd position and a stretched scale, so that a pose writing either one, even with plain
  // defaults, would show in the exact comparisons at the end.
  leg.transform().SetLocalPosition({0.2f, -0.5f, 0});
  leg.transform().SetLocalScale({1, 2, 1});
  LogCapture log;
  Animator& a = AddAnimator(body, ReadController(kRunnerController));
  EXPECT_EQ(log.Count("pose \"demo_walk\" finds no bone \"arm_R\""), 1) << "a missing bone is named once";
  a.SetFloat("move_blend", 1);
  w.Frames(1);
  ASSERT_TRUE(a.IsInState("run"));
  // The leg swings to and fro, and a single frame might catch it near the middle; the widest angle
  // over half a second is compared instead.
  float biggest = 0;
  for (int i = 0; i < 30; ++i) {
    w.Frames(1);
    biggest = std::max(biggest, std::fabs(leg.transform().LocalEulerAngles().x));
  }
  EXPECT_GT(biggest, 20) << "a full blend swings the legs wide";
  EXPECT_EQ(leg.transform().local_position(), glm::vec3(0.2f, -0.5f, 0)) << "poses never move bones";
  EXPECT_EQ(leg.transform().local_scale(), glm::vec3(1, 2, 1)) << "nor scale them";
}

// An animator nobody sees keeps its clock and its transitions but leaves its
// bones; seen again, they hold the very pose of one seen all along, also
// where a state it left while unseen posed bones the next one leaves alone.
TEST(Animators, AnUnseenAnimatorCatchesUpToTheSamePose) {
  // Two equal bodies get the same parameters and frames, and one of them is hidden now and then.
  // State and clock must agree after every step, and the bones as well whenever both are seen.
  test::TestWorld w;
  auto rig = [&](const char* name) -> Animator& {
    GameObject& body = w->CreateObject(name);
    GameObject& hips = w->CreateObject("hips", &body.transform());
    for (const char* limb : {"leg_L", "leg_R"}) w->CreateObject(limb, &hips.transform());
    for (const char* limb : {"arm_L", "arm_R"}) w->CreateObject(limb, &body.transform());
    return AddAnimator(body, ReadController(kRunnerController));
  };
  Animator& seen = rig("seen");
  Animator& hidden = rig("hidden");
  auto bones = [](Animator& a) {
    std::vector<glm::quat> out;
    for (const char* path : {"hips/leg_L", "hips/leg_R", "arm_L", "arm_R"}) {
      out.push_back(a.gameObject().FindChild(path)->transform().local_rotation());
    }
    return out;
  };
  // Compares the bytes, which is stricter than comparing within a tolerance: catching up has to
  // arrive at exactly the numbers that posing every frame gives, not at a close pose.
  auto same_bits = [&] {
    const auto a = bones(seen), b = bones(hidden);
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::quat)) == 0;
  };
  struct Step {
    const char* what;
    float move_blend;
    bool hide;
    int frames;
  };
  // The steps build on each other. In the fourth the hidden figure goes from "run" to "idle",
  // which has no pose and leaves the legs as they were. The one seen all along keeps its last
  // swing, so the hidden one has to pose that last moment of the run before it shows "idle".
  const Step steps[] = {
      {"walking, both seen", 0.6f, false, 20},
      {"hidden while walking", 0.6f, true, 13},
      {"seen again", 0.6f, false, 1},
      {"hidden as the run turns to standing", 0.0f, true, 5},
      {"seen standing: the legs keep the run's last swing", 0.0f, false, 1},
      {"hidden as she runs again", 0.8f, true, 3},
      {"seen running", 0.8f, false, 1},
      {"hidden through a long run", 1.0f, true, 47},
      {"seen at the end", 1.0f, false, 1},
  };
  for (const Step& step : steps) {
    for (Animator* a : {&seen, &hidden}) a->SetFloat("move_blend", step.move_blend);
    hidden.SetUnseen(step.hide);
    w.Frames(step.frames);
    EXPECT_EQ(seen.CurrentStateName(), hidden.CurrentStateName()) << step.what << ": the state goes on unseen";
    EXPECT_EQ(seen.StateTime(), hidden.StateTime()) << step.what << ": and its clock";
    // While hidden the bones are expected to lag behind, so only the steps that end with both seen
    // compare them.
    if (!step.hide) {
      EXPECT_TRUE(same_bits()) << step.what;
    }
  }
  // While unseen the bones stand still; a catch-up (a dump, a picture)
  // brings them to the moment.
  hidden.SetUnseen(true);
  const auto before = bones(hidden);
  w.Frames(9);
  EXPECT_EQ(bones(hidden), before) << "unseen, the bones wait";
  // Brings the bones up to date without marking the animator as seen again.
  hidden.CatchUp();
  EXPECT_TRUE(same_bits()) << "caught up";
}

// A figure far from every camera waits; one near a camera poses.
TEST(Animators, ACullDistanceCountsTheCamerasNearIt) {
  test::TestWorld w;
  GameObject& eye = w->CreateObject("eye");
  eye.AddComponent<Camera>();
  GameObject& body = w->CreateObject("body");
  GameObject& hips = w->CreateObject("hips", &body.transform());
  GameObject& leg = w->CreateObject("leg_L", &hips.transform());
  Animator& a = AddAnimator(body, ReadController(kRunnerController));
  // Both the camera and the body start at the origin, so at a distance of 0 the figure counts as
  // seen, until the body is moved 60 units away.
  a.SetCullDistance(50.0f);
  a.SetFloat("move_blend", 1.0f);
  w.Frames(3);
  EXPECT_FALSE(a.unseen());
  body.transform().SetPosition({0, 0, 60});
  w.Frames(1);
  EXPECT_TRUE(a.unseen()) << "60 units from the only camera";
  // Taken after the frame that found the figure too far away, so the five frames that follow must
  // leave this very rotation in place.
  const glm::quat held = leg.transform().local_rotation();
  w.Frames(5);
  EXPECT_EQ(leg.transform().local_rotation(), held);
  // Now 60 - 20 = 40 units apart, within the 50. The walk's clock ran on while the figure waited,
  // so the leg must come back in another pose than the one held.
  eye.transform().SetPosition({0, 0, 20});
  w.Frames(1);
  EXPECT_FALSE(a.unseen()) << "the camera came within reach";
  EXPECT_NE(leg.transform().local_rotation(), held);
}

// ------------------------------------------------------------ content --

TEST(AnimationContent, CheckNamesFaultsInClipsAndControllers) {
  struct FaultCase {
    const char* name;
    const char* json;
    const char* fault;
  };
  // Each asset is meant to break one rule, and its expected text is the part of the message that
  // names the culprit. The float case uses "equals", a test the runner's machine applies to an
  // integer without complaint, so the check has to weigh the test against the kind of parameter.
  const FaultCase cases[] = {
      {"bad_axis", R"({"type": "AnimationClip_SO", "tracks": [{"property": "position.w", "curve": {"keys": [[0, 0]]}}]})",
       "bad_axis.json:/tracks/0: \"position.w\" is not a transform property"},
      {"bad_type", R"({"type": "AnimationClip_SO", "tracks": [{"component": "NoSuchWidget", "property": "a", "curve": {"keys": []}}]})",
       "no component type \"NoSuchWidget\""},
      {"bad_property", R"({"type": "AnimationClip_SO", "tracks": [{"component": "AnimFadeWidget", "property": "color.r", "curve": {"keys": []}}]})",
       "AnimFadeWidget has no animated property \"color.r\""},
      {"bad_operation", R"({"type": "AnimationClip_SO", "length": 1, "events": [{"time": 0.5, "operation": "Fly"}]})",
       "bad_operation.json:/events/0: no component offers an operation \"Fly\""},
      {"bad_argument", R"({"type": "AnimationClip_SO", "length": 1, "events": [{"time": 0.5, "operation": "Note", "argument": 3}]})",
       "operation \"Note\" takes a text, given an integer"},
      {"late_event", R"({"type": "AnimationClip_SO", "length": 1, "events": [{"time": 2, "operation": "Stop"}]})",
       "event 0 at 2 s lies outside the clip"},
      {"bad_state", R"({"type": "AnimatorController_SO", "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exit_time": 1}]})",
       "transition 0 (a to b): no state \"b\""},
      {"bad_parameter", R"({"type": "AnimatorController_SO", "states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a", "when": [{"parameter": "jump"}]}]})",
       "no parameter \"jump\""},
      {"bad_test", R"({"type": "AnimatorController_SO", "floats": [{"name": "f"}], "states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a", "when": [{"parameter": "f", "test": "equals"}]}]})",
       "the test \"equals\" does not apply to the float \"f\""},
      {"bad_pose", R"({"type": "AnimatorController_SO", "states": [{"name": "a", "pose": "moonwalk"}]})",
       "no pose routine \"moonwalk\""},
      {"reserved", R"({"type": "AnimatorController_SO", "states": [{"name": "any"}]})", "cannot name one"},
      {"always", R"({"type": "AnimatorController_SO", "states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
       "needs a condition or an exit time"},
      {"twice", R"({"type": "AnimatorController_SO", "triggers": ["t"], "bools": [{"name": "t"}], "states": [{"name": "a"}]})",
       "parameter \"t\" is declared twice"},
      {"bad_clip", R"({"type": "AnimatorController_SO", "states": [{"name": "a", "clip": "missing_clip"}]})",
       "no data asset \"missing_clip\""},
  };
  test::TestContent content;
  for (const auto& c : cases) content.Data(c.name, c.json);
  // The counterpart to the faults: this property stands in no table, and the channel widget makes
  // it when asked. The check has to ask a component of that type and not just read the type's
  // table, or good content would be refused.
  content.Data("fine", R"({"type": "AnimationClip_SO", "tracks": [{"path": "x", "component": "AnimChannelWidget",
      "property": "material._Tint.a", "curve": {"keys": [[0, 0], [1, 1]]}}]})");
  test::TestWorld w(content.root());
  std::string all;
  for (const auto& e : w->content().CheckAll()) all += e.ToString() + "\n";
  for (const auto& c : cases) EXPECT_NE(all.find(c.fault), std::string::npos) << c.name << ":\n" << all;
  // Messages begin with the file's name, so the name missing from the whole report means that this
  // asset had no fault at all.
  EXPECT_EQ(all.find("fine.json"), std::string::npos) << "a property a component makes itself is accepted\n" << all;
}

}  // namespace
}  // namespace lumi
