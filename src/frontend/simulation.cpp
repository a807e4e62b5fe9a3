/*
 * Runs the game without a window, one fixed 1/60 s frame at a time, driven by a script, an
 * autoplay driver or a plain frame count. Start builds the world, checks the options and loads the
 * first scene; it has to succeed before Run, which loops over StepFrame and then writes the
 * pictures, the dump and the statistics. Within a frame the script acts first, then autoplay, then
 * the world advances, and due snapshots are taken last. Script and autoplay faults, scene faults
 * and snapshot faults are kept apart, and Run turns them into its exit code.
 */
#include "frontend/simulation.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "frontend/autoplay.h"
#include "frontend/scene_dump.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/sdk/sdks.h"
#include "platform/test_hooks.h"
#include "platform/world.h"
#include "render/gl_render_service.h"
#include "render/png_file.h"

namespace lumi {

namespace {
// Each frame advances the world by this fixed amount whatever the real time spent, so the speed of
// the machine does not change the step.
constexpr std::int64_t kFrameTicks = Time::kTicksPerSecond / 60;

// A file the run was given (`what`: "the script"), read and parsed; false
// with one message that names the file, or that lists its faults after
// `faulty` ("the script has faults:").
template <class Parse>
bool ReadInputFile(World& world, const std::string& path, const char* what, const char* faulty, std::string& error,
                   Parse&& parse) {
  // The parser is run only on text that was read. A read failure gives one line with the path; a
  // parse failure gives the `faulty` heading and one indented line for each fault.
  std::string text, read_error;
  if (!world.storage().ops().ReadAll(path, text, read_error)) {
    error = fmt::format("cannot read {} {}: {}", what, path, read_error);
    return false;
  }
  std::vector<FieldError> errors;
  if (parse(text, errors)) return true;
  error = faulty;
  for (const auto& e : errors) error += "\n  " + e.ToString();
  return false;
}
}

Simulation::Simulation(SimOptions options) : options_(std::move(options)) {}

Simulation::~Simulation() {
  // Pending writes use the file operations of the world's storage, so they have to end before the
  // world goes.
  FinishSnapshots();
  // The observer captures this object, so it must not stay registered after it.
  if (log_observer_) Log::RemoveObserver(log_observer_);
  // The autoplay driver was built on the world, so it goes first.
  autoplay_.reset();
  world_.reset();
  Log::SetPrefix({});
  Log::SetStreamSeverity(LogSeverity::info);
  Log::SetFile("");
}

bool Simulation::Start(std::string& error) {
  WorldOptions wo;
  wo.content_dir = options_.content_dir;
  wo.data_dir = options_.data_dir;
  wo.seed = options_.seed;
  offscreen_ = std::make_unique<render::OffscreenRenderer>();
  world_ = std::make_unique<World>(wo);
  World& world = *world_;
  // The render service keeps this raw pointer through its callback, so the renderer has to outlive
  // the world; the destructor resets the world while the renderer is still a member.
  render::OffscreenRenderer* offscreen = offscreen_.get();
  world.Service<RenderWorld>().SetRenderService(
      std::make_unique<render::GlRenderService>(world, [offscreen] { return offscreen->Acquire(); }));
  if (!world.content().Exists()) {
    error = fmt::format("no content folder at {}", world.content().root());
    return false;
  }
  std::string storage_error;
  // The folder is locked only once it has been prepared; either failure leaves its reason in the
  // same string.
  if (!world.storage().Prepare(storage_error) || !world.storage().Lock(folder_lock_, storage_error)) {
    error = storage_error;
    return false;
  }
  // The device clock is fixed before the scene is loaded, so code that runs during loading already
  // sees the given time.
  if (options_.has_now) world.time().FixDeviceClock(options_.now_ticks);
  if (options_.screen_width < 1 || options_.screen_height < 1 || options_.screen_width > 8192 ||
      options_.screen_height > 8192) {
    error = fmt::format("a screen of {} × {} pixels cannot be; 1 to 8192 each way", options_.screen_width,
                        options_.screen_height);
    return false;
  }
  world.input().SetScreenSize(options_.screen_width, options_.screen_height);
  // StepFrame walks this list with one index that only moves forward, so it has to be in frame
  // order. The stable sort keeps pictures of the same frame in the order they were given.
  std::stable_sort(options_.snapshots_at.begin(), options_.snapshots_at.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  if (!options_.script_path.empty()) {
    const bool read = ReadInputFile(world, options_.script_path, "the script", "the script has faults:", error,
                                    [&](const std::string& text, std::vector<FieldError>& errors) {
                                      return SimScript::Parse(text, options_.script_path, script_, errors);
                                    });
    if (!read) return false;
  }
  if (!options_.sdk_path.empty()) {
    LocalSdkSettings settings;
    const bool read =
        ReadInputFile(world, options_.sdk_path, "the SDK settings", "the SDK settings have faults:", error,
                      [&](const std::string& text, std::vector<FieldError>& errors) {
                        return LocalSdkSettings::Parse(text, options_.sdk_path, settings, errors);
                      });
    if (!read) return false;
    // The settings are handed over only after the whole file was read without faults.
    world.Service<Sdks>().local().Configure(std::move(settings));
  }
  // Headless there is nothing to hear: the sounds the game plays are lines.
  world.Service<Audio>().SetPlayLog(world.storage().PathOf("sounds.jsonl"));
  AutoplayOptions autoplay;
  if (!options_.autoplay.empty() &&
      !AutoplayOptions::Parse(options_.autoplay, options_.autoplay_answers, autoplay, error)) {
    return false;
  }
  // Answers without autoplay would have no effect, so they are refused instead of being dropped.
  if (options_.autoplay.empty() && !options_.autoplay_answers.empty()) {
    error = "--autoplay-answers needs --autoplay";
    return false;
  }
  // This and the level count are checked even when autoplay is off, so a bad value is reported
  // either way.
  if (!AutoplayOptions::ParseContinue(options_.autoplay_continue, autoplay, error)) return false;
  if (options_.autoplay_levels < 1) {
    error = fmt::format("--autoplay-levels {} is not a number of levels to play: 1 or more", options_.autoplay_levels);
    return false;
  }
  autoplay.levels = options_.autoplay_levels;
  if (!world.IsSceneRegistered(options_.scene)) {
    error = fmt::format("no scene \"{}\" (scenes are the files of {}/scenes)", options_.scene, world.content().root());
    return false;
  }

  // Logging is set up before the scene is loaded, so lines written during the load reach the file
  // with their prefix.
  Log::SetStream(options_.log_to_stdout ? LogStream::standard_output : LogStream::none);
  Log::SetStreamSeverity(options_.log_level);
  Log::SetFile(world.storage().PathOf("lumi.log"));
  World* w = world_.get();
  // The prefix is worked out for each line, so it shows the frame and game clock at the moment of
  // writing.
  Log::SetPrefix([w] { return fmt::format("[{:6d} {:9.3f}] ", w->time().FrameCount(), w->time().GameClock()); });
  log_observer_ = Log::AddObserver([this](std::string_view line) {
    // Lines count only while a wait_log step is the current one and already waiting. Text logged
    // before the wait began does not satisfy it.
    if (waiting_ && next_step_ < script_.steps.size() && script_.steps[next_step_].kind == SimStep::Kind::wait_log &&
        line.find(*script_.steps[next_step_].wait_log) != std::string_view::npos) {
      log_seen_ = true;
    }
  });

  std::vector<FieldError> errors;
  if (!world.LoadSceneNow(options_.scene, LoadSceneMode::replace, &errors)) {
    error = fmt::format("the scene \"{}\" cannot be loaded:", options_.scene);
    for (const auto& e : errors) error += "\n  " + e.ToString();
    return false;
  }
  if (!options_.autoplay.empty()) {
    // The driver is made after the first scene is in place, and its options are moved into it.
    autoplay_ = std::make_unique<AutoplayDriver>(world, std::move(autoplay));
  }
  return true;
}

bool Simulation::script_done() const { return next_step_ >= script_.steps.size(); }

// Carries out one action step. On failure it leaves the reason in failure_ and returns false;
// RunScript then puts the step's number in front.
bool Simulation::Act(const SimStep& step) {
  World& world = *world_;
  Input& input = world.input();
  std::string error;
  switch (step.kind) {
    case SimStep::Kind::touch: {
      const int finger = step.Finger();
      const bool placed = step.at || step.pixels;
      // A share is scaled by the screen: [0.5, 0.3] on 1080 × 1920 is (540, 576). The fallback
      // value never reaches the input, because the script check demands a place for down and move,
      // and the other phases do not use it without one.
      const glm::vec2 p = step.at ? *step.at * input.ScreenSize() : step.pixels.value_or(glm::vec2(0.5f));
      switch (*step.touch) {
        case SimTouchPhase::down: input.FingerDown(finger, p); break;
        case SimTouchPhase::move: input.FingerMove(finger, p); break;
        case SimTouchPhase::up:
          if (placed) {
            input.FingerUp(finger, p);
          } else {
            // A lift without a place ends the touch at its last known position, so it adds no
            // movement of its own.
            const Touch* t = input.FindTouch(finger);
            input.FingerUp(finger, t ? t->position : glm::vec2(0));
          }
          break;
        case SimTouchPhase::cancel: input.FingerCancel(finger); break;
      }
      return true;
    }
    case SimStep::Kind::call:
      if (!world.Call(*step.call, *step.operation, step.argument.value_or(EventArg{}), error)) {
        failure_ = error;
        return false;
      }
      return true;
    case SimStep::Kind::press:
      if (!world.Service<TestHooks>().Press(*step.press, error)) {
        failure_ = error;
        return false;
      }
      return true;
    case SimStep::Kind::hook:
      if (!world.Service<TestHooks>().Run(*step.hook, step.argument.value_or(EventArg{}), error)) {
        failure_ = error;
        return false;
      }
      return true;
    case SimStep::Kind::log:
      Log::Write(*step.log);
      return true;
    case SimStep::Kind::load_scene:
      // The name is checked now so that a misspelt scene fails at this step, with its number, and
      // not later when the load is carried out.
      if (!world.IsSceneRegistered(*step.load_scene)) {
        failure_ = fmt::format("no scene \"{}\"", *step.load_scene);
        return false;
      }
      world.LoadScene(*step.load_scene);
      return true;
    // Waits have no action of their own; RunScript handles them before it gets here.
    default:
      return true;
  }
}

// Runs steps until one has to wait, so several actions in a row all happen in the same frame. A
// wait takes two turns of the loop: the first stores its end in wait_until_ and sets waiting_, the
// second tests it. Calling this again before time moves on is harmless, since the pending wait
// just returns.
void Simulation::RunScript() {
  World& world = *world_;
  const Time& time = world.time();
  while (next_step_ < script_.steps.size() && failure_.empty()) {
    const SimStep& step = script_.steps[next_step_];
    if (waiting_) {
      bool over = false;
      switch (step.kind) {
        case SimStep::Kind::wait_frames:
          // wait_until_ holds frames for this kind and ticks for the others: a wait of 10 begun at
          // frame 5 ends at frame 15.
          over = time.FrameCount() >= wait_until_;
          break;
        case SimStep::Kind::wait_seconds:
          over = time.GameTicks() >= wait_until_;
          break;
        case SimStep::Kind::wait_real_seconds:
          over = time.RealTicks() >= wait_until_;
          break;
        case SimStep::Kind::wait_log:
          over = log_seen_;
          // The line is looked for before the timeout, so one that arrives in the last frame still
          // counts.
          if (!over && time.RealTicks() >= wait_until_) {
            failure_ = fmt::format("step {}: no log line with \"{}\" within {} s", next_step_ + 1, *step.wait_log,
                                   step.TimeoutSeconds());
            return;
          }
          break;
        default:
          over = true;
      }
      if (!over) return;
      waiting_ = false;
      ++next_step_;
      continue;
    }
    switch (step.kind) {
      case SimStep::Kind::wait_frames:
        waiting_ = true;
        // Fractions are cut off: 2.7 waits two frames.
        wait_until_ = time.FrameCount() + std::int64_t(step.Amount());
        break;
      case SimStep::Kind::wait_seconds:
        waiting_ = true;
        wait_until_ = time.GameTicks() + Time::SecondsToTicks(step.Amount());
        break;
      case SimStep::Kind::wait_real_seconds:
        waiting_ = true;
        wait_until_ = time.RealTicks() + Time::SecondsToTicks(step.Amount());
        break;
      case SimStep::Kind::wait_log:
        waiting_ = true;
        // Cleared so that a line found for an earlier wait_log does not end this one.
        log_seen_ = false;
        wait_until_ = time.RealTicks() + Time::SecondsToTicks(step.TimeoutSeconds());
        break;
      default:
        if (!Act(step)) {
          // Steps are counted from 1 here, while the paths in parse faults count from 0: the step
          // at "/steps/3" is step 4.
          failure_ = fmt::format("step {}: {}", next_step_ + 1, failure_);
          return;
        }
        ++next_step_;
        continue;
    }
    // A wait that is already over (zero frames) ends at once.
    continue;
  }
}

void Simulation::StepFrame() {
  RunScript();
  if (autoplay_) {
    autoplay_->Step();
    // The first failure is kept; a later one from autoplay does not replace it.
    if (!autoplay_->failure().empty() && failure_.empty()) failure_ = "autoplay: " + autoplay_->failure();
  }
  auto start = std::chrono::steady_clock::now();
  world_->StepFrame(kFrameTicks);
  // Only the world's own step is timed, without the script, autoplay or snapshots.
  wall_us_ += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  // A scene that cannot be loaded leaves the game on its loading screen for
  // good: the run fails with its faults instead.
  for (World::FailedSceneLoad& failed : world_->TakeFailedSceneLoads()) {
    // Only the first failed load is reported, though the whole list is taken from the world.
    if (!failed_.empty()) continue;
    failed_ = fmt::format("the scene \"{}\" cannot be loaded:", failed.scene);
    for (const auto& e : failed.errors) failed_ += "\n  " + e.ToString();
  }
  const std::int64_t frame = world_->time().FrameCount();
  // A picture is taken only when its frame is exactly the current one. The index moves on even
  // after a snapshot failure, so Run does not report those entries as never reached.
  while (next_snapshot_ < options_.snapshots_at.size() && options_.snapshots_at[next_snapshot_].first <= frame) {
    if (options_.snapshots_at[next_snapshot_].first == frame && snapshot_failure_.empty()) {
      TakeSnapshot(options_.snapshots_at[next_snapshot_].second);
    }
    ++next_snapshot_;
  }
}

bool Simulation::TakeSnapshot(const std::string& path) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  // A figure far from every camera shows the pose of this moment in the picture.
  world_->Service<AnimationSystem>().CatchUpUnseen();
  std::vector<std::uint8_t> rgba;
  std::string error;
  const int width = options_.screen_width, height = options_.screen_height;
  if (!offscreen_->Capture(*world_, width, height, rgba, error)) {
    snapshot_failure_ = fmt::format("cannot take the snapshot {}: {}", path, error);
    return false;
  }
  // The encoding time starts at 0 and is filled in by FinishSnapshots through this entry's index.
  snapshot_ms_.push_back({std::chrono::duration<double, std::milli>(Clock::now() - start).count(), 0});
  // The picture is encoded and written beside the run, which waits only for
  // the drawing; a few at a time, so a long run of them holds little memory.
  // The same file twice is written in turn, the later picture last.
  constexpr std::size_t kWritesAtOnce = 4;
  bool same_file = std::any_of(writes_.begin(), writes_.end(), [&](const auto& w) { return w.path == path; });
  // With four writes pending, a fifth picture first waits for all four, not just for one.
  if (writes_.size() >= kWritesAtOnce || same_file) FinishSnapshots();
  FileOperations* ops = &world_->storage().ops();
  // The pixels are moved into the task, which then owns them; the file operations are only pointed
  // to, so the world must live until the task ends.
  auto write = [ops, path, width, height, rgba = std::move(rgba)] {
    SnapshotWrite r;
    auto begin = Clock::now();
    std::string png, write_error;
    if (!render::EncodePng(width, height, rgba, png)) {
      r.error = fmt::format("cannot encode the snapshot {}", path);
    } else if (!ops->WriteAtomic(path, png, write_error)) {
      r.error = fmt::format("cannot write the snapshot {}: {}", path, write_error);
    }
    r.encode_ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    return r;
  };
  writes_.push_back({snapshot_ms_.size() - 1, path, std::async(std::launch::async, std::move(write))});
  return true;
}

// Waits for each pending write, notes its time and keeps the first error. Errors from the writing
// tasks become visible only here, so this has to run before snapshot_failure_ is judged or the
// times are printed.
void Simulation::FinishSnapshots() {
  for (PendingWrite& w : writes_) {
    SnapshotWrite r = w.result.get();
    snapshot_ms_[w.index].encode = r.encode_ms;
    if (!r.error.empty() && snapshot_failure_.empty()) snapshot_failure_ = r.error;
  }
  writes_.clear();
}

// Chooses when to stop in this order: a frame count, a length in seconds, the end of autoplay, the
// end of the script, else 600 frames. Autoplay and script runs are also capped by max_frames, and
// reaching that cap is a failure.
int Simulation::Run() {
  std::int64_t limit = options_.frames;
  // Rounds to the nearest frame: 0.51 s is 30.6 frames and becomes 31.
  if (limit < 0 && options_.seconds >= 0) limit = std::int64_t(options_.seconds * 60.0 + 0.5);
  const bool until_autoplay = limit < 0 && autoplay_;
  bool until_script = limit < 0 && !until_autoplay && !script_.steps.empty();
  if (limit < 0 && !until_script && !until_autoplay) limit = 600;
  std::int64_t frames = 0;
  while (failure_.empty() && failed_.empty()) {
    if (until_autoplay) {
      if (autoplay_->finished()) break;
      if (frames >= options_.max_frames) {
        failure_ = fmt::format("autoplay: the run was not over within {} frames", options_.max_frames);
        break;
      }
    } else if (until_script) {
      // Run here as well as in StepFrame so that a script whose last step is done ends the loop
      // without another pass through it.
      RunScript();
      if (script_done()) break;
      if (frames >= options_.max_frames) {
        failure_ = fmt::format("the script did not finish within {} frames", options_.max_frames);
        break;
      }
    } else if (frames >= limit) {
      break;
    }
    StepFrame();
    ++frames;
  }
  if (until_script && failure_.empty() && failed_.empty()) {
    // Let the last actions of the script take effect.
    StepFrame();
  }
  // Taken also when the run failed, so the picture shows the state it stopped in.
  if (!options_.snapshot_path.empty() && snapshot_failure_.empty()) TakeSnapshot(options_.snapshot_path);
  FinishSnapshots();
  // Entries still left were for frames the run never reached; the first of them is named, unless
  // an earlier snapshot fault is already held.
  for (; next_snapshot_ < options_.snapshots_at.size(); ++next_snapshot_) {
    if (snapshot_failure_.empty()) {
      snapshot_failure_ = fmt::format("the run ended at frame {}, before the snapshot at frame {}",
                                      world_->time().FrameCount(), options_.snapshots_at[next_snapshot_].first);
    }
  }
  Log::Flush();
  if (!options_.dump_path.empty()) {
    std::string error;
    // Bones nobody sees are written as they stand at this moment.
    world_->Service<AnimationSystem>().CatchUpUnseen();
    if (!world_->storage().ops().WriteAtomic(options_.dump_path, DumpWorld(*world_), error)) {
      fmt::print(stderr, "lumi sim: cannot write the dump: {}\n", error);
      return 1;
    }
  }
  if (options_.stats) fmt::print(stderr, "{}", StatsText());
  // When several things went wrong only one is printed: a scene that did not load comes before a
  // snapshot fault, and that before a script or autoplay fault.
  if (!failed_.empty()) {
    fmt::print(stderr, "lumi sim: {}\n", failed_);
    return 1;
  }
  if (!snapshot_failure_.empty()) {
    fmt::print(stderr, "lumi sim: {}\n", snapshot_failure_);
    return 1;
  }
  if (!failure_.empty()) {
    // A step's message reads "script step 3: …", while autoplay messages already name their
    // source.
    fmt::print(stderr, "lumi sim: {}{}\n", failure_.rfind("autoplay: ", 0) == 0 ? "" : "script ", failure_);
    return 1;
  }
  return 0;
}

std::string Simulation::StatsText() const {
  const FrameStats& s = world_->stats();
  std::string out;
  // At least 1, so a run without frames does not divide by zero.
  double frames = double(std::max<std::int64_t>(1, s.frames));
  double per_frame = wall_us_ / frames;
  // A frame at 60 a second lasts about 16667 us, so 100 us a frame is shown as 167x.
  double speed = per_frame > 0 ? (1e6 / 60.0) / per_frame : 0;
  out += fmt::format("frames {}, game clock {:.3f} s, wall {:.1f} ms: {:.2f} us a frame, {:.0f}x real time\n", s.frames,
                     world_->time().GameClock(), wall_us_ / 1000.0, per_frame, speed);
  for (int i = 0; i < int(FramePhase::count); ++i) {
    out +=
        fmt::format("  {:<13} {:8.3f} us a frame\n", FramePhaseName(FramePhase(i)), s.total[std::size_t(i)] / frames);
  }
  out += fmt::format("  objects {}, ticking {}, colliders {}, routines {}\n", world_->object_count(),
                     world_->ticking_count(), world_->physics().collider_count(), world_->routines().active_count());
  // Left out when the offscreen context was never made.
  if (offscreen_ && offscreen_->made()) {
    out += fmt::format("  offscreen context and shaders made in {:.1f} ms\n", offscreen_->setup_ms());
  }
  for (std::size_t i = 0; i < snapshot_ms_.size(); ++i) {
    const SnapshotCost& c = snapshot_ms_[i];
    out += fmt::format(
        "  snapshot {} ({} × {}): {:.1f} ms drawn and read back{}, then {:.1f} ms of PNG and file beside the run\n",
        i + 1, options_.screen_width, options_.screen_height, c.draw,
        i == 0 ? " (the first: the context, the shaders' first use, the glyphs)" : "", c.encode);
  }
  return out;
}

}  // namespace lumi
