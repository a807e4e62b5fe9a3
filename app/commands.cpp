#include "app/commands.h"

#include <fmt/format.h>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi::app {

CLI::App* AddSimCommand(CLI::App& app, SimArgs& args) {
  CLI::App* cmd = app.add_subcommand("sim", "Run the game headless: virtual clock, scripted input, log on stdout");
  SimOptions& o = args.options;
  cmd->add_option("--data-dir", o.data_dir, "Data folder (saves, log); default the player's data folder");
  cmd->add_option("--content", o.content_dir, "Content folder; default the built-in one");
  cmd->add_option("--seed", o.seed, "Seed of the random streams")->capture_default_str();
  cmd->add_option("--now", args.now_text, "Device clock at start: 2026-12-23T10:00:00 (local) or ticks");
  cmd->add_option("--scene", o.scene, "First scene")->capture_default_str();
  cmd->add_option("--script", o.script_path, "JSON script of touches, calls and waits");
  auto* frames = cmd->add_option("--frames", o.frames, "Run exactly this many frames");
  cmd->add_option("--seconds", o.seconds, "Run this many seconds of frames")->excludes(frames);
  cmd->add_option("--dump", o.dump_path, "Write the scene state as JSON at the end");
  cmd->add_flag("--stats", o.stats, "Print time per frame phase to stderr");
  return cmd;
}

int RunSim(SimArgs& args) {
  if (!args.now_text.empty()) {
    if (!ParseDeviceTime(args.now_text.c_str(), args.options.now_ticks)) {
      fmt::print(stderr, "lumi sim: --now \"{}\" is not a time like 2026-12-23T10:00:00 or a tick count\n",
                 args.now_text);
      return 2;
    }
    args.options.has_now = true;
  }
  Simulation sim(args.options);
  std::string error;
  if (!sim.Start(error)) {
    fmt::print(stderr, "lumi sim: {}\n", error);
    return 2;
  }
  return sim.Run();
}

CLI::App* AddCheckCommand(CLI::App& app, CheckArgs& args) {
  CLI::App* cmd = app.add_subcommand("check", "Read every content file strictly and list every fault");
  cmd->add_option("--content", args.content_dir, "Content folder; default the built-in one");
  return cmd;
}

int RunCheck(const CheckArgs& args) {
  Log::SetStream(LogStream::none);
  WorldOptions wo;
  wo.content_dir = args.content_dir;
  World world(wo);
  if (!world.content().Exists()) {
    fmt::print(stderr, "lumi check: no content folder at {}\n", world.content().root());
    return 2;
  }
  std::vector<FieldError> errors = world.content().CheckAll();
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

CLI::App* AddPlayCommand(CLI::App& app, PlayArgs& args) {
  CLI::App* cmd = app.add_subcommand("play", "Play the game");
  cmd->add_option("--data-dir", args.data_dir, "Data folder (saves, log)");
  cmd->add_option("--content", args.content_dir, "Content folder; default the built-in one");
  cmd->add_option("--scene", args.scene, "First scene")->capture_default_str();
  return cmd;
}

int RunPlay(const PlayArgs& args) {
  fmt::print("The game window is not built yet; running the {} scene headless for ten seconds instead.\n",
             args.scene);
  SimOptions o;
  o.content_dir = args.content_dir;
  o.data_dir = args.data_dir;
  o.scene = args.scene;
  o.seconds = 10;
  o.stats = true;
  Simulation sim(o);
  std::string error;
  if (!sim.Start(error)) {
    fmt::print(stderr, "lumi play: {}\n", error);
    return 2;
  }
  return sim.Run();
}

}  // namespace lumi::app
