// The game's sound: one-shot clips by name from anywhere (the shared effects,
// a gate's chime) and the voices sound sources play. Every play is recorded:
// in memory for tests, and as lines of "sounds.jsonl" in the data folder when
// the front end asks (the headless simulation does), so a run shows which
// sounds the game made and when.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_output.h"
#include "platform/json_lines.h"
#include "platform/world.h"

namespace lumi {

class GameObject;

// A recorded play, stop or one-shot.
struct SoundPlayRecord {
  enum class Kind { play, one_shot, stop };
  Kind kind = Kind::play;
  std::int64_t frame = 0;
  double clock = 0;    // game clock, seconds
  std::string clip;    // the clip's name, "sounds/coin"
  std::string source;  // path of the sound source's object; empty from anywhere
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
};
const char* SoundPlayKindName(SoundPlayRecord::Kind kind);

class Audio final : public WorldService {
 public:
  explicit Audio(World& world);
  ~Audio() override;

  // A clip by name ("sounds/coin"), once, on game time. An unknown name is
  // logged once and plays nothing. Returns the voice, or 0.
  int PlayOneShot(std::string_view clip_name, float volume = 1.0f);
  int PlayOneShot(const std::shared_ptr<SoundClip_SO>& clip, float volume = 1.0f);
  // A clip of the content library by name, or null (logged once).
  std::shared_ptr<SoundClip_SO> FindClip(std::string_view name);

  // ---- voices: what sound sources start and stop.
  struct VoiceRequest {
    std::shared_ptr<SoundClip_SO> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    SoundUpdateMode update_mode = SoundUpdateMode::game_time;
    SoundPlayRecord::Kind kind = SoundPlayRecord::Kind::play;
    const GameObject* source = nullptr;
  };
  // Starts a voice and records it; 0 when there is no clip.
  int StartVoice(const VoiceRequest& request);
  // Stops a voice early. With `record`, a voice still playing is recorded as
  // stopped from `source` (a source's own clip; one-shots just fall silent).
  void StopVoice(int id, bool record = false, const GameObject* source = nullptr);
  // Playing: started, not stopped, and (unless looping) within its clip's
  // length over its pitch on its own clock.
  bool IsVoicePlaying(int id) const;
  // Seconds of the clip played so far (wrapping when looping); 0 when gone.
  double VoiceTime(int id) const;
  std::size_t voice_count() const { return voices_.size(); }

  // ---- output: the window installs its player; none headless.
  void SetOutput(std::unique_ptr<SoundOutput> output);
  SoundOutput* output() const { return output_.get(); }

  // ---- the record.
  // The latest plays, oldest first (at most kKeptPlays).
  static constexpr std::size_t kKeptPlays = 4096;
  const std::deque<SoundPlayRecord>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }
  // Appends a line per play to `path` ("sounds.jsonl" in the data folder):
  //   {"frame":12,"clock":0.200,"sound":"play","clip":"sounds/coin",
  //    "source":"level/runner","volume":0.3,"pitch":1.0,"loop":false}
  // "sound" is "play", "one_shot" or "stop"; "source" is left out for a
  // one-shot from anywhere. An empty path stops the lines.
  void SetPlayLog(std::string path) { play_log_.SetPath(std::move(path)); }

 private:
  struct Voice {
    SoundVoice spec;
    std::int64_t start_ticks = 0;     // on the voice's own clock
    std::int64_t duration_ticks = 0;  // the clip's length over its pitch
    bool paused = false;
  };
  const Voice* Find(int id) const;
  bool Playing(const Voice& voice) const;
  std::int64_t Now(SoundUpdateMode mode) const;
  void Record(SoundPlayRecord record);
  void EndOfFrame();

  World& world_;
  std::vector<Voice> voices_;
  std::unique_ptr<SoundOutput> output_;
  std::deque<SoundPlayRecord> plays_;
  JsonLinesFile play_log_;
  int next_voice_ = 1;
  int hook_ = 0;
  bool game_paused_ = false;
};

}  // namespace lumi
