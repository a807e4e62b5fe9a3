/*
 * Lets an object play sounds through the world's Audio service. A source has one main voice, which
 * Play restarts, and a list of one-shots that may overlap it and each other. It holds only voice
 * ids, while Audio owns the voices and knows when they end. Switching the source off stops all of
 * them, and a source that is off refuses to play.
 */
#include "platform/audio/sound_source.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SoundSource)

void SoundSource::Operations(OperationTable<SoundSource>& ops) {
  ops.Add("Play", &SoundSource::Play);
  ops.Add("Stop", &SoundSource::Stop);
  ops.Add("PlayOneShot", &SoundSource::PlayOneShotNamed);
}

void SoundSource::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negated test so that a NaN, which fails every comparison, is reported too.
  if (!(volume >= 0.0f && volume <= 1.0f)) problems.push_back(fmt::format("volume {} is not within 0..1", volume));
  if (!(pitch > 0.0f)) problems.push_back(fmt::format("pitch {} must be above 0", pitch));
}

// The log key holds the object's path, so each silent source is reported once, however often it is
// asked to play.
bool SoundSource::CanPlay() {
  if (IsActiveAndEnabled()) return true;
  // As on any engine: a source switched off makes no sound.
  Log::Once(fmt::format("sound-source-off:{}", gameObject().Path()),
            fmt::format("Sound source on {} is switched off and cannot play", gameObject().Path()));
  return false;
}

void SoundSource::Play() {
  if (!CanPlay()) return;
  if (!clip) {
    Log::Once(fmt::format("sound-source-no-clip:{}", gameObject().Path()),
              fmt::format("Sound source on {} has no clip to play", gameObject().Path()));
    return;
  }
  Audio& audio = world().Service<Audio>();
  // Playing again restarts the sound. The cut voice is not recorded as a stop, so the record shows
  // just the new play.
  if (voice_) audio.StopVoice(voice_);
  Audio::VoiceRequest request;
  request.clip = clip.shared();
  request.volume = volume;
  request.pitch = pitch;
  request.loop = loop;
  request.update_mode = update_mode;
  request.source = &gameObject();
  voice_ = audio.StartVoice(request);
}

void SoundSource::Stop() {
  // Without an Audio service no voice can be sounding, so there is nothing to stop.
  Audio* audio = world().FindService<Audio>();
  if (!audio) return;
  if (voice_) audio->StopVoice(voice_, true, &gameObject());
  // Cleared so that a second Stop, such as the one from OnDisable after an explicit call, finds
  // nothing left to do.
  voice_ = 0;
  for (int id : one_shots_) audio->StopVoice(id);
  one_shots_.clear();
}

void SoundSource::PlayOneShot(const Asset<SoundClip_SO>& one_shot, float volume_scale) {
  if (!CanPlay()) return;
  if (!one_shot) {
    Log::Once(fmt::format("sound-source-no-one-shot:{}", gameObject().Path()),
              fmt::format("Sound source on {} was asked to play a one-shot with no clip", gameObject().Path()));
    return;
  }
  PlayOneShotClip(one_shot.shared(), volume_scale);
}

void SoundSource::PlayOneShot(std::string_view clip_name, float volume_scale) {
  if (!CanPlay()) return;
  Audio& audio = world().Service<Audio>();
  // An unknown name yields no clip and ends here; FindClip has done the logging.
  if (auto found = audio.FindClip(clip_name)) PlayOneShotClip(found, volume_scale);
}

void SoundSource::PlayOneShotClip(const std::shared_ptr<SoundClip_SO>& one_shot, float volume_scale) {
  Audio& audio = world().Service<Audio>();
  // Forget the one-shots that have ended, so the list stays as short as
  // what is sounding.
  std::erase_if(one_shots_, [&audio](int id) { return !audio.IsVoicePlaying(id); });
  Audio::VoiceRequest request;
  request.clip = one_shot;
  // The scale multiplies the source's own volume and StartVoice clamps the product: 0.5 scaled by
  // 3 gives 1.5 and plays at 1. Loop is left at its default, so a one-shot ends even on a looping
  // source.
  request.volume = volume * volume_scale;
  request.pitch = pitch;
  request.update_mode = update_mode;
  request.kind = SoundPlayRecord::Kind::one_shot;
  request.source = &gameObject();
  // The id is kept so that Stop can silence the one-shot; 0 means none started.
  if (int id = audio.StartVoice(request)) one_shots_.push_back(id);
}

// Tells of the main voice only; one-shots still sounding do not count.
bool SoundSource::IsPlaying() const {
  if (!voice_ || !IsActiveAndEnabled()) return false;
  const Audio* audio = world().FindService<Audio>();
  return audio && audio->IsVoicePlaying(voice_);
}

double SoundSource::PlaybackTime() const {
  // The id may belong to a voice that has ended. Audio does not hand out an id twice while
  // counting up, so it finds nothing and the time is 0.
  const Audio* audio = voice_ ? world().FindService<Audio>() : nullptr;
  return audio ? audio->VoiceTime(voice_) : 0.0;
}

void SoundSource::OnEnable() {
  // Runs on every enabling, so a source switched off and on again starts its clip from the
  // beginning.
  if (play_on_enable) Play();
}

void SoundSource::OnDisable() {
  // A source switched off or destroyed falls silent.
  Stop();
}

}  // namespace lumi
