// Sound clips, sound sources and the record of every sound the game plays.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/content.h"
#include "platform/log.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Plays sounds in a test world and compares the audio service's records, its log lines and the
// calls made to a sound output with expected text. Describe turns one record into a line and Plays
// gathers the lines in order, so a whole sequence is checked at once, while MakeSource gives a new
// object a source with a library clip. Time moves only in whole frames of a sixtieth of a second,
// so a clip's length becomes a frame count. Each test starts from a new world, with no earlier
// plays in its record.
std::string Describe(const SoundPlayRecord& r) {
  return fmt::format("{} {} [{}] volume {} pitch {}{}", SoundPlayKindName(r.kind), r.clip, r.source, r.volume, r.pitch,
                     r.loop ? " loop" : "");
}

// The record holds stops as well as starts and keeps sounds that have ended, so the result is a
// history and not a list of what sounds now.
std::vector<std::string> Plays(World& world) {
  std::vector<std::string> out;
  for (const auto& r : world.Service<Audio>().plays()) out.push_back(Describe(r));
  return out;
}

SoundSource& MakeSource(World& world, const std::string& clip, const std::string& name = "speaker") {
  GameObject& object = world.CreateObject(name);
  SoundSource& source = object.AddComponent<SoundSource>();
  // The lookup result is not checked here, so a misspelt clip name shows up only as a failed
  // expectation in the calling test.
  source.clip = Asset<SoundClip_SO>(world.Service<Audio>().FindClip(clip));
  return source;
}

TEST(SoundClips, TheShippedLibraryHasAClipForEveryRecipe) {
  test::TestWorld w;
  // Walking the enum table means a new synth recipe fails here until a clip named "sounds/" plus
  // the recipe's name exists.
  for (const auto& entry : EnumTableOf<SoundSynth>().entries()) {
    auto clip = w->Service<Audio>().FindClip("sounds/" + entry.name);
    // Stops at the first missing clip, because the lines below read through the pointer.
    ASSERT_TRUE(clip) << entry.name;
    // Catches a clip that carries one recipe's name but is made with another.
    EXPECT_EQ(EnumName(clip->synth), entry.name);
    EXPECT_GT(clip->length, 0.0f) << entry.name;
    EXPECT_LT(clip->length, 5.0f) << entry.name << ": effects are short";
  }
}

TEST(SoundSource, PlaysForItsClipsLengthOverItsPitchOnItsClock) {
  struct Case {
    const char* name;
    // Pitch divides the playing time: at pitch 2 the coin lasts 0.125 s, or 7.5 frames, so it
    // still plays after 7 frames and is over after 8.
    float pitch;
    bool loop;
    SoundUpdateMode mode;
    // At 0.0001, 600 frames are 10 s of real time but only 0.001 s of game time, far less than the
    // clip's 0.25 s. The same scale must make no difference to a source on real time.
    double time_scale;
    int frames;
    bool playing;
  };
  // "sounds/coin" lasts 0.25 s: 15 frames.
  const Case cases[] = {
      {"within its length", 1, false, SoundUpdateMode::game_time, 1, 14, true},
      {"over at its length", 1, false, SoundUpdateMode::game_time, 1, 15, false},
      {"twice the pitch, still within half", 2, false, SoundUpdateMode::game_time, 1, 7, true},
      {"twice the pitch, over at half", 2, false, SoundUpdateMode::game_time, 1, 8, false},
      {"a loop plays on", 1, true, SoundUpdateMode::game_time, 1, 600, true},
      {"game time in slow motion holds it", 1, false, SoundUpdateMode::game_time, 0.0001, 600, true},
      {"real time in slow motion ends it", 1, false, SoundUpdateMode::real_time, 0.0001, 15, false},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the time scale and any playing voice from reaching the next
    // one.
    test::TestWorld w;
    SoundSource& source = MakeSource(*w, "sounds/coin");
    source.pitch = c.pitch;
    source.loop = c.loop;
    source.update_mode = c.mode;
    w->time().SetTimeScale(c.time_scale);
    EXPECT_FALSE(source.IsPlaying()) << c.name << ": nothing before Play";
    source.Play();
    // The source counts as playing straight after Play, before any frame has run.
    EXPECT_TRUE(source.IsPlaying()) << c.name;
    w.Frames(c.frames);
    EXPECT_EQ(source.IsPlaying(), c.playing) << c.name;
  }
}

TEST(SoundSource, EveryPlayIsRecordedInOrderAndWrittenAsLines) {
  test::TestWorld w;
  Audio& audio = w->Service<Audio>();
  // Set before the first play, so that the file and the record in memory hold the same events.
  audio.SetPlayLog(w.data.File("sounds.jsonl"));
  GameObject& stage = w->CreateObject("stage");
  // The parent is there to show that a record names its source by the path from the root,
  // "stage/speaker".
  GameObject& speaker = w->CreateObject("speaker", &stage.transform());
  SoundSource& source = speaker.AddComponent<SoundSource>();
  source.clip = Asset<SoundClip_SO>(audio.FindClip("sounds/whoosh"));
  source.volume = 0.5f;
  source.pitch = 1.25f;

  source.Stop();  // nothing plays: nothing to record
  source.Play();
  // Six frames are 0.1 s, which is the clock value in the later lines of the log.
  w.Frames(6);
  // The one-shot's volume is multiplied by the source's, 0.5 · 0.5 = 0.25, and it takes the
  // source's pitch of 1.25.
  source.PlayOneShot("sounds/coin", 0.5f);
  // Played on the service itself there is no source to scale it: the volume stays 0.75, the pitch
  // is 1 and the source name is empty.
  audio.PlayOneShot("sounds/fanfare", 0.75f);
  // The first Stop records the end of the whoosh, with no line for the one-shot; the second finds
  // nothing playing and records nothing.
  source.Stop();
  source.Stop();
  EXPECT_EQ(Plays(*w), (std::vector<std::string>{
                           "play sounds/whoosh [stage/speaker] volume 0.5 pitch 1.25",
                           "one_shot sounds/coin [stage/speaker] volume 0.25 pitch 1.25",
                           "one_shot sounds/fanfare [] volume 0.75 pitch 1",
                           "stop sounds/whoosh [stage/speaker] volume 0.5 pitch 1.25",
                       }));
  // Fixes the exact text of the log: key order, three decimals for the clock, 1.0 for a whole
  // pitch, and no "source" key where there is no source. The file is read while the world still
  // lives, so lines can't wait for shutdown to be written.
  EXPECT_EQ(w.data.Read("sounds.jsonl"),
            "{\"frame\":0,\"clock\":0.000,\"sound\":\"play\",\"clip\":\"sounds/whoosh\",\"source\":\"stage/speaker\","
            "\"volume\":0.5,\"pitch\":1.25,\"loop\":false}\n"
            "{\"frame\":6,\"clock\":0.100,\"sound\":\"one_shot\",\"clip\":\"sounds/coin\",\"source\":\"stage/speaker\","
            "\"volume\":0.25,\"pitch\":1.25,\"loop\":false}\n"
            "{\"frame\":6,\"clock\":0.100,\"sound\":\"one_shot\",\"clip\":\"sounds/fanfare\","
            "\"volume\":0.75,\"pitch\":1.0,\"loop\":false}\n"
            "{\"frame\":6,\"clock\":0.100,\"sound\":\"stop\",\"clip\":\"sounds/whoosh\",\"source\":\"stage/speaker\","
            "\"volume\":0.5,\"pitch\":1.25,\"loop\":false}\n");
  EXPECT_EQ(audio.plays().front().frame, 0);
  EXPECT_DOUBLE_EQ(audio.plays().back().clock, 0.1);
}

TEST(SoundSource, PlayOnEnableAndSwitchingOffFallsSilent) {
  test::TestWorld w;
  // Clears the memory of once-only messages, so a warning already logged by an earlier test can
  // appear again.
  Log::ResetOnce();
  GameObject& object = w->CreateObject("music");
  // Switched off before the source is added, so that clip, loop and play_on_enable are all set by
  // the time it is first enabled.
  object.SetActive(false);
  SoundSource& source = object.AddComponent<SoundSource>();
  source.clip = Asset<SoundClip_SO>(w->Service<Audio>().FindClip("sounds/fanfare"));
  source.loop = true;
  source.play_on_enable = true;
  LogCapture log;
  source.PlayOneShot("sounds/coin");  // switched off: no sound
  EXPECT_TRUE(log.Contains("Sound source on music is switched off and cannot play"));
  // Enabling starts the fanfare without a call to Play, which is why it stands before the coin in
  // the record.
  object.SetActive(true);
  source.PlayOneShot("sounds/coin");
  EXPECT_TRUE(source.IsPlaying());
  w.Frames(2);
  // Switching off stops the loop with a "stop" record. The one-shot falls silent too but leaves no
  // record, so only the voice count below can show it.
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(Plays(*w), (std::vector<std::string>{
                           "play sounds/fanfare [music] volume 1 pitch 1 loop",
                           "one_shot sounds/coin [music] volume 1 pitch 1",
                           "stop sounds/fanfare [music] volume 1 pitch 1 loop",
                           "play sounds/fanfare [music] volume 1 pitch 1 loop",
                       }));
  // Only two frames have passed since the coin began, so it would still count as a second voice
  // had it been left to play.
  EXPECT_EQ(w->Service<Audio>().voice_count(), 1u) << "the one-shot was stopped with its source";
}

TEST(SoundSource, ContentAuthorsSourcesAndCallsThemByOperation) {
  test::TestContent content;
  content.Data("sounds/beep", R"({"type": "SoundClip_SO", "length": 0.5, "synth": "button_tick"})");
  content.Scene("room", R"({"objects": [{"name": "speaker", "components": [
      {"type": "SoundSource", "clip": "sounds/beep", "volume": 0.5, "play_on_enable": true,
       "update_mode": "real_time"}]}]})");
  content.Scene("broken", R"({"objects": [{"name": "speaker", "components": [
      {"type": "SoundSource", "clip": "sounds/nothing"}]}]})");
  content.Scene("loud", R"({"objects": [{"name": "speaker", "components": [
      {"type": "SoundSource", "volume": 3, "pitch": 0}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("room", LoadSceneMode::replace));
  std::string error;
  // Call finds the object by name and the operation by text, as event lists in content do; the
  // text argument is taken as a clip name.
  ASSERT_TRUE(w->Call("speaker", "PlayOneShot", EventArg{std::string("sounds/beep")}, error)) << error;
  ASSERT_TRUE(w->Call("speaker", "Stop", {}, error)) << error;
  ASSERT_TRUE(w->Call("speaker", "Play", {}, error)) << error;
  // The first line comes from play_on_enable while the scene loads; the other three come from the
  // calls.
  EXPECT_EQ(Plays(*w), (std::vector<std::string>{
                           "play sounds/beep [speaker] volume 0.5 pitch 1",
                           "one_shot sounds/beep [speaker] volume 0.5 pitch 1",
                           "stop sounds/beep [speaker] volume 0.5 pitch 1",
                           "play sounds/beep [speaker] volume 0.5 pitch 1",
                       }));
  std::vector<FieldError> errors;
  EXPECT_FALSE(w->LoadSceneNow("broken", LoadSceneMode::add, &errors)) << "a clip name that names nothing";
  ASSERT_FALSE(errors.empty());
  // The error must point at the field at fault, not just at the scene.
  EXPECT_NE(errors.front().pointer.find("/clip"), std::string::npos) << errors.front().ToString();
  // Emptied so that errors from the scene before can't satisfy the checks below.
  errors.clear();
  EXPECT_FALSE(w->LoadSceneNow("loud", LoadSceneMode::add, &errors));
  std::string all;
  // Joined because both bad values must be reported from one load: checking goes on past the first
  // fault.
  for (const auto& e : errors) all += e.ToString() + "\n";
  EXPECT_NE(all.find("volume 3 is not within 0..1"), std::string::npos) << all;
  EXPECT_NE(all.find("pitch 0 must be above 0"), std::string::npos) << all;
}

TEST(SoundSource, MissingClipsAreLoggedOnceAndPlayNothing) {
  test::TestWorld w;
  LogCapture log;
  Log::ResetOnce();
  GameObject& object = w->CreateObject("mute");
  SoundSource& source = object.AddComponent<SoundSource>();
  source.Play();
  source.Play();
  // An empty clip given to PlayOneShot has a message of its own, so it is counted apart from the
  // two Play calls.
  source.PlayOneShot(Asset<SoundClip_SO>());
  // 0 is the id returned when nothing plays; the ids of real voices start at 1, as the output test
  // below shows.
  EXPECT_EQ(w->Service<Audio>().PlayOneShot("sounds/no_such_sound"), 0);
  EXPECT_EQ(w->Service<Audio>().PlayOneShot("sounds/no_such_sound"), 0);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(w->Service<Audio>().plays().empty());
  EXPECT_EQ(log.Count("Sound source on mute has no clip to play"), 1);
  EXPECT_EQ(log.Count("Sound source on mute was asked to play a one-shot with no clip"), 1);
  EXPECT_EQ(log.Count("\"sounds/no_such_sound\""), 1);
}

// What the window's player hears about.
class RecordingOutput final : public SoundOutput {
 public:
  // Keeps a reference, so the list must outlive the output, which the audio service owns once it
  // is installed.
  explicit RecordingOutput(std::vector<std::string>& heard) : heard_(heard) {}
  void Start(const SoundVoice& v) override {
    heard_.push_back(fmt::format("start {} {} {}", v.id, v.clip_name, EnumName(v.update_mode)));
  }
  void Stop(int id) override { heard_.push_back(fmt::format("stop {}", id)); }
  void SetPaused(int id, bool paused) override {
    heard_.push_back(fmt::format("{} {}", paused ? "hold" : "resume", id));
  }

 private:
  std::vector<std::string>& heard_;
};

TEST(SoundOutput, HearsStartsStopsAndTheHoldOfAnAdvert) {
  std::vector<std::string> heard;  // outlives the world, whose sources fall silent as it goes
  test::TestWorld w;
  Audio& audio = w->Service<Audio>();
  SoundSource& music = MakeSource(*w, "sounds/fanfare", "music");
  music.loop = true;
  music.Play();  // before the output: it hears of it when installed
  // Installing an output reports the voices already playing, so "start 1" arrives now although the
  // music began earlier.
  audio.SetOutput(std::make_unique<RecordingOutput>(heard));
  SoundSource& tick = MakeSource(*w, "sounds/button_tick", "tick");
  tick.update_mode = SoundUpdateMode::real_time;
  tick.loop = true;
  tick.Play();
  // Only voices on game time are held: the tick runs on real time and gets neither a hold nor a
  // resume.
  w->time().SetPaused(true);  // an advert holds the game clock
  w.Frames(1);
  // No frame runs between this call and the release, so "hold 3" has to be sent as part of
  // starting the sound.
  audio.PlayOneShot("sounds/coin");  // a game-time sound started under the hold waits too
  w->time().SetPaused(false);
  w.Frames(1);
  music.Stop();
  // Compared while the tick and the coin still sound, so neither has a stop in the list.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "start 1 sounds/fanfare game_time",
                       "start 2 sounds/button_tick real_time",
                       "hold 1",
                       "start 3 sounds/coin game_time",
                       "hold 3",
                       "resume 1",
                       "resume 3",
                       "stop 1",
                   }));
}

}  // namespace
}  // namespace lumi
