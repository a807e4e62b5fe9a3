// The headless front end: a virtual clock stepping exactly 1/60 s a frame,
// scripted touches and calls, and the log on standard output with each line
// prefixed by frame number and game clock, so two runs with the same seed and
// script print the same text. The SDKs answer as the `--sdk` settings say and
// write "sdk_events.jsonl"; the sounds played go to "sounds.jsonl" (both in
// the data folder). Pictures (a camera's photo, `--snapshot`) are drawn with
// an offscreen GL context made only when the first one is wanted.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/sim_script.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace lumi {

class AutoplayDriver;
class World;
namespace render {
class OffscreenRenderer;
}

struct SimOptions {
  std::string content_dir;
  std::string data_dir;
  std::string scene = "_index";
  std::string script_path;
  std::string dump_path;
  std::string sdk_path;  // settings of the local SDKs (JSON); empty: the defaults
  std::uint64_t seed = 1;
  bool has_now = false;
  std::int64_t now_ticks = 0;
  std::int64_t frames = -1;  // run exactly this many frames
  double seconds = -1;       // or this many seconds of frames
  std::int64_t max_frames = 2'000'000;
  bool stats = false;
  int screen_width = 1080;
  int screen_height = 1920;
  // A PNG of the screen after the last frame, and after given frames.
  std::string snapshot_path;
  std::vector<std::pair<std::int64_t, std::string>> snapshots_at;
  bool log_to_stdout = true;
  // Lines below this severity are left out of standard output (lumi.log
  // keeps every line).
  LogSeverity log_level = LogSeverity::info;
  // "good" or "bad": a player made of code plays from the boot (see
  // autoplay.h); empty: only the script touches the game.
  std::string autoplay;
  // Its answers to the run's conversations in order ("2,1,video"); the
  // first answer once they are used up.
  std::string autoplay_answers;
  // Levels the autoplay plays in a row, and its answer to the continue
  // offer ("no-thanks", "revive", "skip").
  int autoplay_levels = 1;
  std::string autoplay_continue = "no-thanks";
};

class Simulation {
 public:
  explicit Simulation(SimOptions options);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Prepares the data folder, reads the script and loads the first scene;
  // false with a message when the input is bad.
  bool Start(std::string& error);
  // Runs to the end; returns the exit code (0 done, 1 a script step or the
  // autoplay failed). With autoplay and no length given, the run lasts
  // until the autoplay says the run is over.
  int Run();
  // One frame: the script's actions due now, then the world's frame.
  void StepFrame();
  bool script_done() const;
  const std::string& failure() const { return failure_; }
  World& world() { return *world_; }
  // The text of --stats: time per phase and speed against real time.
  std::string StatsText() const;

 private:
  void RunScript();
  bool Act(const SimStep& step);
  // Draws a picture of the screen as it is now and has it encoded and
  // written beside the run; false (with `snapshot_failure_`) when it cannot
  // be drawn. A write that fails is reported by FinishSnapshots.
  bool TakeSnapshot(const std::string& path);
  // Waits for the pictures still being written.
  void FinishSnapshots();

  SimOptions options_;
  // The data folder is this run's alone while it lives (after the world,
  // which logs as it goes, has gone).
  DataFolderLock folder_lock_;
  // Declared before the world: the world's render service draws with it.
  std::unique_ptr<render::OffscreenRenderer> offscreen_;
  std::unique_ptr<World> world_;
  std::unique_ptr<AutoplayDriver> autoplay_;
  SimScript script_;
  std::size_t next_step_ = 0;
  bool waiting_ = false;
  std::int64_t wait_until_ = 0;
  bool log_seen_ = false;
  int log_observer_ = 0;
  std::string failure_;
  // A fault of the game itself (a scene that cannot be loaded).
  std::string failed_;
  double wall_us_ = 0;
  std::string snapshot_failure_;
  std::size_t next_snapshot_ = 0;
  struct SnapshotCost {
    double draw = 0;    // milliseconds the run waited: drawing and reading back
    double encode = 0;  // milliseconds beside the run: PNG and the file
  };
  std::vector<SnapshotCost> snapshot_ms_;
  struct SnapshotWrite {
    std::string error;
    double encode_ms = 0;
  };
  struct PendingWrite {
    std::size_t index;  // into snapshot_ms_
    std::string path;
    std::future<SnapshotWrite> result;
  };
  std::vector<PendingWrite> writes_;
};

}  // namespace lumi
