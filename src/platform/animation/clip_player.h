// Clip players: play one of a few clips on an object and the objects below
// it, by name ("money_added_legacy", "collected_legacy"), for the small
// one-shot motions of interface pieces and track props.
//
//   {"type": "ClipPlayer", "clips": ["animations/money_added_legacy", "animations/not_enough_money_legacy"],
//    "play_automatically": false, "update_mode": "real_time"}
//
// A clip is known by its file name without folders; the first one is the
// default. `Play` always starts from the beginning; a `once` clip stops on
// its last pose, `loop` and `ping_pong` clips play until `Stop`, which
// leaves the pose where it is. With `play_automatically` the default clip
// starts each time the player is enabled. A player costs nothing while no
// clip plays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/time.h"

namespace lumi {

class AnimationSystem;

class ClipPlayer : public Component {
  LUMI_COMPONENT(ClipPlayer)
 public:
  std::vector<Asset<AnimationClip_SO>> clips;
  bool play_automatically = true;
  AnimationUpdateMode update_mode = AnimationUpdateMode::game_time;

  template <class V>
  void Fields(V& v) {
    v("clips", clips);
    v("play_automatically", play_automatically);
    v("update_mode", update_mode);
  }
  // "Play" (a clip name; "" the default clip) and "Stop".
  static void Operations(OperationTable<ClipPlayer>& ops);

  // Starts the clip from its beginning; false (logged once) when the player
  // has no clip of that name.
  bool Play(std::string_view name = {});
  void Stop();
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // The playing clip's name; empty when none plays.
  std::string_view PlayingClipName() const;
  // Seconds since the playing clip started.
  double PlayingSeconds() const { return double(elapsed_ticks_) / double(Time::kTicksPerSecond); }

  void OnEnable() override;
  void OnDisable() override;

  // The animation system's call once a frame while a clip plays.
  void Advance(std::int64_t delta_ticks);

 private:
  friend class AnimationSystem;
  void PlayOperation(const std::string& name) { Play(name); }
  int FindClip(std::string_view name) const;
  void Join();
  void Leave();

  std::vector<ClipBinding> bindings_;  // by clip index, bound on first play
  int playing_ = -1;
  std::int64_t elapsed_ticks_ = 0;
  bool fresh_ = false;  // started; the next step samples time 0
  unsigned serial_ = 0;
  int slot_ = -1;  // in the animation system's list
};

}  // namespace lumi
