// `lumi judge REQUIRED LUMI [BOT]`: what the judges would say of a Lumi (and
// a rival) dressed in the given builds, for a level asking for REQUIRED. The
// characters are dressed as the game dresses them (the rival by her own
// rules) and scored by the game's own judging, so a designer can try a
// level's builds without running it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/dress_up_mode.h"
#include "flow/game_mode.h"

namespace lumi {

struct JudgeRequest {
  // Each a JSON file of a build's fields (as in content/data/builds/) or the
  // content name of a build ("builds/angel_required" or "angel_required").
  std::string required;
  std::string lumi;
  std::string bot;  // empty: a level without a rival, judged on the podium
  // "head=1.5,arms=1": the Lumi's body multipliers, as gates would leave them.
  std::string lumi_multipliers;
  std::string dress_up_mode = "normal";
  std::string game_mode = "quillora";
  int level_id = 0;
  std::optional<float> final_percentage;  // a level forcing the player's score
  bool json = false;
  std::string content_dir;
};

// Runs the judging and prints it; 0 when it ran, 2 for bad input (each fault
// named on `err` with its file and field).
int RunJudge(const JudgeRequest& request, std::ostream& out, std::ostream& err);

}  // namespace lumi
