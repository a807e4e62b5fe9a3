/*
 * Plays the game through one simulated finger. Each Step lets the hands finish last frame's tap,
 * gives every screen a Notice, then picks the first that says it is showing and lets it act. The
 * screens share the driver's hands and its counts of levels and conversations through the context.
 * The run ends when enough levels are finished or a screen says so, and fails when no known screen
 * shows for too long. Step must run once per frame, as taps are timed by its calls.
 */
#include "frontend/autoplay.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

namespace {
// The finger the player plays with.
constexpr int kFinger = 0;
// This long (real seconds) on a screen the driver does not know, and it
// gives up rather than let a run stand still for ever.
constexpr double kStallSeconds = 20.0;
// After a tap the player waits this many frames for the screen to answer
// before touching it again (a quarter of a second).
constexpr int kSettleFrames = 15;
}  // namespace

// ---------------------------------------------------------------- hands --

bool AutoplayHands::IsPressable(Button& button) const {
  if (!button.enabled() || !button.IsInteractable() || !button.gameObject().active_in_hierarchy()) return false;
  UiService& ui = world_.Service<UiService>();
  if (!ui.current_event_system()) return false;
  const std::vector<UiElement>& elements = ui.BuildElements();
  const GameObject* object = &button.gameObject();
  auto e = std::find_if(elements.begin(), elements.end(), [&](const UiElement& x) { return x.object == object; });
  if (e == elements.end()) return false;
  const glm::vec2 at = e->screen_rect.center();
  const glm::vec2 screen = world_.input().ScreenSize();
  if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return false;
  if (e->clipped && !e->clip.Contains(at)) return false;
  // The hit must resolve to this very button: a panel or another button that takes the touch at
  // its middle makes it unpressable, though it is enabled and on the screen.
  return ui.HitTest(at).button == &button;
}

Button* AutoplayHands::Pressable(std::string_view name) const {
  std::vector<Button*> buttons;
  world_.FindAll<Button>(buttons, false);
  // Several objects may share the name; the first one a tap would reach wins, so a hidden namesake
  // does not block a visible one.
  for (Button* b : buttons) {
    if (b->gameObject().name() == name && IsPressable(*b)) return b;
  }
  return nullptr;
}

bool AutoplayHands::Tap(std::string_view name) {
  if (tapping()) return false;
  Button* button = Pressable(name);
  return button && Tap(*button);
}

bool AutoplayHands::Tap(Button& button) {
  if (tapping() || !IsPressable(button)) return false;
  UiLocation where;
  if (!world_.Service<UiService>().Locate(button.gameObject(), where)) return false;
  // The middle of what the player sees.
  const glm::vec2 at = where.element.ScreenRect().center();
  // There is one finger, so a steering hold ends before the tap's touch-down. Lift releases at the
  // old finger_, so it must come before finger_ changes; a tap refused above leaves the hold
  // alone.
  if (holding_) Lift();
  world_.input().FingerDown(kFinger, at);
  finger_ = at;
  tap_frames_ = 1;
  return true;
}

void AutoplayHands::EndOfFrame() {
  // Counted down before the release below sets it, so the settling gets its full count: a tap
  // begun in step 0 is released in step 1, and tapping() turns false in step 16.
  if (settle_frames_ > 0) --settle_frames_;
  if (tap_frames_ > 0 && --tap_frames_ == 0) {
    world_.input().FingerUp(kFinger, finger_);
    settle_frames_ = kSettleFrames;
  }
}

void AutoplayHands::Hold(glm::vec2 at) {
  if (holding_ || tapping()) return;
  world_.input().FingerDown(kFinger, at);
  finger_ = at;
  holding_ = true;
}

void AutoplayHands::MoveTo(glm::vec2 at) {
  if (!holding_) return;
  const glm::vec2 screen = world_.input().ScreenSize();
  at = glm::clamp(at, glm::vec2(0.0f), screen);
  if (at == finger_) return;
  world_.input().FingerMove(kFinger, at);
  finger_ = at;
}

void AutoplayHands::Lift() {
  if (!holding_) return;
  world_.input().FingerUp(kFinger, finger_);
  holding_ = false;
}

glm::vec2 AutoplayHands::FreePoint(glm::vec2 share) const {
  UiService& ui = world_.Service<UiService>();
  ui.BuildElements();
  const glm::vec2 screen = world_.input().ScreenSize();
  // From the point asked for, up and down the screen in small steps, to the
  // first spot that no button, panel or picture takes.
  for (int step = 0; step <= 20; ++step) {
    for (int sign : {1, -1}) {
      const glm::vec2 at{share.x * screen.x, (share.y + sign * step * 0.025f) * screen.y};
      if (at.y < 0 || at.y > screen.y) continue;
      if (!ui.HitTest(at).target) return at;
      // Step 0 is the same point for both signs. With share.y 0.5 the tries go 0.5, 0.525, 0.475,
      // 0.55 and so on, up to half a screen each way; x stays the same.
      if (step == 0) break;
    }
  }
  // Nothing was free in that column: the point asked for is returned although something takes
  // touches there, so a result is no proof of a free spot.
  return share * screen;
}

void AutoplayContext::Say(std::string_view text) const { Log::Write(fmt::format("Autoplay: {}", text)); }

// --------------------------------------------------------------- driver --

bool AutoplayOptions::Parse(std::string_view mode, std::string_view answers, AutoplayOptions& out, std::string& error) {
  if (mode == "good") {
    out.mode = AutoplayMode::good;
  } else if (mode == "bad") {
    out.mode = AutoplayMode::bad;
  } else {
    error = fmt::format("--autoplay \"{}\" is not a way to play: good or bad", mode);
    return false;
  }
  // Replaces the answers already in out. A bad entry further on returns false with the mode and
  // the entries before it already stored.
  out.answers.clear();
  std::size_t start = 0;
  // "2,1,video" becomes second, first, video. An empty list or a trailing comma adds nothing, but
  // an empty entry before a comma, as in "1,,2", is an error.
  while (start < answers.size()) {
    std::size_t end = answers.find(',', start);
    if (end == std::string_view::npos) end = answers.size();
    const std::string_view answer = answers.substr(start, end - start);
    if (answer == "1") {
      out.answers.push_back(AutoplayAnswer::first);
    } else if (answer == "2") {
      out.answers.push_back(AutoplayAnswer::second);
    } else if (answer == "video") {
      out.answers.push_back(AutoplayAnswer::video);
    } else {
      error = fmt::format("--autoplay-answers: \"{}\" is not an answer: 1, 2 or video", answer);
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool AutoplayOptions::ParseContinue(std::string_view choice, AutoplayOptions& out, std::string& error) {
  if (choice == "no-thanks") {
    out.continue_choice = AutoplayContinue::no_thanks;
  } else if (choice == "revive") {
    out.continue_choice = AutoplayContinue::revive;
  } else if (choice == "skip") {
    out.continue_choice = AutoplayContinue::skip;
  } else {
    error = fmt::format("--autoplay-continue \"{}\" is not an answer to the continue offer: no-thanks, revive or skip",
                        choice);
    return false;
  }
  return true;
}

AutoplayDriver::AutoplayDriver(World& world, AutoplayOptions options)
    : world_(world), options_(std::move(options)), hands_(world), screens_(AutoplayScreens()) {}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::Step() {
  if (finished_ || !failure_.empty()) return;
  hands_.EndOfFrame();
  if (levels_finished_ >= options_.levels && !hands_.tapping()) {
    // The last level's end was tapped and the tap has landed.
    hands_.Lift();
    AutoplayContext{world_, options_.mode, hands_, options_.answers, conversations_answered_, options_,
                    levels_finished_}
        .Say("the run is over");
    finished_ = true;
    return;
  }
  // The context holds references to the two counters, so a level counted in a Notice is seen by
  // the check right after the loop, before another screen can act.
  AutoplayContext context{world_, options_.mode, hands_, options_.answers, conversations_answered_, options_,
                          levels_finished_};
  for (const auto& screen : screens_) screen->Notice(context);
  if (levels_finished_ >= options_.levels) return;  // over: said next frame
  AutoplayScreen* showing = nullptr;
  for (const auto& screen : screens_) {
    if (screen->Showing(context)) {
      showing = screen.get();
      break;
    }
  }
  const double now = world_.time().RealTime();
  if (!showing) {
    // Negative means no wait is running. A known screen resets it, so only an unbroken gap counts:
    // unknown from 100 s, the driver fails at the first step at or past 120 s.
    if (unknown_since_ < 0) unknown_since_ = now;
    if (now - unknown_since_ >= kStallSeconds) {
      failure_ = fmt::format("nothing it knows has shown for {} s; on the screen: {}", kStallSeconds, DescribeScreen());
      hands_.Lift();
    }
    last_shown_ = nullptr;
    return;
  }
  unknown_since_ = -1.0;
  if (showing != last_shown_) context.Say(fmt::format("{}", showing->name()));
  last_shown_ = showing;
  if (showing->Over(context)) {
    hands_.Lift();
    context.Say("the run is over");
    finished_ = true;
    return;
  }
  showing->Act(context);
}

std::string AutoplayDriver::DescribeScreen() const {
  std::vector<Button*> buttons;
  world_.FindAll<Button>(buttons, false);
  std::vector<std::string> names;
  for (Button* b : buttons) {
    if (hands_.Pressable(b->gameObject().name())) names.push_back(b->gameObject().Path());
  }
  if (names.empty()) return "no button a tap would reach";
  // unique drops only equal neighbours, so the sort must come first; it also keeps the message
  // independent of the order the buttons were found in.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return fmt::format("the buttons {}", fmt::join(names, ", "));
}

}  // namespace lumi
