/*
 * Plays synthesized effects through OpenAL, either on the default device or on a loopback device
 * that renders into memory on request. OpenDevice or OpenLoopback makes the object, and Init gives
 * it a context and a fixed pool of sources. Start ties a voice id to a source, taking its samples
 * from a cache that Prepare can fill ahead of time; Stop and SetPaused find the source by that id,
 * and 0 marks a free one. The current context belongs to the whole process, so public calls make
 * this object's own current before touching sources or buffers.
 */
#include "sound/openal_sound_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>  // the loopback device, OpenAL Soft's
#include <dlfcn.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "platform/content.h"
#include "platform/log.h"
#include "sound/sound_synth.h"

namespace lumi::sound {

namespace {

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }

#if !defined(__EMSCRIPTEN__)
// ALSA's own messages, which it prints for every device it looks for and
// does not find, go nowhere.
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// A machine with no sound card is an ordinary place to play: the game says
// so in one line ("the game runs silent") and the sound libraries say
// nothing. OpenAL Soft's log stays off unless ALSOFT_LOGLEVEL asks for it,
// and ALSA (which OpenAL Soft loads itself, when it is there) is given a
// handler for its messages that drops them.
void QuietenSoundLibraries() {
#if !defined(__EMSCRIPTEN__)
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
  // The library stays loaded, with its handler, for OpenAL Soft to use.
#endif
}

}  // namespace

std::unique_ptr<OpenAlSoundOutput> OpenAlSoundOutput::OpenDevice(std::string& error) {
  // Comes first so that the log level and the ALSA handler are in place before opening the device
  // goes looking for sound cards.
  QuietenSoundLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  std::unique_ptr<OpenAlSoundOutput> out(new OpenAlSoundOutput());
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  out->device_name_ = name ? name : "";
  // Init stores the device before anything in it can fail, so dropping `out` here also closes the
  // device.
  if (!out->Init(device, error)) return nullptr;
  return out;
}

std::unique_ptr<OpenAlSoundOutput> OpenAlSoundOutput::OpenLoopback(int sample_rate, std::string& error) {
#if defined(__EMSCRIPTEN__)
  (void)sample_rate;
  error = "the browser's OpenAL has no loopback device";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  // An extension's function is looked up by name at run time, and a missing one is reported like a
  // device that did not open.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  std::unique_ptr<OpenAlSoundOutput> out(new OpenAlSoundOutput());
  // Both fields must be set before Init, which reads them to choose the context's format.
  out->loopback_ = true;
  out->sample_rate_ = sample_rate;
  out->device_name_ = "loopback";
  if (!out->Init(device, error)) return nullptr;
  return out;
#endif
}

bool OpenAlSoundOutput::Init(void* device, std::string& error) {
  device_ = device;
  std::vector<ALCint> attributes;
#if !defined(__EMSCRIPTEN__)
  if (loopback_) {
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sample_rate_};
  }
#endif
  // OpenAL reads the attributes up to a zero. An ordinary device gets the zero alone and so keeps
  // its own defaults.
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(Device(device_), attributes.data());
  if (!context || !alcMakeContextCurrent(context)) {
    error = fmt::format("no sound context on {} (ALC error {})", device_name_, alcGetError(Device(device_)));
    // context_ is not set yet, so the destructor would not know of this context; it is destroyed
    // here and the destructor only closes the device.
    if (context) alcDestroyContext(context);
    return false;
  }
  context_ = context;
  sources_.resize(kSources);
  for (Source& s : sources_) {
    alGenSources(1, &s.id);
    // Effects are not placed in the world: every one sounds from the middle.
    alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s.id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  // OpenAL keeps the first error until it is read, so one check covers the whole loop.
  if (alGetError() != AL_NO_ERROR) {
    error = "the sound device gave no sources";
    return false;
  }
  return true;
}

// The order matters: a buffer cannot be deleted while a source holds it, and a device cannot be
// closed while it has a context. A context is released from being current before it is destroyed.
OpenAlSoundOutput::~OpenAlSoundOutput() {
  if (!device_) return;
  if (context_) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (Source& s : sources_) {
      alSourceStop(s.id);
      alDeleteSources(1, &s.id);
    }
    for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  alcCloseDevice(Device(device_));
}

// Clips with the same synth and length share one buffer, kept until the destructor. Volume and
// pitch are set on the source, so they need no place in the key. A clip not met before is
// synthesized on the spot, which is the delay Prepare takes in advance.
unsigned OpenAlSoundOutput::BufferFor(const SoundClip_SO& clip) {
  const auto key = std::make_pair(int(clip.synth), clip.length);
  auto it = buffers_.find(key);
  if (it != buffers_.end()) return it->second;
  std::vector<std::int16_t> pcm = ToPcm16(Synthesize(clip.synth, clip.Seconds(), sample_rate_));
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // The size is in bytes, so 22050 samples make 44100. OpenAL copies them, and `pcm` may go when
  // this returns.
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)), sample_rate_);
  buffers_.emplace(key, buffer);
  return buffer;
}

// Returns the number of clips found, not of buffers made: two clips sharing a buffer count as two.
// Assets that fail to load or are not clips are passed over.
int OpenAlSoundOutput::Prepare(Content& content) {
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  int count = 0;
  for (const std::string& name : content.asset_names()) {
    if (name.rfind("sounds/", 0) != 0) continue;
    std::string error;
    auto clip = std::dynamic_pointer_cast<SoundClip_SO>(content.FindAsset(name, error));
    if (!clip) continue;
    BufferFor(*clip);
    ++count;
  }
  return count;
}

// Returns the first source that is free or whose sound has ended. Otherwise it stops the one with
// the lowest start number: with starts 7, 5 and 9 that is the second. Looping and paused sounds
// can be chosen too. The old voice id stays on the source until Start overwrites it.
int OpenAlSoundOutput::FreeSource() {
  int oldest = 0;
  for (int i = 0; i < int(sources_.size()); ++i) {
    Source& s = sources_[std::size_t(i)];
    if (s.voice != 0 && !s.paused) {
      ALint state = AL_STOPPED;
      alGetSourcei(s.id, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED || state == AL_INITIAL) s.voice = 0;
    }
    if (s.voice == 0) return i;
    if (s.started < sources_[std::size_t(oldest)].started) oldest = i;
  }
  // Every source busy: the sound that has played longest gives way.
  alSourceStop(sources_[std::size_t(oldest)].id);
  return oldest;
}

void OpenAlSoundOutput::Start(const SoundVoice& voice) {
  if (!voice.clip) return;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  Source& s = sources_[std::size_t(FreeSource())];
  // OpenAL refuses a new buffer on a source that is playing or paused.
  alSourceStop(s.id);
  alSourcei(s.id, AL_BUFFER, ALint(BufferFor(*voice.clip)));
  alSourcef(s.id, AL_GAIN, std::clamp(voice.volume, 0.0f, 1.0f));
  // OpenAL wants a pitch above zero, so 0 becomes 0.01.
  alSourcef(s.id, AL_PITCH, std::clamp(voice.pitch, 0.01f, 100.0f));
  alSourcei(s.id, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(s.id);
  s.voice = voice.id;
  s.started = ++starts_;
  s.paused = false;
}

void OpenAlSoundOutput::Stop(int voice_id) {
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  for (Source& s : sources_) {
    if (s.voice != voice_id) continue;
    alSourceStop(s.id);
    s.voice = 0;
    s.paused = false;
  }
}

// The source's real state is checked because playing a paused source resumes it, while playing one
// that has ended would start it over.
void OpenAlSoundOutput::SetPaused(int voice_id, bool paused) {
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  for (Source& s : sources_) {
    if (s.voice != voice_id || s.paused == paused) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(s.id, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) {
      alSourcePause(s.id);
      s.paused = true;
    } else if (!paused && state == AL_PAUSED) {
      alSourcePlay(s.id);
      s.paused = false;
    }
  }
}

// Gives two floats a frame, left and right, matching the format Init asked for: 512 frames make
// 1024 floats. Without a loopback device they stay silent zeros. Loopback sounds advance only as
// frames are rendered here.
void OpenAlSoundOutput::RenderSamples(std::vector<float>& out, int frames) {
  out.assign(std::size_t(std::max(0, frames)) * 2, 0.0f);
  if (!loopback_ || frames <= 0) return;
#if !defined(__EMSCRIPTEN__)
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!render) return;
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  render(Device(device_), out.data(), frames);
#endif
}

// Paused voices count as playing. A sound that has ended does not, even while its source still
// carries the voice id.
int OpenAlSoundOutput::playing_count() const {
  alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
  int n = 0;
  for (const Source& s : sources_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s.id, AL_SOURCE_STATE, &state);
    if (s.voice != 0 && (state == AL_PLAYING || state == AL_PAUSED)) ++n;
  }
  return n;
}

}  // namespace lumi::sound
