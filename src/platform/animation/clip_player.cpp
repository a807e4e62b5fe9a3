/*
 * Plays one clip at a time by index, with a lazily made binding per clip. `Play` resets the clock
 * and joins the animation system's list; the system then calls `Advance`, which moves the clock,
 * samples the pose and fires the events passed, until the clip finishes or `Stop` leaves the list.
 * The serial changes on every `Play` and `Stop`, so `Advance` can tell when an event handler has
 * changed what is playing.
 */
#include "platform/animation/clip_player.h"

#include <fmt/format.h>

#include "platform/animation/animation_system.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ClipPlayer)

void ClipPlayer::Operations(OperationTable<ClipPlayer>& ops) {
  ops.Add("Play", &ClipPlayer::PlayOperation);
  ops.Add("Stop", &ClipPlayer::Stop);
}

int ClipPlayer::FindClip(std::string_view name) const {
  // The default is strictly the first entry: if that one is unset, the answer is -1 even when
  // later clips exist.
  if (name.empty()) return clips.empty() || !clips.front() ? -1 : 0;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const AnimationClip_SO* clip = clips[i].get();
    if (clip && (clip->ClipName() == name || clip->asset_name() == name)) return int(i);
  }
  return -1;
}

bool ClipPlayer::Play(std::string_view name) {
  int index = FindClip(name);
  if (index < 0) {
    Log::Once(fmt::format("clip-player:{}:{}", InstanceId(), name),
              name.empty() ? fmt::format("ClipPlayer on {} has no clips to play", gameObject().Path())
                           : fmt::format("ClipPlayer on {} has no clip \"{}\"", gameObject().Path(), name));
    return false;
  }
  if (bindings_.size() != clips.size()) bindings_.resize(clips.size());
  ClipBinding& binding = bindings_[std::size_t(index)];
  const auto& clip = clips[std::size_t(index)].shared();
  // Binds again when another clip now sits at this index or the binding has gone stale; otherwise
  // replaying reuses it.
  if (binding.clip() != clip.get() || binding.Stale()) binding.Bind(clip, gameObject(), *this);
  playing_ = index;
  elapsed_ticks_ = 0;
  fresh_ = true;
  ++serial_;
  Join();
  return true;
}

void ClipPlayer::Stop() {
  if (playing_ < 0) return;
  playing_ = -1;
  ++serial_;
  Leave();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  if (playing_ < 0) return false;
  // Asks the binding rather than `clips`, so the answer stays with the clip that was started even
  // if the list is edited.
  const AnimationClip_SO* clip = bindings_[std::size_t(playing_)].clip();
  return clip && (clip->ClipName() == name || clip->asset_name() == name);
}

std::string_view ClipPlayer::PlayingClipName() const {
  if (playing_ < 0) return {};
  const AnimationClip_SO* clip = bindings_[std::size_t(playing_)].clip();
  return clip ? clip->ClipName() : std::string_view{};
}

void ClipPlayer::OnEnable() {
  // Code that adds a player and then gives it clips plays them itself.
  if (play_automatically && !clips.empty()) {
    Play();
  } else if (playing_ >= 0) {
    // Being switched off keeps `playing_` and the clock, so the clip resumes where it was.
    Join();
  }
}

void ClipPlayer::OnDisable() { Leave(); }

void ClipPlayer::Join() {
  // `Play` on a disabled player only records the clip; `OnEnable` joins later.
  if (playing_ >= 0 && IsActiveAndEnabled()) world().Service<AnimationSystem>().Add(*this);
}

void ClipPlayer::Leave() {
  if (auto* system = world().FindService<AnimationSystem>()) system->Remove(*this);
}

void ClipPlayer::Advance(std::int64_t delta_ticks) {
  if (playing_ < 0) {
    Leave();
    return;
  }
  ClipBinding& binding = bindings_[std::size_t(playing_)];
  const double from = PlayingSeconds();
  const bool include_from = fresh_;
  // The first step ignores its delta, so the clip's time 0 is shown. With steps of 10 ticks the
  // ranges are 0 to 0, then 0 to 10; only the first includes its start, so an event at 0 fires
  // once.
  if (!fresh_) elapsed_ticks_ += delta_ticks;
  fresh_ = false;
  const double to = PlayingSeconds();
  // Sampled before the events, so handlers see the pose of this step.
  binding.Sample(binding.LocalTime(to));
  const unsigned serial = serial_;
  if (binding.has_events()) {
    binding.ForEachEvent(from, to, include_from, [&](const ClipEvent& event) {
      event.Invoke(gameObject());
      // An event may stop this player, start another clip or switch it off.
      return serial_ == serial && IsActiveAndEnabled();
    });
    // After a `Play` or `Stop` in a handler, the finish test would concern the old clip and could
    // stop the new one. A handler that only disables the player leaves the serial alone, so a
    // finished clip still stops.
    if (serial_ != serial) return;
  }
  if (binding.Finished(to)) Stop();
}

}  // namespace lumi
