// The character's costs on the shipped Lumi template: copying the template,
// dressing it from a build (part copies included), fifty gate changes of
// every kind a track holds, and its own work every frame while she runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "platform/animation/animator.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;

WorldOptions BenchOptions() {
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = "/tmp/lumi-bench";
  return o;
}

struct Shipped {
  Shipped() : world(BenchOptions()) {
    Log::SetStream(LogStream::none);
    catalogue = world.content().GetAsset<BodyPartsDatabase_SO>("body_parts_database");
    build = world.content().GetAsset<CharacterStructureBuildData_SO>("builds/santa_helper_required");
    // Build every prototype once, as a level's loading does.
    Fresh();
    Clear();
  }
  CharacterStructureWidget* Fresh() {
    GameObject* lumi = world.InstantiateTemplate("lumi");
    made.push_back(lumi);
    return lumi ? lumi->GetComponent<CharacterStructureWidget>() : nullptr;
  }
  void Clear() {
    for (GameObject* o : made) world.Destroy(o);
    made.clear();
    world.StepFrame(kFrame);
  }
  World world;
  std::shared_ptr<BodyPartsDatabase_SO> catalogue;
  std::shared_ptr<CharacterStructureBuildData_SO> build;
  std::vector<GameObject*> made;
};

GateChangeData Gate(GateType type, GateProcess process = GateProcess::add, float amount = 0.5f) {
  GateChangeData g;
  g.gateType = type;
  g.gateProcess = process;
  g.amount = amount;
  return g;
}
GateChangeData Part(BodyPartType type, BodyPartID id) {
  GateChangeData g = Gate(GateType::BODY_PART_SELECT);
  g.bodyPartType = type;
  g.bodyPartID = id;
  return g;
}

// Fifty gates as a long level deals them: proportions, parts of every
// slot, outfits with their skirts, cover-ups and water, skin, a mount.
std::vector<GateChangeData> FiftyGates() {
  std::vector<GateChangeData> g = {Gate(GateType::head),
                                   Gate(GateType::neck),
                                   Gate(GateType::legs),
                                   Gate(GateType::hands),
                                   Gate(GateType::arms),
                                   Gate(GateType::ears),
                                   Gate(GateType::torso_select),
                                   Gate(GateType::head, GateProcess::subtract, 0.3f),
                                   Part(BodyPartType::hair, BodyPartID::elsa_hair),
                                   Part(BodyPartType::hat, BodyPartID::santa_hat),
                                   Part(BodyPartType::outfit, BodyPartID::elsa_outfit),
                                   Part(BodyPartType::skirt, BodyPartID::mini_skirt),
                                   Part(BodyPartType::shoes, BodyPartID::winter_shoe),
                                   Part(BodyPartType::gloves, BodyPartID::cat_gloves),
                                   Part(BodyPartType::glasses, BodyPartID::mommy_long_legs_glasses),
                                   Part(BodyPartType::cape, BodyPartID::red_cape),
                                   Part(BodyPartType::helmet, BodyPartID::cat_helmet),
                                   Part(BodyPartType::tail, BodyPartID::cat_tail),
                                   Part(BodyPartType::wings, BodyPartID::angel_wings),
                                   Part(BodyPartType::smell, BodyPartID::sweet_smell),
                                   Part(BodyPartType::coverup, BodyPartID::mud_coverup),
                                   Gate(GateType::WATER),
                                   Part(BodyPartType::hair, BodyPartID::marge_hair),
                                   Part(BodyPartType::outfit, BodyPartID::golden_outfit),
                                   Part(BodyPartType::hat, BodyPartID::golden_hat),
                                   Part(BodyPartType::shoes, BodyPartID::peach_shoe),
                                   Part(BodyPartType::lower_body, BodyPartID::mermaid_tail_legs),
                                   Part(BodyPartType::body_hair, BodyPartID::full_bodyhair),
                                   Gate(GateType::SHAVER),
                                   Part(BodyPartType::lower_body, BodyPartID::normal_female_legs)};
  GateChangeData skin = Gate(GateType::skin);
  skin.extra_info_standardColor = StandardColor::skin_color_2;
  g.push_back(skin);
  GateChangeData mount = Gate(GateType::mount);
  mount.mountID = MountID::alpaca;
  g.push_back(mount);
  GateChangeData hat = Gate(GateType::MOUNT_PART_SELECT);
  hat.mountPartID = MountPartID::alpaca_cowboi_hat;
  g.push_back(hat);
  g.push_back(Part(BodyPartType::hair, BodyPartID::ballerina_hair));
  g.push_back(Part(BodyPartType::outfit, BodyPartID::ballerina_outfit));
  g.push_back(Part(BodyPartType::gloves, BodyPartID::flower_plant_gloves));
  g.push_back(Part(BodyPartType::helmet, BodyPartID::ladybug_helmet));
  g.push_back(Part(BodyPartType::cape, BodyPartID::elsa_cape));
  g.push_back(Part(BodyPartType::hat, BodyPartID::halo_hat));
  g.push_back(Part(BodyPartType::wings, BodyPartID::devil_wings));
  g.push_back(Gate(GateType::legs, GateProcess::multiply, 1.5f));
  g.push_back(Gate(GateType::neck, GateProcess::subtract, 0.2f));
  g.push_back(Part(BodyPartType::outfit, BodyPartID::cat_outfit));
  g.push_back(Part(BodyPartType::skirt, BodyPartID::ballerina_skirt));
  g.push_back(Part(BodyPartType::shoes, BodyPartID::safari_shoe));
  g.push_back(Part(BodyPartType::smell, BodyPartID::bad_smell));
  GateChangeData off = Gate(GateType::mount);
  off.mountID = MountID::none;
  g.push_back(off);
  g.push_back(Part(BodyPartType::hair, BodyPartID::wednesday_hair));
  g.push_back(Gate(GateType::ears, GateProcess::multiply, 2));
  g.push_back(Gate(GateType::hands, GateProcess::divide, 2));
  return g;
}

// Copying the Lumi: rig, head, tails, wings, smells, body hair and mounts.
void BM_LumiTemplateCopy(benchmark::State& state) {
  Shipped s;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.Fresh());
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LumiTemplateCopy)->Unit(benchmark::kMicrosecond);

// SetUp from the Santa helper's build: hair, hat, outfit and its skirt,
// gloves, shoes and skin, each part a template copy.
void BM_CharacterSetUp(benchmark::State& state) {
  Shipped s;
  for (auto _ : state) {
    state.PauseTiming();
    CharacterStructureWidget* lumi = s.Fresh();
    state.ResumeTiming();
    lumi->SetUp(s.build, s.catalogue);
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CharacterSetUp)->Unit(benchmark::kMicrosecond);

// Fifty gates, one after another, on a dressed Lumi; "per_gate" is the
// average change.
void BM_FiftyGateChanges(benchmark::State& state) {
  Shipped s;
  const std::vector<GateChangeData> gates = FiftyGates();
  for (auto _ : state) {
    state.PauseTiming();
    CharacterStructureWidget* lumi = s.Fresh();
    lumi->SetUp(s.build, s.catalogue);
    state.ResumeTiming();
    for (const GateChangeData& g : gates) lumi->GateCollected(g);
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
  state.counters["gates"] = double(gates.size());
  state.counters["per_gate"] = benchmark::Counter(
      double(gates.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FiftyGateChanges)->Unit(benchmark::kMicrosecond);

// Her own work in a running frame: the bone placement after the poses and
// the collider following the body, with the legs swinging as the run
// turns them and the legs and neck lengthened by gates.
void BM_CharacterFrameWhileRunning(benchmark::State& state) {
  Shipped s;
  CharacterStructureWidget* lumi = s.Fresh();
  lumi->SetUp(s.build, s.catalogue);
  lumi->SetMoveBlendSpeed(1.0f);
  lumi->GateCollected(Gate(GateType::legs, GateProcess::add, 0.5f));
  lumi->GateCollected(Gate(GateType::neck, GateProcess::add, 1.0f));
  for (int i = 0; i < 30; ++i) s.world.StepFrame(kFrame);
  // The run turns the hips, thighs, knees and chest every frame; the
  // placement then works on freshly moved bones.
  BodyStructureWidget& rig = *lumi->body;
  std::vector<Transform*> turned = {rig.hip_bone.get(), rig.spine_bones[0].get(), rig.spine_bones[3].get()};
  for (auto* chain : {&rig.legs_bone_chain_Left, &rig.legs_bone_chain_Right}) {
    turned.push_back((*chain)[1].get());
    turned.push_back((*chain)[2].get());
  }
  const glm::quat a = EulerDegrees({30, 0, 0}), b = EulerDegrees({-30, 0, 0});
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    for (Transform* t : turned) t->SetLocalRotation(flip ? a : b);
    lumi->PlaceBones();
    lumi->PhysicsStep();
  }
}
BENCHMARK(BM_CharacterFrameWhileRunning)->Unit(benchmark::kMicrosecond);

// The running pose itself: one animator advance of the locomotion state.
void BM_RunningPose(benchmark::State& state) {
  Shipped s;
  CharacterStructureWidget* lumi = s.Fresh();
  lumi->SetUp(s.build, s.catalogue);
  lumi->SetMoveBlendSpeed(1.0f);
  for (int i = 0; i < 30; ++i) s.world.StepFrame(kFrame);
  Animator* animator = lumi->body->my_animator.get();
  for (auto _ : state) animator->Advance(kFrame);
}
BENCHMARK(BM_RunningPose)->Unit(benchmark::kMicrosecond);

// A whole frame of a world with one running, dressed Lumi and nothing else.
void BM_WorldFrameWithARunningLumi(benchmark::State& state) {
  Shipped s;
  CharacterStructureWidget* lumi = s.Fresh();
  lumi->SetUp(s.build, s.catalogue);
  lumi->SetMoveBlendSpeed(1.0f);
  for (int i = 0; i < 30; ++i) s.world.StepFrame(kFrame);
  for (auto _ : state) s.world.StepFrame(kFrame);
}
BENCHMARK(BM_WorldFrameWithARunningLumi)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
