// The subcommands of `lumi`, each a set of arguments and a function that
// runs it and returns the exit code (0 fine, 1 failed, 2 bad input).
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/judge.h"
#include "frontend/simulation.h"

namespace lumi::app {

struct SimArgs {
  SimOptions options;
  std::string now_text;
  std::string screen_text;               // "450x800"
  std::vector<std::string> snapshot_at;  // "120:start.png"
  std::string log_level;                 // "warning"
};
CLI::App* AddSimCommand(CLI::App& app, SimArgs& args);
int RunSim(SimArgs& args);

struct CheckArgs {
  std::string content_dir;
};
CLI::App* AddCheckCommand(CLI::App& app, CheckArgs& args);
int RunCheck(const CheckArgs& args);

struct BakeArgs {
  std::string content_dir;
};
// Works out what levels need from their content and writes it into it.
CLI::App* AddBakeCommand(CLI::App& app, BakeArgs& args);
int RunBake(const BakeArgs& args);

// `lumi judge REQUIRED LUMI [BOT]`: the judges' verdict on given builds.
CLI::App* AddJudgeCommand(CLI::App& app, JudgeRequest& args);
int RunJudgeCommand(const JudgeRequest& args);

struct PlayArgs {
  std::string content_dir;
  std::string data_dir;
  std::string scene = "_index";
  std::string size_text;  // "450x800"
  bool stats = false;
  std::int64_t frames = -1;
  std::string screenshot_path;
  std::optional<std::uint64_t> seed;  // none: from the device's entropy
};
CLI::App* AddPlayCommand(CLI::App& app, PlayArgs& args);
int RunPlay(const PlayArgs& args);

struct SaveArgs {
  std::string data_dir;
  std::string file;  // export: where to; import: from where
  bool yes = false;
};
// The save subcommands, to tell which one the command line chose.
struct SaveCommands {
  CLI::App* show = nullptr;
  CLI::App* reset = nullptr;
  CLI::App* export_file = nullptr;
  CLI::App* import_file = nullptr;
};
// `lumi save show` prints the deciphered save; `lumi save reset` removes it;
// `lumi save export FILE` copies it out and `lumi save import FILE` makes a
// copied save the data folder's, byte for byte (the web page takes the same
// file dropped onto it).
CLI::App* AddSaveCommand(CLI::App& app, SaveArgs& args, SaveCommands& commands);
int RunSaveShow(const SaveArgs& args);
int RunSaveReset(const SaveArgs& args);
int RunSaveExport(const SaveArgs& args);
int RunSaveImport(const SaveArgs& args);

}  // namespace lumi::app
