// The judges' cost at the finish: the Lumi and the rival dressed from the
// shipped builds of frost_bend's finish, both scored against the level's
// required build, the part lists paired and every sticker decided (what the
// judge podium does before the first sticker flies).
#include <benchmark/benchmark.h>

#include "character/character_structure_widget.h"
#include "levelend/match_scoring.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;

struct Judged {
  Judged() : world(Options()) {
    Log::SetStream(LogStream::none);
    auto catalogue = world.content().GetAsset<BodyPartsDatabase_SO>("body_parts_database");
    required = world.content().GetAsset<CharacterStructureBuildData_SO>("builds/ice_princess_required");
    auto dress = [&](const char* name, const char* build) {
      auto* c = world.InstantiateTemplate(name)->GetComponent<CharacterStructureWidget>();
      c->SetUp(std::make_shared<CharacterStructureBuildData_SO>(
                   *world.content().GetAsset<CharacterStructureBuildData_SO>(build)),
               catalogue);
      return c;
    };
    lumi = dress("lumi", "builds/ice_princess_required");
    bot = dress("lumi_bot", "builds/lumi_default");
    lumi->ApplyBodyModification(GateType::head, GateProcess::add, 0.5f);
    for (int i = 0; i < 30; ++i) world.StepFrame(kFrame);
  }
  static WorldOptions Options() {
    WorldOptions o;
    o.content_dir = LUMI_CONTENT_DIR;
    o.data_dir = "/tmp/lumi-bench";
    return o;
  }
  World world;
  std::shared_ptr<CharacterStructureBuildData_SO> required;
  CharacterStructureWidget* lumi = nullptr;
  CharacterStructureWidget* bot = nullptr;
};

void BM_JudgeTwoBuilds(benchmark::State& state) {
  Judged judged;
  JudgingRules rules;
  std::size_t pairs = 0;
  for (auto _ : state) {
    MatchJudgement j = JudgeMatch(*judged.lumi, judged.bot, *judged.required, rules);
    pairs = j.stickers.size();
    benchmark::DoNotOptimize(j);
  }
  state.counters["pairs"] = double(pairs);
}
BENCHMARK(BM_JudgeTwoBuilds)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
