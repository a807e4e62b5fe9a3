// What the autoplay knows of the track beyond its choice records: obstacles,
// creatures and bombs to steer clear of (or into, playing badly), the
// turntable's pick-up to time a run into, and the screens of the track's own
// sections (a jump carrying her, the wand gallery).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lumi {

class AutoplayScreen;
class ChoiceMetaDataWidget;
class GameObject;
class LayoutWidget;
class LumiCharacterControllerWidget;

// How the steering of the run changes for what lies ahead.
struct TrackSteer {
  // A rule applies: steer for `target` (or wait).
  bool active = false;
  float target = 0.0f;
  // Lift the finger and let her stand: the pick-up she wants comes past
  // at the wrong moment if she runs on now.
  bool wait = false;
  // What she steers for or round, and how ("steers clear of", "runs into",
  // "times a run into"), for the log.
  const GameObject* what = nullptr;
  const char* how = "";
};

// The rule for the nearest hazard section or turntable ahead of the Lumi,
// when it comes before `next_record` (the next choice the run steers for,
// at sideways `next_target`; null when none is left). `want_good`: steer
// clear of hazards and for the good pick-up; otherwise into hazards and for
// the bad one.
TrackSteer SteerOnTrack(const LumiCharacterControllerWidget& runner, const LayoutWidget& layout, bool want_good,
                        const ChoiceMetaDataWidget* next_record, float next_target);

// The screens of the track's sections, in the order they are asked (before
// the run's).
void AddTrackScreens(std::vector<std::unique_ptr<AutoplayScreen>>& screens);

}  // namespace lumi
