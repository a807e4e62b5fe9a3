/*
 * Judges a Lumi build, alone or against a rival's, and prints the outcome as text or as one JSON
 * object. RunJudge checks the options, opens a world on the content folder, loads the builds,
 * dresses characters from templates and steps frames until their sizes have settled. Only then
 * does it call the scoring, with a LogCapture in place whose lines become the row-by-row checks of
 * the answer. The answer goes to `out` and complaints to `err`; the result is 2 when something
 * needed is missing or wrong, and 0 once there is a verdict, whether won or lost.
 */
#include "frontend/judge.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "character/body_parts_database.h"
#include "character/character_structure_widget.h"
#include "flow/assets_manager.h"
#include "levelend/match_scoring.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

namespace {

// A build file: the build's own fields, with the "type" line of a content
// build allowed (and held to the build's type).
struct BuildFile {
  std::string type;
  // Not owned, and it must be set before Fields runs, which reads straight into it.
  CharacterStructureBuildData_SO* build = nullptr;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    build->Fields(v);
  }
};

constexpr const char* kBuildType = "CharacterStructureBuildData_SO";
// Long enough for every size change to ease in (0.25 s) and the bones to be
// placed after it.
constexpr int kSettleFrames = 30;

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The build an argument names: a file, else a build of the content.
std::shared_ptr<CharacterStructureBuildData_SO> LoadBuild(World& world, const std::string& what,
                                                          const std::string& argument, std::ostream& err) {
  std::error_code ec;
  // A file on disk wins over a content build of the same name. The error-code form is used so that
  // a path that cannot be examined counts as no file instead of throwing.
  if (std::filesystem::is_regular_file(argument, ec)) {
    std::string text;
    if (!ReadText(argument, text)) {
      err << fmt::format("lumi judge: {}: cannot read the {} build\n", argument, what);
      return nullptr;
    }
    auto build = std::make_shared<CharacterStructureBuildData_SO>();
    BuildFile file{{}, build.get()};
    std::vector<FieldError> errors;
    // The checks go in stages, each run only when the one before found nothing: the strict read,
    // then the type, then the build's own content check. A file without a "type" passes the second
    // stage. What was found is printed together before giving up.
    ReadRecordFromText(text, file, FieldReader::Mode::strict, argument, errors);
    if (errors.empty() && !file.type.empty() && file.type != kBuildType) {
      errors.push_back({argument, "/type", fmt::format("a build's type is \"{}\", not \"{}\"", kBuildType, file.type)});
    }
    if (errors.empty()) {
      std::vector<std::string> problems;
      build->CheckContent(problems);
      for (std::string& p : problems) errors.push_back({argument, "", std::move(p)});
    }
    for (const FieldError& e : errors) err << "lumi judge: " << e.ToString() << "\n";
    if (!errors.empty()) return nullptr;
    // A build read from a file goes by its path in the answer's "Required build" and "Lumi" lines.
    build->set_asset_name(argument);
    return build;
  }
  Content& content = world.content();
  // The name is tried as given and then under "builds/", so "x" also finds "builds/x". The first
  // one with a file behind it settles the matter: if that is not a usable build, the search ends
  // there with an error.
  for (const std::string& name : {argument, "builds/" + argument}) {
    if (!content.AssetPath(name).empty() && std::filesystem::is_regular_file(content.AssetPath(name), ec)) {
      std::string error;
      auto asset = content.FindAsset(name, error);
      // The cast gives null both for a failed load and for an asset of another type; `asset` tells
      // the two apart for the message.
      auto build = std::dynamic_pointer_cast<CharacterStructureBuildData_SO>(asset);
      if (build) return build;
      if (asset) {
        err << fmt::format("lumi judge: \"{}\" ({}) is a data asset but not a build\n", name, content.AssetPath(name));
      } else {
        err << fmt::format("lumi judge: {}\n", error);
      }
      return nullptr;
    }
  }
  err << fmt::format(
      "lumi judge: the {} build \"{}\" is neither a file nor a build of the content (content/data/builds/)\n", what,
      argument);
  return nullptr;
}

struct Multiplier {
  GateType type = GateType::none;
  float value = 1.0f;
};

// Reads a list such as "head=1.5,legs=0.8" in the order given. Empty items are passed over, so an
// empty text gives no multipliers. A name given twice is kept twice, and RunJudge then applies
// both in turn. On a bad item `out` may already hold the ones before it.
bool ParseMultipliers(const std::string& text, std::vector<Multiplier>& out, std::ostream& err) {
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ',')) {
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    Multiplier m;
    const std::string name = eq == std::string::npos ? item : item.substr(0, eq);
    const bool known = EnumFromName(name, m.type) &&
                       (m.type == GateType::head || m.type == GateType::neck || m.type == GateType::hands ||
                        m.type == GateType::arms || m.type == GateType::legs || m.type == GateType::ears);
    if (!known) {
      err << fmt::format(
          "lumi judge: --lumi-multipliers: \"{}\" is not a body multiplier (head, neck, hands, arms, legs, ears)\n",
          name);
      return false;
    }
    char* end = nullptr;
    const std::string number = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    m.value = std::strtof(number.c_str(), &end);
    // The whole text must be a number, so "1.5x" is refused, as are "inf" and "nan". The empty
    // case needs its own test: strtof would give 0 with `end` on the terminator, which looks like
    // a good number. An item without "=" ends up here too.
    if (number.empty() || *end != '\0' || !std::isfinite(m.value)) {
      err << fmt::format("lumi judge: --lumi-multipliers: \"{}\" needs a number, as in {}=1.5\n", item, name);
      return false;
    }
    out.push_back(m);
  }
  return true;
}

// The enum is deduced from `out`, and its name table serves both for the lookup and for the list
// of choices in the message.
template <class E>
bool ParseMode(const std::string& option, const std::string& text, E& out, std::ostream& err) {
  if (EnumFromName(text, out)) return true;
  std::string names;
  for (const auto& entry : LumiEnumTable(out).entries()) {
    names += (names.empty() ? "" : ", ") + entry.name;
  }
  err << fmt::format("lumi judge: {} \"{}\" is not one of {}\n", option, text, names);
  return false;
}

// The names the judges call the rival by: the first container's list, else
// the scene registry's own.
std::vector<std::string> OpponentNames(Content& content) {
  // The defaults of a fresh AssetsManager stand unless level_0 exists, builds and has a root
  // carrying that component; if several roots do, the last one's list is used.
  std::vector<std::string> names = AssetsManager().shortFemaleNames;
  Content::OwnedObjects roots;
  SceneSettings settings;
  std::vector<FieldError> errors;
  if (content.HasScene("level_0") && content.BuildScene("level_0", roots, settings, errors)) {
    for (const auto& root : roots) {
      if (const AssetsManager* assets = root->GetComponent<AssetsManager>()) names = assets->shortFemaleNames;
    }
  }
  return names;
}

// A rich-text check line as a designer reads it in a terminal: its colour
// says whether the row was right, wrong or not judged.
std::string PlainCheckLine(std::string_view line, std::string* verdict = nullptr) {
  std::string kind = "    ";
  // The tests run on and overwrite each other, so in a line with several colours yellow beats red
  // and red beats green. A line with none keeps the four spaces, which is also the "kind" it gets
  // in the JSON.
  if (line.find("<color=green>") != std::string_view::npos) kind = "right";
  if (line.find("<color=red>") != std::string_view::npos) kind = "wrong";
  if (line.find("<color=yellow>") != std::string_view::npos) kind = "skip";
  std::string plain;
  bool in_tag = false;
  for (char c : line) {
    if (c == '<') in_tag = true;
    // The order of the three tests drops both brackets along with the tag: `in_tag` is set before
    // "<" is looked at and cleared only after ">" has been. "<color=red>Hat</color>" becomes
    // "Hat".
    if (!in_tag) plain += c;
    if (c == '>') in_tag = false;
  }
  if (verdict) *verdict = kind;
  return plain;
}

// The --json answer, written member by member in key order.
void WriteParts(JsonTextWriter& json, const std::vector<JudgePartData>& parts) {
  json.BeginArray();
  for (const JudgePartData& p : parts) {
    json.BeginObject();
    json.Key("correct");
    json.Bool(p.correct);
    json.Key("name");
    json.String(p.part_name);
    json.EndObject();
  }
  json.EndArray();
}

void WriteSticker(JsonTextWriter& json, const StickerOutcome& s) {
  json.BeginObject();
  json.Key("name");
  json.String(s.label);
  json.Key("outcome");
  // Hidden comes first: for a sticker that was not shown, `correct` is not looked at.
  json.String(!s.shown ? "hidden" : (s.correct ? "correct" : "wrong"));
  json.Key("shown_as");
  json.String(StickerDisplayName(s.label));
  json.EndObject();
}

void WriteChecks(JsonTextWriter& json, const std::vector<std::string>& lines) {
  json.BeginArray();
  for (const std::string& line : lines) {
    std::string kind;
    std::string plain = PlainCheckLine(line, &kind);
    json.BeginObject();
    json.Key("kind");
    json.String(kind);
    json.Key("line");
    json.String(line);
    json.Key("plain");
    json.String(plain);
    json.EndObject();
  }
  json.EndArray();
}

// fmt writes the shortest digits that read back as the same float, so the exact score can stand
// beside the text from PercentText.
std::string Percent(float p) { return fmt::format("{}", p); }

}  // namespace

int RunJudge(const JudgeRequest& request, std::ostream& out, std::ostream& err) {
  JudgingRules rules;
  if (!ParseMode("--mode", request.dress_up_mode, rules.dress_up_mode, err)) return 2;
  if (!ParseMode("--game-mode", request.game_mode, rules.game_mode, err)) return 2;
  if (request.final_percentage) {
    rules.force_set_final_percentage = true;
    rules.final_percentage = *request.final_percentage;
  }
  if (request.level_id < 0) {
    err << "lumi judge: --level-id is a level's place in its list, from 0\n";
    return 2;
  }
  std::vector<Multiplier> multipliers;
  // The options are all checked before the world is made, so a mistyped one is reported without
  // loading any content.
  if (!ParseMultipliers(request.lumi_multipliers, multipliers, err)) return 2;

  Log::SetStream(LogStream::none);
  WorldOptions options;
  options.content_dir = request.content_dir;
  World world(options);
  if (!world.content().Exists()) {
    err << fmt::format("lumi judge: no content folder at {}\n", world.content().root());
    return 2;
  }
  auto required = LoadBuild(world, "required", request.required, err);
  auto lumi_build = LoadBuild(world, "Lumi's", request.lumi, err);
  std::shared_ptr<CharacterStructureBuildData_SO> bot_build;
  if (!request.bot.empty()) bot_build = LoadBuild(world, "rival's", request.bot, err);
  // Tested only after each load has been tried, so one run reports the faults of all the builds. A
  // missing rival is an error only when one was asked for.
  if (!required || !lumi_build || (!request.bot.empty() && !bot_build)) return 2;

  auto catalogue = world.content().GetAsset<BodyPartsDatabase_SO>("body_parts_database");
  if (!catalogue) {
    err << "lumi judge: the content has no body parts catalogue (data/body_parts_database.json)\n";
    return 2;
  }
  // Makes a character from a template, places it at `x` and dresses it. Null, with the reason
  // already printed, when the template cannot be made or lacks the widget.
  auto dress = [&](const char* template_name, const std::shared_ptr<CharacterStructureBuildData_SO>& build,
                   float x) -> CharacterStructureWidget* {
    GameObject* object = world.InstantiateTemplate(template_name);
    CharacterStructureWidget* character = object ? object->GetComponent<CharacterStructureWidget>() : nullptr;
    if (!character) {
      err << fmt::format("lumi judge: the content's \"{}\" template has no CharacterStructureWidget\n", template_name);
      return nullptr;
    }
    object->transform().SetLocalPosition({x, 0.0f, 0.0f});
    // Her own copy, as a level dresses her from its copy of a build.
    character->SetUp(std::make_shared<CharacterStructureBuildData_SO>(*build), catalogue);
    return character;
  };
  CharacterStructureWidget* lumi = dress("lumi", lumi_build, 0.0f);
  CharacterStructureWidget* bot = bot_build ? dress("lumi_bot", bot_build, -3.0f) : nullptr;
  if (!lumi || (bot_build && !bot)) return 2;
  // Only Lumi is modified, never the rival, and only after SetUp has dressed her. The multipliers
  // go on in the order they were typed.
  for (const Multiplier& m : multipliers) lumi->ApplyBodyModification(m.type, GateProcess::multiply, m.value);
  // 30 frames of 1/60 s make half a second, twice the 0.25 s a size change takes to ease in.
  // Judging sooner would measure bodies still on their way to their size.
  for (int i = 0; i < kSettleFrames; ++i) world.StepFrame(Time::SecondsToTicks(1.0 / 60.0));

  // Made after the dressing and settling, so that lines logged then do not end up among the
  // checks.
  LogCapture capture;
  std::optional<MatchJudgement> match;
  std::vector<std::string> bot_lines, lumi_lines;
  float lumi_percent = 0.0f;
  float bot_percent = 0.0f;
  bool win = false;
  std::optional<PerformanceMessage> message;
  std::string opponent;

  if (bot) {
    // Both sides are judged in one call, so their lines arrive as one run in the capture and have
    // to be split below.
    match = JudgeMatch(*lumi, bot, *required, rules);
    const MatchJudgement& judgement = *match;
    // The rival's lines come first, up to her build's summary line.
    bool in_bot = true;
    for (const std::string& line : capture.lines()) {
      (in_bot ? bot_lines : lumi_lines).push_back(line);
      if (in_bot && line.rfind("BodyParts = ", 0) == 0) in_bot = false;
    }
    lumi_percent = judgement.player.success_percentage;
    bot_percent = judgement.bot.success_percentage;
    win = judgement.player_wins;
    const std::vector<std::string> names = OpponentNames(world.content());
    // Levels past the end of the list start over: with 5 names, level 7 gets the one at index 2.
    // The test for an empty list also keeps the remainder from dividing by zero.
    opponent = names.empty() ? std::string() : names[std::size_t(request.level_id) % names.size()];

    if (!request.json) {
      out << fmt::format("Required build: {}\n", required->asset_name());
      out << fmt::format("Rival ({}): {}\n", opponent.empty() ? "no name" : opponent, bot_build->asset_name());
      for (const std::string& l : bot_lines) {
        std::string kind;
        std::string plain = PlainCheckLine(l, &kind);
        out << fmt::format("  {:<5} {}\n", kind, plain);
      }
      out << fmt::format("Lumi: {}\n", lumi_build->asset_name());
      for (const std::string& l : lumi_lines) {
        std::string kind;
        std::string plain = PlainCheckLine(l, &kind);
        out << fmt::format("  {:<5} {}\n", kind, plain);
      }
      auto list = [&](const char* who, const std::vector<JudgePartData>& parts) {
        out << fmt::format("{} parts:", who);
        if (parts.empty()) out << " none";
        for (const JudgePartData& p : parts) out << fmt::format(" [{} {}]", p.part_name, p.correct ? "right" : "wrong");
        out << "\n";
      };
      list("Lumi's", judgement.player.judge_parts_list);
      list("Rival's", judgement.bot.judge_parts_list);
      out << "Stickers (Lumi | rival):\n";
      for (std::size_t i = 0; i < judgement.stickers.size(); ++i) {
        auto side = [](const StickerOutcome& s) {
          return s.shown ? fmt::format("{:<12} {:<7}", StickerDisplayName(s.label), s.correct ? "correct" : "wrong")
                         : fmt::format("{:<12} {:<7}", "-", "hidden");
        };
        // The running percentages take a count of stickers, two to a row: row 1 asks for 2 and row
        // 3 for 6. The JSON answer steps through the counts one at a time instead.
        out << fmt::format("  {:>2}. {} | {}   running {}% | {}%\n", i + 1, side(judgement.stickers[i].player),
                           side(judgement.stickers[i].bot), judgement.RunningPlayerPercent(int(2 * i + 2)),
                           judgement.RunningBotPercent(int(2 * i + 2)));
      }
      out << fmt::format("Lumi {} ({}), rival {} ({})\n", PercentText(lumi_percent), Percent(lumi_percent),
                         PercentText(judgement.bot.success_percentage), Percent(judgement.bot.success_percentage));
    }
  } else {
    // No rival: the podium judges her alone and she wins from 50 %.
    lumi_percent = GetPodiumSuccessPercentage(*lumi, *required, rules);
    // Only Lumi was judged, so the captured lines are all hers and need no split.
    lumi_lines = capture.lines();
    win = lumi_percent >= 50.0f;
    if (!request.json) {
      out << fmt::format("Required build: {}\n", required->asset_name());
      out << fmt::format("Lumi: {} (no rival: judged on the podium, from 50 % she wins)\n", lumi_build->asset_name());
      for (const std::string& l : lumi_lines) {
        std::string kind;
        std::string plain = PlainCheckLine(l, &kind);
        out << fmt::format("  {:<5} {}\n", kind, plain);
      }
      out << fmt::format("Lumi {} ({})\n", PercentText(lumi_percent), Percent(lumi_percent));
    }
  }
  if (win) {
    // Set only for a win; after a loss it stays empty, which the JSON shows as null and the text
    // leaves out. The message is chosen by a fraction, so 75 % is passed as 0.75.
    message = rules.game_mode == GameMode::dress_your_pet ? PerformanceMessage{"Awesome!", ""}
                                                          : PerformanceMessageFor(lumi_percent / 100.0f);
  }
  if (request.json) {
    // The writer is given the keys in alphabetical order, so a new one has to be put in its place
    // by hand. Without a rival the keys about the match are missing altogether, not null.
    JsonTextWriter json(2);
    json.BeginObject();
    if (match) {
      json.Key("bot_checks");
      WriteChecks(json, bot_lines);
      json.Key("bot_parts");
      WriteParts(json, match->bot.judge_parts_list);
      json.Key("bot_percent");
      json.Float(match->bot.success_percentage);
    }
    json.Key("hand_over");
    json.BeginObject();
    // A loss hands over no fraction, only the name of the screen.
    if (win) {
      json.Key("fraction");
      json.Float(lumi_percent / 100.0f);
    }
    json.Key("screen");
    json.String(win ? "rewards" : "failure");
    json.EndObject();
    json.Key("lumi_checks");
    WriteChecks(json, lumi_lines);
    if (match) {
      json.Key("lumi_parts");
      WriteParts(json, match->player.judge_parts_list);
    }
    json.Key("lumi_percent");
    json.Float(lumi_percent);
    if (match) {
      json.Key("opponent_name");
      json.String(opponent);
    }
    json.Key("performance_message");
    if (message) {
      json.BeginObject();
      json.Key("line_1");
      json.String(message->line_1);
      json.Key("line_2");
      json.String(message->line_2);
      json.EndObject();
    } else {
      json.Null();
    }
    if (match) {
      json.Key("running");
      json.BeginArray();
      for (int k = 1; k <= int(2 * match->pairs.size()); ++k) {
        json.BeginObject();
        json.Key("bot");
        json.Int(match->RunningBotPercent(k));
        json.Key("lumi");
        json.Int(match->RunningPlayerPercent(k));
        json.Key("stickers");
        json.Int(k);
        json.EndObject();
      }
      json.EndArray();
      json.Key("stickers");
      json.BeginArray();
      for (const StickerPairOutcome& pair : match->stickers) {
        json.BeginObject();
        json.Key("bot");
        WriteSticker(json, pair.bot);
        json.Key("lumi");
        WriteSticker(json, pair.player);
        json.EndObject();
      }
      json.EndArray();
    }
    json.Key("verdict");
    json.String(win ? "win" : "loss");
    json.EndObject();
    out << json.text() << "\n";
  } else {
    out << fmt::format("Verdict: {}", win ? "win" : "loss");
    // `bot` is tested first because without a rival `bot_percent` is still 0, and a podium score
    // of 0 would otherwise be called a tie.
    if (bot && !win && lumi_percent == bot_percent) out << " (a tie goes to the rival)";
    if (message) out << fmt::format(", {} {}", message->line_1, message->line_2);
    out << (win ? fmt::format("; the rewards screen is handed {}", lumi_percent / 100.0f)
                : std::string("; the failure screen opens"));
    out << "\n";
  }
  return 0;
}

}  // namespace lumi
