// `lumi sim --autoplay good|bad`: a player made of code. From the boot it
// looks at what is on the screen and does what a person would there (taps
// the start control, closes the tutorial, holds a finger down and steers
// for the choice the level asks for, or away from it), so tests and
// pictures can play whole levels without scripts that know their timing.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumi {

class Button;
class World;

enum class AutoplayMode {
  good,  // chooses what the level's required build wants
  bad,   // chooses against it
};

// How a handler touches the screen: one finger, as a person plays. A tap is
// a touch-down on the button's middle this frame and the release the next;
// the finger that steers the Lumi stays down until it is lifted.
class AutoplayHands {
 public:
  explicit AutoplayHands(World& world) : world_(world) {}
  // The button called `name` (its object's name), when it is on the screen
  // and a tap on its middle would reach it; null otherwise.
  Button* Pressable(std::string_view name) const;
  // Whether a tap on the button's middle would reach it now.
  bool IsPressable(Button& button) const;
  // Taps the button if it is pressable and no tap is under way; true when
  // the tap began.
  bool Tap(std::string_view name);
  bool Tap(Button& button);
  // The finger goes down at `at` (pixels, origin bottom-left) unless it is
  // down already.
  void Hold(glm::vec2 at);
  // The held finger slides to `at`.
  void MoveTo(glm::vec2 at);
  void Lift();
  bool holding() const { return holding_; }
  // A tap is under way, or has just ended and the screen is still taking
  // it in.
  bool tapping() const { return tap_frames_ > 0 || settle_frames_ > 0; }
  glm::vec2 finger() const { return finger_; }
  // The frame's finishing touch: a tap begun last frame is released.
  void EndOfFrame();
  // A free point of the screen at `share` of its width and height (nothing
  // of the interface that takes touches lies under it), for the finger that
  // steers.
  glm::vec2 FreePoint(glm::vec2 share) const;

 private:
  World& world_;
  bool holding_ = false;
  int tap_frames_ = 0;
  int settle_frames_ = 0;
  glm::vec2 finger_{0.0f};
};

// Which answer the player gives a conversation: the first, the second (the
// first where there is one answer), or the video answer (the first where
// none is offered).
enum class AutoplayAnswer { first, second, video };

// What the player does when the Lumi dies and the continue offer opens:
// starts again (no thanks), or watches a video to revive her or to skip
// the level (no thanks when no video can be shown).
enum class AutoplayContinue { no_thanks, revive, skip };

// How the driver plays: the kind of choice it wants, its answers to the
// conversations of the run in their order (the first answer once the list
// is used up), how many levels it plays in a row and what it does at the
// continue offer.
struct AutoplayOptions {
  AutoplayMode mode = AutoplayMode::good;
  std::vector<AutoplayAnswer> answers;
  // A level is over when its rewards screen's next-level button is tapped,
  // or its loss's retry; the run is over after this many. Playing badly,
  // a death's no thanks is such a retry (the level it ran into a bomb on
  // is lost); playing well, a death is a mishap and the level is played
  // again until it ends.
  int levels = 1;
  AutoplayContinue continue_choice = AutoplayContinue::no_thanks;
  // Reads "good" or "bad", and a list like "2,1,video"; false with the
  // reason.
  static bool Parse(std::string_view mode, std::string_view answers, AutoplayOptions& out, std::string& error);
  // Reads "no-thanks", "revive" or "skip"; false with the reason.
  static bool ParseContinue(std::string_view choice, AutoplayOptions& out, std::string& error);
};

// What a handler is given each frame.
struct AutoplayContext {
  World& world;
  AutoplayMode mode;
  AutoplayHands& hands;
  // The answer for the next conversation (and the count of those given).
  const std::vector<AutoplayAnswer>& answers;
  int& conversations_answered;
  const AutoplayOptions& options;
  // Levels whose end the player has tapped through.
  int& levels_finished;
  AutoplayAnswer NextAnswer() const {
    const std::size_t i = std::size_t(conversations_answered);
    return i < answers.size() ? answers[i] : AutoplayAnswer::first;
  }
  // Lines in the game's log, "Autoplay: ..." (so a run's log shows what the
  // player did, and two runs with the same seed still read the same).
  void Say(std::string_view text) const;
};

// One screen the driver knows: how it tells the screen is showing, and what
// a person does there. Screens are asked in the order of `AutoplayScreens()`
// each frame; the first that is showing acts.
class AutoplayScreen {
 public:
  virtual ~AutoplayScreen() = default;
  // For the log and for a stall's message.
  virtual std::string_view name() const = 0;
  virtual bool Showing(AutoplayContext& context) = 0;
  virtual void Act(AutoplayContext& context) = 0;
  // The run is over here: the driver stops.
  virtual bool Over(AutoplayContext& /*context*/) { return false; }
  // Every frame, whichever screen shows: what a screen keeps track of
  // behind the others (a level that an answer ended).
  virtual void Notice(AutoplayContext& /*context*/) {}
};

// Every screen the driver knows, in the order it asks them (the more
// specific first: a conversation over the run, an advert over everything).
std::vector<std::unique_ptr<AutoplayScreen>> AutoplayScreens();
// The screens after a run, in the order they lie over each other: the
// continue offer, the chests, the reward reveal, the rewards screen, the
// failure screen and a lost level's retry (autoplay_level_end.cpp).
void AddLevelEndScreens(std::vector<std::unique_ptr<AutoplayScreen>>& screens);

class AutoplayDriver {
 public:
  AutoplayDriver(World& world, AutoplayOptions options);
  AutoplayDriver(World& world, AutoplayMode mode) : AutoplayDriver(world, AutoplayOptions{mode, {}}) {}
  ~AutoplayDriver();
  // Before each frame: finds the screen showing and lets it act.
  void Step();
  // The run is over (a screen said so).
  bool finished() const { return finished_; }
  // Why the driver gave up: nothing it knows showed for too long. Empty
  // while all is well.
  const std::string& failure() const { return failure_; }

 private:
  // What is on the screen, for a stall's message: the buttons a tap would
  // reach.
  std::string DescribeScreen() const;

  World& world_;
  AutoplayOptions options_;
  int conversations_answered_ = 0;
  AutoplayHands hands_;
  int levels_finished_ = 0;
  std::vector<std::unique_ptr<AutoplayScreen>> screens_;
  AutoplayScreen* last_shown_ = nullptr;
  double unknown_since_ = -1.0;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace lumi
