/*
 * Tracks which sounds are playing by clock arithmetic, with or without an output to make them
 * audible. StartVoice turns a request into a voice with a start and a duration in ticks, records
 * it and passes it to the output if there is one. Whether a voice still plays is worked out from
 * its clock on each question, never asked of the output. At the end of each frame, pause changes
 * reach the game-time voices and finished voices are dropped.
 */
#include "platform/audio/audio.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

const char* SoundPlayKindName(SoundPlayRecord::Kind kind) {
  switch (kind) {
    case SoundPlayRecord::Kind::play: return "play";
    case SoundPlayRecord::Kind::one_shot: return "one_shot";
    case SoundPlayRecord::Kind::stop: return "stop";
  }
  return "?";
}

Audio::Audio(World& world) : world_(world) {
  // After everything else in the frame: finished voices leave, and voices on
  // game time follow an advert's hold on the game clock.
  hook_ = world_.AddFrameHook(FramePhase::end_of_frame, [this] { EndOfFrame(); });
}

// The hook captures this object, so it must not outlive it.
Audio::~Audio() { world_.RemoveFrameHook(hook_); }

std::shared_ptr<SoundClip_SO> Audio::FindClip(std::string_view name) {
  return world_.content().GetAsset<SoundClip_SO>(name);
}

int Audio::PlayOneShot(std::string_view clip_name, float volume) {
  auto clip = FindClip(clip_name);
  if (!clip) return 0;
  return PlayOneShot(clip, volume);
}

int Audio::PlayOneShot(const std::shared_ptr<SoundClip_SO>& clip, float volume) {
  VoiceRequest request;
  request.clip = clip;
  request.volume = volume;
  request.kind = SoundPlayRecord::Kind::one_shot;
  return StartVoice(request);
}

std::int64_t Audio::Now(SoundUpdateMode mode) const {
  const Time& time = world_.time();
  return mode == SoundUpdateMode::real_time ? time.RealTicks() : time.GameTicks();
}

int Audio::StartVoice(const VoiceRequest& request) {
  // Ids start at 1, which leaves 0 free to mean that no voice was started.
  if (!request.clip) return 0;
  Voice voice;
  voice.spec.id = next_voice_++;
  voice.spec.clip = request.clip;
  voice.spec.clip_name = request.clip->asset_name();
  voice.spec.volume = std::clamp(request.volume, 0.0f, 1.0f);
  // A pitch of 0 would hold a sound for ever; the slowest is a hundredth.
  voice.spec.pitch = std::max(request.pitch, 0.01f);
  voice.spec.loop = request.loop;
  voice.spec.update_mode = request.update_mode;
  voice.start_ticks = Now(request.update_mode);
  // A clip of 0.25 seconds at pitch 2 lasts 0.125. At least one tick is kept because VoiceTime
  // takes a remainder by this duration when looping.
  voice.duration_ticks =
      std::max<std::int64_t>(1, Time::SecondsToTicks(request.clip->Seconds() / double(voice.spec.pitch)));
  // A game-time voice started during a pause begins held; EndOfFrame acts only on a change and
  // would not catch it.
  voice.paused = game_paused_ && request.update_mode == SoundUpdateMode::game_time;

  SoundPlayRecord record;
  record.kind = request.kind;
  record.clip = voice.spec.clip_name;
  if (request.source) record.source = request.source->Path();
  record.volume = voice.spec.volume;
  record.pitch = voice.spec.pitch;
  record.loop = voice.spec.loop;
  Record(std::move(record));

  if (output_) {
    output_->Start(voice.spec);
    if (voice.paused) output_->SetPaused(voice.spec.id, true);
  }
  int id = voice.spec.id;
  voices_.push_back(std::move(voice));
  return id;
}

const Audio::Voice* Audio::Find(int id) const {
  for (const Voice& v : voices_) {
    if (v.spec.id == id) return &v;
  }
  return nullptr;
}

bool Audio::Playing(const Voice& v) const {
  // The paused flag plays no part here: it is for the output, while the voice's own clock decides
  // how far it has come.
  return v.spec.loop || Now(v.spec.update_mode) - v.start_ticks < v.duration_ticks;
}

bool Audio::IsVoicePlaying(int id) const {
  const Voice* v = id ? Find(id) : nullptr;
  return v && Playing(*v);
}

double Audio::VoiceTime(int id) const {
  const Voice* v = id ? Find(id) : nullptr;
  if (!v) return 0;
  std::int64_t elapsed = Now(v->spec.update_mode) - v->start_ticks;
  // Elapsed time is on the clock, so the pitch turns it into clip time: at pitch 2, 0.1 seconds
  // elapsed is 0.2 seconds into the clip.
  if (v->spec.loop) elapsed %= v->duration_ticks;
  elapsed = std::min(elapsed, v->duration_ticks);
  return Time::TicksToSeconds(elapsed) * double(v->spec.pitch);
}

// An id that is 0, unknown or already dropped does nothing, so callers may keep ids of voices that
// have ended.
void Audio::StopVoice(int id, bool record, const GameObject* source) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.spec.id == id; });
  if (it == voices_.end()) return;
  // A voice past its end may still be listed until the frame ends; it finished by itself and is
  // not recorded as stopped.
  if (record && Playing(*it)) {
    SoundPlayRecord r;
    r.kind = SoundPlayRecord::Kind::stop;
    r.clip = it->spec.clip_name;
    r.volume = it->spec.volume;
    r.pitch = it->spec.pitch;
    r.loop = it->spec.loop;
    if (source) r.source = source->Path();
    Record(std::move(r));
  }
  if (output_) output_->Stop(id);
  voices_.erase(it);
}

void Audio::SetOutput(std::unique_ptr<SoundOutput> output) {
  // This destroys the previous output before the new one is told of any voice.
  output_ = std::move(output);
  if (!output_) return;
  // Voices already under way are heard from now on.
  for (const Voice& v : voices_) {
    // Voices that have ended but await the end of the frame must not be started again.
    if (!Playing(v)) continue;
    output_->Start(v.spec);
    if (v.paused) output_->SetPaused(v.spec.id, true);
  }
}

void Audio::Record(SoundPlayRecord record) {
  const Time& time = world_.time();
  // Frame and clock are stamped here, so callers fill in only what concerns the sound.
  record.frame = time.FrameCount();
  record.clock = time.GameClock();
  if (play_log_.enabled()) {
    JsonLine line(time);
    line.Text("sound", SoundPlayKindName(record.kind)).Text("clip", record.clip);
    if (!record.source.empty()) line.Text("source", record.source);
    line.Number("volume", record.volume).Number("pitch", record.pitch).Bool("loop", record.loop);
    play_log_.Append(line.Take());
  }
  // The oldest record makes room once the limit is reached; lines already written to the log are
  // unaffected.
  if (plays_.size() >= kKeptPlays) plays_.pop_front();
  plays_.push_back(std::move(record));
}

void Audio::EndOfFrame() {
  bool paused = world_.time().IsPaused();
  // Only a change is passed on, so the output hears of a pause once and not every frame.
  if (paused != game_paused_) {
    game_paused_ = paused;
    for (Voice& v : voices_) {
      if (v.spec.update_mode != SoundUpdateMode::game_time) continue;
      v.paused = paused;
      if (output_) output_->SetPaused(v.spec.id, paused);
    }
  }
  // Finished voices leave the list; the output lets them end by themselves.
  std::erase_if(voices_, [this](const Voice& v) { return !Playing(v); });
}

}  // namespace lumi
