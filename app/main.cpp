// lumi: the game and its tools, one executable with subcommands.
//   lumi play          the game in a window
//   lumi sim ...       the game headless, scripted, for tests and tools
//   lumi check         every content file read strictly; all faults listed
//   lumi bake          what levels need worked out from their content, written in
//   lumi judge R L [B] what the judges would say of builds L (and B) for R
//   lumi save show     the save file deciphered; `lumi save reset` removes it;
//                      `lumi save export FILE` / `lumi save import FILE` move it
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>

#include "app/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Lumi: a runner game of gates, outfits and rivals"};
  app.require_subcommand(0, 1);
  lumi::app::SimArgs sim;
  lumi::app::CheckArgs check;
  lumi::app::BakeArgs bake;
  lumi::app::PlayArgs play;
  lumi::app::SaveArgs save;
  lumi::JudgeRequest judge;
  lumi::app::SaveCommands save_cmds;
  CLI::App* play_cmd = lumi::app::AddPlayCommand(app, play);
  CLI::App* sim_cmd = lumi::app::AddSimCommand(app, sim);
  CLI::App* check_cmd = lumi::app::AddCheckCommand(app, check);
  CLI::App* bake_cmd = lumi::app::AddBakeCommand(app, bake);
  CLI::App* judge_cmd = lumi::app::AddJudgeCommand(app, judge);
  lumi::app::AddSaveCommand(app, save, save_cmds);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (*sim_cmd) return lumi::app::RunSim(sim);
  if (*check_cmd) return lumi::app::RunCheck(check);
  if (*bake_cmd) return lumi::app::RunBake(bake);
  if (*judge_cmd) return lumi::app::RunJudgeCommand(judge);
  if (*save_cmds.show) return lumi::app::RunSaveShow(save);
  if (*save_cmds.reset) return lumi::app::RunSaveReset(save);
  if (*save_cmds.export_file) return lumi::app::RunSaveExport(save);
  if (*save_cmds.import_file) return lumi::app::RunSaveImport(save);
  (void)play_cmd;
  return lumi::app::RunPlay(play);
}
