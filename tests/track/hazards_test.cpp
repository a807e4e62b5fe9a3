// What the track's hazards do to the Lumi, as a player sees it: each case
// runs her body into (or past) the hazards of a small level, then reads the
// same three records `lumi sim` leaves behind — the scene state as `--dump`
// writes it, the sounds as `sounds.jsonl` records them, and the log.
//
// The cases, worked out from the hazards' rules and the shipped templates:
// - a saw blade (no gate of its own) takes 15 from the key item she carries:
//   40 → 25, the bad sound (sounds/bad_gate), the blade gone;
// - from 10 it takes her to 0, never below;
// - the mud barrier carries a hidden gate: she wears the mud cover-up and
//   hears the bad gate's sound, the barrier gone, her key item untouched;
// - the thorn hedge stays: run into it, out and in again it pricks twice,
//   40 → 10, and still stands;
// - the rival's lane's copy of a saw blade (bot mode) leaves her alone:
//   score 40, no sound, the blade standing, untriggered;
// - a creature alerted far from her cries (sounds/button_tick), chases and
//   gives up 5 s after its alert: still there at 4.9 s, gone at 5.1 s;
// - a creature alerted beside her catches her: she wears the goo cover-up;
// - a bomb run into, out of and into again goes off once: one blast sound
//   (sounds/whoosh), one death reported, its visual hidden;
// - the water pool splashes each time she runs in (sounds/whoosh);
// - with the shield up, the obstacles of her lane within 3 units are
//   switched off before she reaches them: running through costs nothing.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "frontend/scene_dump.h"
#include "keyitems/key_item_widget.h"
#include "platform/audio/audio.h"
#include "platform/enum_table.h"
#include "platform/log.h"
#include "support/sim_output.h"
#include "track/alerted_enemy_widget.h"
#include "track/bomb_widget.h"
#include "track/choice_meta_data_widget.h"
#include "track/enemy_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using Json = nlohmann::json;
using test::TrackFeedbackLevel;

// A key-item level (the dragon egg she carries), a game play manager to
// hear deaths, and the hazards a case adds, far ahead of her (she stands at
// z = -5), so only the runs a case makes touch them.
constexpr const char* kKeyItems = R"(,
  {"name": "key_items", "components": [{"type": "KeyItemManager", "reference_material": "materials/key_items/ring",
    "Data": [{"keyItemCollectableID": "type_zero", "IS_GOOD": true, "color": "#FFD000"}]}]},
  {"name": "game", "components": [{"type": "GamePlayManager"}]})";

struct HazardLevel : TrackFeedbackLevel {
  explicit HazardLevel(const std::string& hazards, float score)
      : TrackFeedbackLevel(R"(, "gameMode": "key_item")", std::string(kKeyItems) + hazards, "egg_carrier_start") {
    if (!loaded) return;
    lumi->SetKeyItem(KeyItemID::dragon_egg);
    Frames(1);
    if (KeyItemWidget* item = lumi->active_key_item()) item->total_score = score;
    world().Service<Audio>().ClearPlays();
    world().Service<Audio>().SetPlayLog(w->data.File("sounds.jsonl"));
  }
  // Her body into the object at `path` (under the level) and out again.
  void RunThrough(const std::string& path) {
    const glm::vec3 at = Find("level/" + path)->transform().Position();
    runner->transform().SetPosition(at);
    Frames(3);
    runner->transform().SetPosition({0.0f, 0.0f, -5.0f});
    Frames(3);
  }
  float Score() const { return lumi->active_key_item() ? lumi->active_key_item()->total_score : -1.0f; }
  // The clips of sounds.jsonl, in order.
  std::vector<std::string> SoundLog() const {
    std::vector<std::string> clips;
    for (const auto& line : SplitLines(w->data.Read("sounds.jsonl"))) {
      const Json record = Json::parse(line, nullptr, false);
      if (record.is_object() && record.value("kind", "") != "stop") clips.push_back(record.value("clip", ""));
    }
    return clips;
  }
  static std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
};

// A field of a dumped component (or, with no type, the object's "active").
struct DumpCheck {
  const char* path;  // under the level's scene root "level/"
  const char* type;  // empty: the object itself
  const char* field;
  Json value;
};

struct HazardCase {
  const char* name;
  const char* hazards;
  float score_before;
  std::function<void(HazardLevel&)> act;
  float score_after;
  std::vector<std::string> sounds;                           // sounds.jsonl's clips
  std::vector<std::pair<std::string, int>> log;              // a line's text, how often
  std::vector<DumpCheck> dump;
  std::string outfit = "";  // what she wears after; empty: unchanged
};

const char* kSawBlade = R"(, {"template": "track/hazards/saw_blade", "name": "saw", "position": [0, 0, 20]})";

const HazardCase kCases[] = {
    {"a saw blade takes 15 from the key item",
     kSawBlade,
     40,
     [](HazardLevel& l) { l.RunThrough("saw/blade"); },
     25,
     {"sounds/bad_gate"},
     {{"level/saw/blade: hits the Lumi: -15 key item", 1}},
     {{"saw/blade", "", "active", false}}},
    {"never below 0",
     kSawBlade,
     10,
     [](HazardLevel& l) { l.RunThrough("saw/blade"); },
     0,
     {"sounds/bad_gate"},
     {{"level/saw/blade: hits the Lumi: -15 key item", 1}},
     {{"saw/blade", "", "active", false}}},
    {"an obstacle with a gate of its own applies the gate",
     R"(, {"template": "track/hazards/mud_barrier", "name": "mud", "position": [0, 0, 20]})",
     40,
     [](HazardLevel& l) { l.RunThrough("mud"); },
     40,
     {"sounds/bad_gate"},
     {{"level/mud: hits the Lumi with its gate gate", 1}},
     {{"mud", "", "active", false}},
     "mud_coverup"},
    {"an obstacle that stays hits again on every new run into it",
     R"(, {"template": "track/hazards/thorn_hedge", "name": "hedge", "position": [0, 0, 20]})",
     40,
     [](HazardLevel& l) {
       l.RunThrough("hedge");
       l.RunThrough("hedge");
     },
     10,
     {"sounds/bad_gate", "sounds/bad_gate"},
     {{"level/hedge: hits the Lumi: -15 key item", 2}},
     {{"hedge", "", "active", true}, {"hedge", "EnemyWidget", "triggered", false}}},
    {"the rival's lane's copy never harms the Lumi",
     kSawBlade,
     40,
     [](HazardLevel& l) {
       l.Get<EnemyWidget>("level/saw/blade")->EnableBotMode();
       l.RunThrough("saw/blade");
     },
     40,
     {},
     {{"hits the Lumi", 0}},
     {{"saw/blade", "", "active", true},
      {"saw/blade", "EnemyWidget", "bot_mode", true},
      {"saw/blade", "EnemyWidget", "triggered", false}}},
    {"a creature gives up 5 s after its alert: still there at 4.9 s",
     R"(, {"template": "track/hazards/creature", "name": "creature", "position": [3, 0, 30]})",
     40,
     [](HazardLevel& l) {
       l.Get<AlertedEnemyWidget>("level/creature")->ActivateChase();
       l.Frames(294);  // 4.9 s
     },
     40,
     {"sounds/button_tick"},
     {{"level/creature: alerted, chasing the Lumi", 1}, {"level/creature: gives up the chase", 0}},
     {{"creature", "", "active", true}, {"creature", "AlertedEnemyWidget", "chasing", true}}},
    {"a creature gives up 5 s after its alert: gone at 5.1 s",
     R"(, {"template": "track/hazards/creature", "name": "creature", "position": [3, 0, 30]})",
     40,
     [](HazardLevel& l) {
       l.Get<AlertedEnemyWidget>("level/creature")->ActivateChase();
       l.Frames(306);  // 5.1 s
     },
     40,
     {"sounds/button_tick"},
     {{"level/creature: gives up the chase", 1}, {"level/creature: caught the Lumi", 0}},
     {{"creature", "", "active", false}}},
    {"a creature that catches her covers her in goo",
     R"(, {"template": "track/hazards/creature", "name": "creature", "position": [0.8, 0, -5]})",
     40,
     [](HazardLevel& l) {
       l.Get<AlertedEnemyWidget>("level/creature")->ActivateChase();
       l.Frames(120);
     },
     40,
     {"sounds/button_tick", "sounds/bad_gate"},
     {{"level/creature: caught the Lumi", 1}},
     {{"creature", "", "active", false}},
     "goo_coverup"},
    {"a bomb goes off once and reports one death",
     R"(, {"template": "track/hazards/bomb", "name": "bomb", "position": [0, 0, 20]})",
     40,
     [](HazardLevel& l) {
       l.RunThrough("bomb");
       l.RunThrough("bomb");
     },
     40,
     {"sounds/whoosh"},
     {{"level/bomb: the bomb goes off", 1}, {"DeathOccurred", 1}},
     {{"bomb", "", "active", true}, {"bomb/visual", "", "active", false}, {"bomb", "BombWidget", "triggered", true}}},
    {"water splashes each time she runs in",
     R"(, {"template": "track/sections/water_pool", "name": "pool", "position": [0, 0, 20]})",
     40,
     [](HazardLevel& l) {
       l.RunThrough("pool/volume");
       l.RunThrough("pool/volume");
     },
     40,
     {"sounds/whoosh", "sounds/whoosh"},
     {{"level/pool/volume: splash", 2}},
     {{"pool/volume", "", "active", true}}},
    {"the shield switches her lane's obstacles off before she reaches them",
     R"(, {"name": "lane", "components": [{"type": "ChoiceMetaDataWidget"}]},
         {"template": "track/hazards/barrier", "name": "barrier", "position": [0.5, 0, -3]},
         {"template": "track/hazards/bomb", "name": "bomb", "position": [-0.5, 0, -3.5]})",
     40,
     [](HazardLevel& l) {
       ChoiceMetaDataWidget* lane = l.Get<ChoiceMetaDataWidget>("level/lane");
       l.Get<EnemyWidget>("level/barrier")->SetChoiceMetaDataWidget(lane);
       l.Find("level/bomb")->GetComponent<BombWidget>()->SetChoiceMetaDataWidget(lane);
       l.runner->ActivateShield(true);
       l.Frames(20);
       l.RunThrough("barrier");
       l.RunThrough("bomb");
     },
     40,
     {},
     {{"hits the Lumi", 0}, {"the bomb goes off", 0}, {"DeathOccurred", 0}},
     {{"barrier", "BoxCollider", "enabled", false}, {"bomb", "SphereCollider", "enabled", false}}},
};

// What she wears as her outfit: a cover-up gate puts the cover-up there.
std::string Outfit(HazardLevel& level) {
  return std::string(EnumText(level.lumi->working_character_structure_build_data().outfit));
}

TEST(Hazards, EachDoesWhatItsRulesSayInTheDumpTheSoundLogAndTheLog) {
  for (const HazardCase& c : kCases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    HazardLevel level(c.hazards, c.score_before);
    ASSERT_TRUE(level.loaded);
    ASSERT_FLOAT_EQ(level.Score(), c.score_before);
    const std::string outfit_before = Outfit(level);
    c.act(level);

    EXPECT_FLOAT_EQ(level.Score(), c.score_after);
    EXPECT_EQ(level.SoundLog(), c.sounds);
    for (const auto& [text, times] : c.log) EXPECT_EQ(log.Count(text), times) << text;
    const Json dump = Json::parse(DumpWorld(level.world()), nullptr, false);
    ASSERT_TRUE(dump.is_object());
    for (const DumpCheck& d : c.dump) {
      SCOPED_TRACE(std::string(d.path) + " " + d.type + " " + d.field);
      const std::string path = std::string("level/") + d.path;
      const Json* entry = *d.type ? test::DumpComponent(dump, path, d.type) : test::DumpObject(dump, path);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ((*entry)[d.field], d.value);
    }
    EXPECT_EQ(Outfit(level), c.outfit.empty() ? outfit_before : c.outfit);
  }
}

TEST(Hazards, EveryObstacleIsAWrongChoiceToWhatClearsHerWay) {
  // The shield and the dragon helper ask each object whether it is good.
  HazardLevel level(R"(, {"template": "track/hazards/saw_blade", "name": "saw", "position": [0, 0, 20]},
      {"template": "track/hazards/barrier", "name": "barrier", "position": [0, 0, 22]},
      {"template": "track/hazards/creature", "name": "creature", "position": [0, 0, 24]},
      {"template": "track/hazards/bomb", "name": "bomb", "position": [0, 0, 26]})",
                    40);
  ASSERT_TRUE(level.loaded);
  for (const char* path : {"saw/blade", "barrier", "creature", "bomb"}) {
    SCOPED_TRACE(path);
    IDetectionInfo* info = level.Find(std::string("level/") + path)->GetComponent<IDetectionInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsGood());
    info->Die();
    EXPECT_FALSE(level.Find(std::string("level/") + path)->active_self()) << "dying switches it off";
  }
}

}  // namespace
}  // namespace lumi
