// Where the game's sounds become audible in the window: OpenAL Soft with
// every clip synthesised when the game starts, a pool of sources for the
// voices the game starts, and game-time voices held while an advert holds
// the game. A loopback device renders the mix into memory, for tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/sound_output.h"

namespace lumi {
class Content;
}

namespace lumi::sound {

class OpenAlSoundOutput final : public SoundOutput {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kSources = 32;  // sounds at once; the oldest gives way

  // The default sound device; null with the reason when there is none.
  static std::unique_ptr<OpenAlSoundOutput> OpenDevice(std::string& error);
  // A device that plays into memory (RenderSamples), stereo floats at
  // `sample_rate`; null with the reason when OpenAL cannot.
  static std::unique_ptr<OpenAlSoundOutput> OpenLoopback(int sample_rate, std::string& error);
  ~OpenAlSoundOutput() override;
  OpenAlSoundOutput(const OpenAlSoundOutput&) = delete;
  OpenAlSoundOutput& operator=(const OpenAlSoundOutput&) = delete;

  // Synthesises every sound clip of the content library now, so the first
  // coin sounds as fast as the hundredth. Returns how many clips.
  int Prepare(Content& content);

  void Start(const SoundVoice& voice) override;
  void Stop(int voice_id) override;
  void SetPaused(int voice_id, bool paused) override;

  // Loopback only: mixes the next `frames` stereo frames into `out`
  // (2 floats a frame).
  void RenderSamples(std::vector<float>& out, int frames);
  // Voices sounding now.
  int playing_count() const;
  const std::string& device_name() const { return device_name_; }

 private:
  OpenAlSoundOutput() = default;
  bool Init(void* device, std::string& error);
  unsigned BufferFor(const SoundClip_SO& clip);
  int FreeSource();

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  bool loopback_ = false;
  int sample_rate_ = kSampleRate;
  std::string device_name_;
  std::map<std::pair<int, float>, unsigned> buffers_;  // by recipe and length
  struct Source {
    unsigned id = 0;
    int voice = 0;  // 0: free
    std::uint64_t started = 0;
    bool paused = false;
  };
  std::vector<Source> sources_;
  std::uint64_t starts_ = 0;
};

}  // namespace lumi::sound
