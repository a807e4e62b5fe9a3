/*
 * Declares the command-line options of the subcommands and runs the chosen one. An Add function
 * binds options to fields of an argument struct by reference, so the struct must outlive the parse
 * that fills it; the matching Run function then turns text fields into values, does the work and
 * returns the exit code. The check and bake commands share a World from ContentWorld and the same
 * authoring steps, one comparing and the other writing. The save commands work on a Storage over
 * the data folder, and the two that change its save lock the folder first.
 */
#include "app/commands.h"

#include <fmt/format.h>

#include <cstdio>
#include <iostream>

#include "app/window_front_end.h"
#include "frontend/bake.h"
#include "frontend/sim_script.h"
#include "persistence/save_cipher.h"
#include "persistence/save_data.h"
#include "persistence/save_data_manager.h"
#include "persistence/save_transfer.h"
#include "platform/content.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/printable.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi::app {

namespace {
// The longest run the options take: more than two years of frames.
constexpr std::int64_t kMostFrames = 4'000'000'000;
}  // namespace

// Options that need no parsing of our own go straight into SimOptions. The clock, screen size, log
// level and picture requests land in text fields of SimArgs instead, and RunSim converts them
// after the parse.
CLI::App* AddSimCommand(CLI::App& app, SimArgs& args) {
  CLI::App* cmd = app.add_subcommand("sim", "Run the game headless: virtual clock, scripted input, log on stdout");
  SimOptions& o = args.options;
  cmd->add_option("--data-dir", o.data_dir, "Data folder (saves, log); default the player's data folder");
  cmd->add_option("--content", o.content_dir, "Content folder; default the built-in one");
  cmd->add_option("--seed", o.seed, "Seed of the random streams")->capture_default_str();
  cmd->add_option("--now", args.now_text, "Device clock at start: 2026-12-23T10:00:00 (local) or ticks");
  cmd->add_option("--scene", o.scene, "First scene")->capture_default_str();
  cmd->add_option("--script", o.script_path, "JSON script of touches, presses, calls and waits (its steps below)");
  // Kept in a variable because --seconds names it below as the option it cannot be combined with.
  // Both ends of the range are allowed, so 0 frames is accepted.
  auto* frames = cmd->add_option("--frames", o.frames, "Run exactly this many frames")
                     ->check(CLI::Range(std::int64_t(0), kMostFrames));
  // The check sees the raw text before it is converted. An empty string returned means accepted;
  // any other string is the error shown to the user.
  cmd->add_option("--seconds", o.seconds, "Run this many seconds of frames")
      ->excludes(frames)
      ->check(CLI::Validator(
          [](std::string& text) {
            // NaN passes every comparison's "not below", so say what is wanted.
            double seconds = 0;
            try {
              // Throws both for text that holds no number and for one too large for a double; the
              // handler turns either into the same message.
              seconds = std::stod(text);
            } catch (const std::exception&) {
              return std::string("not a number of seconds");
            }
            // At sixty frames a second the limit of 4,000,000,000 frames is about 66,666,666.7
            // seconds. The message divides whole numbers, so it names 66666666.
            if (!(seconds >= 0 && seconds <= double(kMostFrames) / 60.0)) {
              return fmt::format("{} is not a number of seconds from 0 to {}", text, kMostFrames / 60);
            }
            return std::string();
          },
          "SECONDS"));
  cmd->add_option("--dump", o.dump_path, "Write the scene state as JSON at the end");
  cmd->add_option("--sdk", o.sdk_path,
                  "JSON settings of the local SDKs: ready delay, advert outcomes, remote configuration");
  cmd->add_flag("--stats", o.stats, "Print time per frame phase to stderr");
  cmd->add_option("--log-level", args.log_level,
                  "info|warning|error: print only log lines of this severity or worse (lumi.log keeps them all)");
  cmd->add_option("--screen", args.screen_text, "Screen size in pixels, WIDTHxHEIGHT (default 1080x1920)");
  cmd->add_option("--snapshot", o.snapshot_path, "Write a PNG picture of the screen after the last frame");
  cmd->add_option("--autoplay", o.autoplay,
                  "good|bad: play from the boot as a person would, choosing what the level asks for (good) or "
                  "against it (bad); the run lasts until the level is over (its rewards or its loss tapped through) unless --frames or --seconds say");
  cmd->add_option("--autoplay-levels", o.autoplay_levels,
                  "With --autoplay: levels to play in a row (a level is over at its next-level tap or its loss's "
                  "retry); the run is over after the last")
      ->capture_default_str();
  cmd->add_option("--autoplay-continue", o.autoplay_continue,
                  "With --autoplay: the answer to the continue offer after a death: no-thanks, revive or skip "
                  "(no-thanks when no video can be shown)")
      ->capture_default_str();
  cmd->add_option("--autoplay-answers", o.autoplay_answers,
                  "With --autoplay: the answers to the run's conversations in order, each 1, 2 or video "
                  "(\"2,video\"); the first answer once they are used up");
  // The option may be given several times; each use adds one entry, and RunSim takes them in that
  // order.
  cmd->add_option("--snapshot-at", args.snapshot_at, "FRAME:FILE.png: a PNG picture of the screen after that frame")
      ->take_all();
  // Puts the list of script steps at the end of the help, where the text of --script says to look.
  cmd->footer("\n" + SimScriptHelp());
  return cmd;
}

namespace {

// "450x800": two whole numbers from 1 to 8192 (a larger one does not wrap
// round to a small or negative one).
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x of either case: "450x800" gives "450" and "800". In "1x2x3" the second
  // part is "2x3", which the digits test refuses.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto number = [](std::string_view digits, int& out) {
    // Five digits at most keep the number at 99999 or below, so the conversion cannot overflow or
    // throw. Signs, spaces and points are refused because only digits pass.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    // The output is written before the range is tested, so after a false result the caller must
    // not use the sizes.
    out = std::stoi(std::string(digits));
    return out >= 1 && out <= 8192;
  };
  const std::string_view all(text);
  return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

// Splits "120:start.png" at the first colon into frame 120 and the path. Later colons stay in the
// path, so "120:C:/a.png" gives "C:/a.png". An empty frame number or an empty path is refused.
bool ParseSnapshotAt(const std::string& text, std::int64_t& frame, std::string& path) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string number = text.substr(0, colon);
  // Twelve digits at most fit easily in 64 bits, so the conversion below cannot throw.
  if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 12) return false;
  frame = std::stoll(number);
  path = text.substr(colon + 1);
  return frame >= 1;
}

}  // namespace

// Converts the text fields into args.options, which is why the arguments are not const. All of
// them are checked before the Simulation is built, so a bad one ends the command with 2 and
// nothing has run. The pictures are appended to the options, so a second call with the same
// arguments would list them twice.
int RunSim(SimArgs& args) {
  if (!args.now_text.empty()) {
    if (!ParseDeviceTime(args.now_text.c_str(), args.options.now_ticks)) {
      fmt::print(stderr, "lumi sim: --now \"{}\" is not a time like 2026-12-23T10:00:00 or a tick count\n",
                 args.now_text);
      return 2;
    }
    // The flag, not the tick value, records that a start time was given; it is set only once the
    // text has parsed.
    args.options.has_now = true;
  }
  // Without the option the lookup is skipped and the severity already in the options stands. The
  // screen size below works the same way.
  if (!args.log_level.empty() && !LogSeverityFromName(args.log_level, args.options.log_level)) {
    fmt::print(stderr, "lumi sim: --log-level \"{}\" is not info, warning or error\n", args.log_level);
    return 2;
  }
  if (!args.screen_text.empty() &&
      !ParseSize(args.screen_text, args.options.screen_width, args.options.screen_height)) {
    fmt::print(stderr, "lumi sim: --screen \"{}\" is not a size like 450x800 (1 to 8192 each way)\n",
               args.screen_text);
    return 2;
  }
  for (const std::string& text : args.snapshot_at) {
    std::int64_t frame = 0;
    std::string path;
    if (!ParseSnapshotAt(text, frame, path)) {
      fmt::print(stderr, "lumi sim: --snapshot-at \"{}\" is not FRAME:FILE.png with a frame number from 1\n", text);
      return 2;
    }
    args.options.snapshots_at.emplace_back(frame, path);
  }
  Simulation sim(args.options);
  std::string error;
  if (!sim.Start(error)) {
    fmt::print(stderr, "lumi sim: {}\n", error);
    return 2;
  }
  // The run's own result becomes the exit code of the process.
  return sim.Run();
}

namespace {

// A world over the content folder for a tool that reads content; null
// (said on standard error) when there is no content there.
std::unique_ptr<World> ContentWorld(const std::string& content_dir, const char* tool) {
  WorldOptions wo;
  wo.content_dir = content_dir;
  // The world is built before the folder is tested, because both the test and the path in the
  // message come from its content. The caller owns the world and must keep it for as long as it
  // uses that content.
  auto world = std::make_unique<World>(wo);
  if (!world->content().Exists()) {
    fmt::print(stderr, "{}: no content folder at {}\n", tool, world->content().root());
    return nullptr;
  }
  return world;
}

}  // namespace

CLI::App* AddCheckCommand(CLI::App& app, CheckArgs& args) {
  CLI::App* cmd = app.add_subcommand("check", "Read every content file strictly and list every fault");
  cmd->add_option("--content", args.content_dir, "Content folder; default the built-in one");
  return cmd;
}

// Works in two rounds: first every file is read, then, only if that found no fault, the authoring
// steps are compared with what the files hold. Returns 2 without a content folder, 1 with faults
// and 0 without.
int RunCheck(const CheckArgs& args) {
  // Set before the world is made, so that log lines from making it do not mix with the list of
  // faults either.
  Log::SetStream(LogStream::none);
  std::unique_ptr<World> owned = ContentWorld(args.content_dir, "lumi check");
  if (!owned) return 2;
  World& world = *owned;
  std::vector<FieldError> errors = world.content().CheckAll();
  if (errors.empty()) {
    // Results of the authoring steps must match what they work out now.
    BakeReport baked = RunAuthoringSteps(world, false);
    // A changed value counts as a fault here, since it means the files hold an older result than
    // the steps give now. With no problems, no failures and two changed values the command reports
    // 2 faults and returns 1; running bake is what brings such values up to date.
    for (auto* list : {&baked.problems, &baked.failures, &baked.changed}) {
      errors.insert(errors.end(), list->begin(), list->end());
    }
  }
  for (const auto& e : errors) fmt::print(stderr, "{}\n", e.ToString());
  const Content& c = world.content();
  if (!errors.empty()) {
    fmt::print(stderr, "lumi check: {} fault{} in the content\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 1;
  }
  fmt::print("content OK: {} scenes, {} templates, {} data assets\n", c.scene_names().size(),
             c.template_names().size(), c.asset_names().size());
  return 0;
}

CLI::App* AddJudgeCommand(CLI::App& app, JudgeRequest& args) {
  // REQUIRED, LUMI and BOT have no dashes, so the order in which they are added is their order on
  // the command line.
  CLI::App* cmd = app.add_subcommand(
      "judge", "What the judges would say of a Lumi (and a rival) in given builds, for a required build");
  cmd->add_option("REQUIRED", args.required, "The build the level asks for: a build file or a content build name")
      ->required();
  cmd->add_option("LUMI", args.lumi, "The Lumi's build at the finish")->required();
  cmd->add_option("BOT", args.bot, "The rival's build at the finish; without it the podium judges the Lumi alone");
  cmd->add_option("--lumi-multipliers", args.lumi_multipliers,
                  "The Lumi's body multipliers as gates left them: head=1.5,arms=1 (head, neck, hands, arms, legs, "
                  "ears)");
  cmd->add_option("--mode", args.dress_up_mode, "The level's dress-up mode: normal, freely_choose, theme_based")
      ->capture_default_str();
  cmd->add_option("--game-mode", args.game_mode, "The level's game mode: quillora, key_item, dress_your_pet")
      ->capture_default_str();
  cmd->add_option("--level-id", args.level_id, "The level's place in its list (it names the rival)")
      ->capture_default_str();
  cmd->add_option("--final-percentage", args.final_percentage,
                  "A level that forces the Lumi's score (the skip offer's 200)");
  cmd->add_flag("--json", args.json, "One JSON object instead of text");
  cmd->add_option("--content", args.content_dir, "Content folder; default the built-in one");
  return cmd;
}

// RunJudge does the work and decides the exit code; only the two output streams are chosen here.
int RunJudgeCommand(const JudgeRequest& args) { return RunJudge(args, std::cout, std::cerr); }

CLI::App* AddBakeCommand(CLI::App& app, BakeArgs& args) {
  CLI::App* cmd = app.add_subcommand(
      "bake", "Work out what the levels need from their content (parts lists, ...) and write it into the files");
  cmd->add_option("--content", args.content_dir, "Content folder; default the built-in one");
  return cmd;
}

// Refuses content with faults before any step may write, then runs the steps in passes until one
// writes nothing. What was written is listed on standard output, problems and failures on standard
// error.
int RunBake(const BakeArgs& args) {
  // What the steps note goes to standard error, for the designer to read.
  Log::SetStream(LogStream::standard_error);
  std::unique_ptr<World> owned = ContentWorld(args.content_dir, "lumi bake");
  if (!owned) return 2;
  World& world = *owned;
  std::vector<FieldError> errors = world.content().CheckAll();
  if (!errors.empty()) {
    for (const auto& e : errors) fmt::print(stderr, "{}\n", e.ToString());
    fmt::print(stderr, "lumi bake: the content has {} fault{}; mend them first (lumi check)\n", errors.size(),
               errors.size() == 1 ? "" : "s");
    return 1;
  }
  // One step's results can feed another's (a pair's gate settings decide
  // the level's parts lists and the bot's options), so bake again over the
  // written content until a pass writes nothing.
  constexpr int kMostPasses = 4;
  BakeReport report = RunAuthoringSteps(world, true);
  // The first pass is already done, so at most three more follow. If the passes write 5, 2 and 0
  // values, the loop stops after the third pass and 7 are reported. A pass that does not end well
  // stops it too.
  for (int pass = 1; pass < kMostPasses && report.ok() && !report.changed.empty(); ++pass) {
    // A new world reads the files as the last pass left them; the old one was made before those
    // writes.
    std::unique_ptr<World> again = ContentWorld(args.content_dir, "lumi bake");
    if (!again) return 2;
    BakeReport next = RunAuthoringSteps(*again, true);
    // Written values add up over the passes, so one written in two passes is listed and counted
    // twice. They are copied, not moved, because next.changed is tested again below. Problems and
    // failures are replaced by those of the latest pass.
    report.changed.insert(report.changed.end(), next.changed.begin(), next.changed.end());
    report.problems = std::move(next.problems);
    report.failures = std::move(next.failures);
    // The loop's own condition cannot see this: report.changed holds the values of earlier passes
    // as well and stays non-empty.
    if (next.changed.empty()) break;
  }
  // Listed even when the bake failed, because these values have already been written.
  for (const auto& e : report.changed) fmt::print("{}\n", e.ToString());
  for (auto* list : {&report.problems, &report.failures}) {
    for (const auto& e : *list) fmt::print(stderr, "{}\n", e.ToString());
  }
  if (!report.ok()) return 1;
  fmt::print("baked: {} value{} written\n", report.changed.size(), report.changed.size() == 1 ? "" : "s");
  return 0;
}

// Plain `lumi` without a subcommand also ends in RunPlay, with these arguments untouched, so the
// defaults in PlayArgs decide how the game starts then.
CLI::App* AddPlayCommand(CLI::App& app, PlayArgs& args) {
  CLI::App* cmd = app.add_subcommand("play", "Play the game in a window");
  cmd->add_option("--data-dir", args.data_dir, "Data folder (saves, log, screenshots)");
  cmd->add_option("--content", args.content_dir, "Content folder; default the built-in one");
  cmd->add_option("--scene", args.scene, "First scene")->capture_default_str();
  cmd->add_option("--size", args.size_text, "Window size, WIDTHxHEIGHT (default 450x800)");
  cmd->add_flag("--stats", args.stats, "Show frame rate, logic and drawing time and what is drawn; on exit write the frame times to "
                "frame_times.json in the data folder");
  cmd->add_option("--frames", args.frames, "Close after this many frames (for tools)");
  cmd->add_option("--screenshot", args.screenshot_path, "With --frames: a PNG of the last frame");
  cmd->add_option("--seed", args.seed,
                  "Seed of the random streams; by default one from the device's entropy, logged so that a run can "
                  "be played with it again");
  return cmd;
}

// Tries the window first and falls back to a headless run only when RunWindow reports that there
// is none.
int RunPlay(const PlayArgs& args) {
  WindowOptions o;
  o.content_dir = args.content_dir;
  o.data_dir = args.data_dir;
  o.scene = args.scene;
  o.stats = args.stats;
  o.frames = args.frames;
  o.screenshot_path = args.screenshot_path;
  // Tests whether a seed was given, not its value, so --seed 0 is used as it stands.
  o.seed = args.seed ? *args.seed : SeedFromDeviceEntropy();
  if (!args.size_text.empty() && (!ParseSize(args.size_text, o.width, o.height) || o.width < 1 || o.height < 1)) {
    fmt::print(stderr, "lumi play: --size \"{}\" is not a size like 450x800\n", args.size_text);
    return 2;
  }
  std::string no_window;
  int code = RunWindow(o, no_window);
  // A negative code means that no window could be had, with the reason in no_window. Anything from
  // 0 up is the exit code of a game that did have its window.
  if (code >= 0) return code;

  // No window here (no display, no OpenGL 3.3): the game runs headless
  // for ten seconds instead, and says why.
  fmt::print("No game window: {}. Running the game headless for ten seconds instead.\n", no_window);
  // Only the folders, the scene and the seed carry over. The window's size, frame count and
  // screenshot have no part in this run, and the statistics are on whether or not --stats was
  // given.
  SimOptions so;
  so.content_dir = args.content_dir;
  so.data_dir = args.data_dir;
  so.scene = args.scene;
  so.seconds = 10;
  so.stats = true;
  // The seed chosen above, not a new draw, so the one logged below is the one this run uses.
  so.seed = o.seed;
  Simulation sim(so);
  std::string error;
  if (!sim.Start(error)) {
    fmt::print(stderr, "lumi play: {}\n", error);
    return 2;
  }
  Log::Info("Seed: {}", so.seed);
  return sim.Run();
}

CLI::App* AddSaveCommand(CLI::App& app, SaveArgs& args, SaveCommands& commands) {
  CLI::App* cmd = app.add_subcommand("save", "Look at, remove, export or import the save file");
  // Exactly one of the four must follow; a bare `lumi save` is a parse error and never reaches a
  // Run function.
  cmd->require_subcommand(1);
  commands.show = cmd->add_subcommand("show", "Print the deciphered save record as JSON");
  commands.reset = cmd->add_subcommand("reset", "Remove the save file, after asking");
  commands.export_file = cmd->add_subcommand("export", "Copy the save file out of the data folder, unchanged");
  commands.import_file =
      cmd->add_subcommand("import", "Make a save file copied with export (or from the web page) the data folder's");
  // Has to come after the four handles are assigned, since it calls through them. main tests the
  // same handles to learn which command was chosen.
  for (CLI::App* sub : {commands.show, commands.reset, commands.export_file, commands.import_file}) {
    sub->add_option("--data-dir", args.data_dir, "Data folder; default the player's data folder");
  }
  commands.export_file->add_option("FILE", args.file, "Where to write the copy")->required();
  commands.import_file->add_option("FILE", args.file, "The save file to take in")->required();
  // The three --yes flags share one field, which works because only one subcommand is accepted per
  // run. The show command changes nothing and has no such flag.
  commands.reset->add_flag("--yes", args.yes, "Do not ask before removing");
  commands.export_file->add_flag("--yes", args.yes, "Replace FILE if it exists");
  commands.import_file->add_flag("--yes", args.yes, "Do not ask before replacing the data folder's save");
  return cmd;
}

namespace {

// Asks on the terminal; true for "yes" or "y".
bool Confirm(const std::string& question) {
  fmt::print("{} Type yes to confirm: ", question);
  // The question ends without a newline, so it could stay in the buffer while the program already
  // waits for the answer.
  std::fflush(stdout);
  std::string answer;
  // At the end of input the answer stays empty, which counts as no, so an unattended run without
  // --yes changes nothing. The match is exact: "Yes" or "y " is a no as well.
  std::getline(std::cin, answer);
  return answer == "yes" || answer == "y";
}

}  // namespace

// Asks ReadSaveFile for the deciphered text as well as the bytes, and prints only the text.
// Nothing is written, and the folder is not locked.
int RunSaveShow(const SaveArgs& args) {
  Storage storage(args.data_dir);
  std::string bytes, text, error;
  // What the file says reaches the terminal only as UTF-8, without control
  // characters in a message.
  if (!ReadSaveFile(storage, bytes, &text, error)) {
    fmt::print(stderr, "lumi save show: {}\n", PrintableLine(error));
    return 1;
  }
  std::size_t replaced = 0;
  fmt::print("{}\n", ValidUtf8(text, &replaced));
  // The note goes to standard error so that standard output holds only the record and can be piped
  // to a JSON reader. Replaced bytes do not make the command fail.
  if (replaced > 0) {
    fmt::print(stderr, "lumi save show: {} byte{} of the file {} not UTF-8 and {} shown as U+FFFD\n", replaced,
               replaced == 1 ? "" : "s", replaced == 1 ? "is" : "are", replaced == 1 ? "is" : "are");
  }
  return 0;
}

// Reads the save before looking at the target, so a save that cannot be read leaves an existing
// copy alone. The copy gets the bytes as they were read, still enciphered, which is why no text is
// asked for.
int RunSaveExport(const SaveArgs& args) {
  Storage storage(args.data_dir);
  std::string bytes, error;
  if (!ReadSaveFile(storage, bytes, nullptr, error)) {
    fmt::print(stderr, "lumi save export: {}\n", PrintableLine(error));
    return 1;
  }
  FileOperations& ops = storage.ops();
  // Tested before Exists, because a folder exists too and --yes would then let the write go ahead
  // on it. It is a wrong argument, hence 2 and not 1.
  if (ops.IsDirectory(args.file)) {
    fmt::print(stderr, "lumi save export: {} is a folder; name the file to write\n", args.file);
    return 2;
  }
  // Refuses instead of asking, unlike import and reset.
  if (ops.Exists(args.file) && !args.yes) {
    fmt::print(stderr, "lumi save export: {} exists; add --yes to replace it\n", args.file);
    return 1;
  }
  if (!ops.WriteAtomic(args.file, bytes, error)) {
    fmt::print(stderr, "lumi save export: {}\n", PrintableLine(error));
    return 1;
  }
  fmt::print("Exported the save ({} bytes) to {}.\n", bytes.size(), args.file);
  return 0;
}

// The order matters: lock the folder, read the new file, ask, and only then replace. A file that
// cannot be read as a save is turned away before the player is asked to give up any progress.
int RunSaveImport(const SaveArgs& args) {
  Storage storage(args.data_dir);
  std::string bytes, error;
  // A game playing on the folder would write its own record over the one
  // brought in.
  DataFolderLock lock;
  // A data folder that does not exist yet is not locked, and that is no error. The lock object
  // belongs to the whole function, so it outlasts the question and the replacement.
  if (storage.ops().IsDirectory(storage.data_dir()) && !storage.Lock(lock, error)) {
    fmt::print(stderr, "lumi save import: {}; close it first\n", error);
    return 1;
  }
  if (!ReadSaveFileAt(storage, args.file, bytes, nullptr, error)) {
    fmt::print(stderr, "lumi save import: {}\n", PrintableLine(error));
    return 1;
  }
  const std::string path = storage.PathOf(SaveDataManager::SAVE_GAME_DATA_FILE_NAME);
  // The question is asked only when there is a save to lose and --yes was not given.
  if (storage.ops().Exists(path) && !args.yes &&
      !Confirm(fmt::format("Replace the save file {}? All progress in it will be lost.", path))) {
    fmt::print("\nNothing was changed.\n");
    return 1;
  }
  if (!InstallSaveFile(storage, bytes, error)) {
    fmt::print(stderr, "lumi save import: {}\n", PrintableLine(error));
    return 1;
  }
  fmt::print("Imported {} as the save file {}.\n", args.file, path);
  return 0;
}

// Holds the folder's lock from before the file is looked for until after it is removed, including
// the wait for the answer. Returns 0 when the save is gone or was never there, and 1 when it is
// kept.
int RunSaveReset(const SaveArgs& args) {
  Storage storage(args.data_dir);
  const std::string path = storage.PathOf(SaveDataManager::SAVE_GAME_DATA_FILE_NAME);
  FileOperations& ops = storage.ops();
  // A game playing on the folder would write its record straight back.
  DataFolderLock lock;
  std::string lock_error;
  if (ops.IsDirectory(storage.data_dir()) && !storage.Lock(lock, lock_error)) {
    fmt::print(stderr, "lumi save reset: {}; close it first\n", lock_error);
    return 1;
  }
  // Nothing to remove is a success, so a script can run reset twice in a row.
  if (!ops.Exists(path)) {
    fmt::print("There is no save file at {}; nothing to remove.\n", path);
    return 0;
  }
  // Comes before the question, so the player is not asked about something that will not be
  // removed; --yes does not get past it.
  if (ops.IsDirectory(path)) {
    fmt::print(stderr, "lumi save reset: {} is a folder, not a save file; it is left alone\n", path);
    return 1;
  }
  if (!args.yes && !Confirm(fmt::format("Remove the save file {}? All progress in it will be lost.", path))) {
    fmt::print("\nNothing was removed.\n");
    return 1;
  }
  std::string error;
  if (!ops.Remove(path, error)) {
    fmt::print(stderr, "lumi save reset: cannot remove {}: {}\n", path, error);
    return 1;
  }
  fmt::print("Removed {}.\n", path);
  return 0;
}

}  // namespace lumi::app
