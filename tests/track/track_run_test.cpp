// Whole tracks run by `lumi sim` as a player runs them: a finger held down
// the middle, and one steering through the good side. What each run must
// end with was worked out by hand from the level's content and the rules
// of the gates, pick-ups and rings, and is kept below as a table:
//
// meadow_run (the first level: start 100 coins, the start build bun hair,
// the everyday outfit, the mini skirt; the angel asked for). Sections at 14,
// then every 11 units: a centre coin row (5 coins × 5), hair (bun | ballet
// bun, the right one green), outfit (ballet | santa, left green), a centre
// coin row, skirt (mini | ballet, right green), hat pick-ups (halo | santa,
// left good), money (+50 hidden | −30), the finish at 91.
// - Straight down the middle (x = 0; her capsule is 0.3 round): both coin
//   rows (+50); every gate's trigger starts 0.35 from the middle and every
//   pick-up's reach 0.85 away, so nothing else: 150 coins, no gate, no
//   bubble, the start build.
// - Steering: middle for the first row (+25), then hard right (the
//   corridor's edge, x = 1.2) for the hair (+10), hard left for the outfit
//   (+10), still left past the second coin row (missed), right for the
//   skirt (+10), left for the halo hat (+10) and the money (+50):
//   100 + 25 + 40 + 50 = 215 coins, four gates, one pick-up, the bubbles
//   "+10" four times and "+50", and she wears the ballet bun, the ballet
//   outfit and skirt and the halo.
//
// frost_bend (the second level, the rival beside her at her lane's start:
// start 100 coins, the start build as in the first level; the ice princess
// asked for). Sections at 12, then every 8: a centre coin row, hair (ice
// braid | bun, left), a coin row on the right, skin (colour 3 | colour 0,
// right), outfit (santa | ice gown, right), capes (ice | red, left), a
// centre coin row, skirt (ice | mini, left), money (+50 | −30, left), shoes
// (heels | winter boots, right), legs (+50% green | −50% red, left).
// Through the good side: middle for the first row (+25), left for the hair
// (+10), right for the coin row (+25), the skin (+10) and the outfit (+10),
// left for the cape (+10), still left past the centre row (missed), the
// skirt (+10) and the money (+50), right for the boots (+10), left for the
// longer legs (+10): 270 coins, seven gates, one pick-up, the bubbles in
// that order; she wears the ice princess's hair, gown, skirt, cape and
// boots, has skin colour 0 and legs half as long again (1.5).
//
// candy_lane (the third level, a key-item level: start 100 coins, the
// candy start build, a dragon egg at a tenth of its 100 points). Straight
// down the middle meets five centre ring rows of three gold rings (+5 each,
// bubble "+1") and two centre coin rows; the side rows, pick-ups and gates
// are out of reach: egg 10 + 75 = 85, 150 coins, no gate, fifteen "+1"
// bubbles, the start build kept.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using Json = nlohmann::json;

struct Expected {
  const char* name;
  const char* level;
  int passed_levels;  // the save's level counter: which level opens
  // The finger's sideways moves after it goes down, as [seconds to wait,
  // where it goes (share of the screen's width)].
  std::vector<std::pair<double, double>> steering;
  double run_seconds;                        // held down this long in all
  std::vector<std::string> gates_passed;     // under the layout, track order
  std::vector<std::string> pick_ups_taken;   // likewise
  std::map<std::string, std::string> build;  // slot: part, as the run ends
  int coins;
  std::vector<std::string> bubbles;
  double key_item_score;        // -1: no key item
  std::string skin = "";        // her skin colour at the end; empty: not looked at
  double legs_multiplier = -1;  // -1: not looked at
};

// Each outfit's body material ("body_outfit_material" of its part).
const std::map<std::string, std::string> kOutfitMaterials = {
    {"bella_normal_outfit", "materials/outfits/bella_normal"},
    {"ballerina_outfit", "materials/outfits/ballerina"},
    {"elsa_outfit", "materials/outfits/elsa"},
};

const std::string kPlus10 = "<color=green>+10 <SPRITE=0>";

const Expected kRuns[] = {
    {"meadow_run straight",
     "meadow_run",
     0,
     {},
     40,
     {},
     {},
     {{"hair", "bun_hair"}, {"outfit", "bella_normal_outfit"}, {"skirt", "mini_skirt"}, {"hat", "none"}},
     150,
     {},
     -1},
    {"meadow_run through the good side",
     "meadow_run",
     0,
     // Turns halfway between sections, at 2.5 units a second: 19.5, 30.5,
     // 52.5 and 63.5 units along.
     {{7.8, 0.98}, {4.4, 0.02}, {8.8, 0.98}, {4.4, 0.02}},
     40,
     {"s02_gate_pair_hair/gate_R", "s03_gate_pair_outfit/gate_L", "s05_gate_pair_skirt/gate_R",
      "s07_money_gate_pair/gate_L"},
     {"s06_pick_up_row_hats/pick_up_L"},
     {{"hair", "ballerina_hair"}, {"outfit", "ballerina_outfit"}, {"skirt", "ballerina_skirt"}, {"hat", "halo_hat"}},
     215,
     {kPlus10, kPlus10, kPlus10, kPlus10, "<color=green>+50 <SPRITE=0>"},
     -1},
    {"frost_bend through the good side",
     "frost_bend",
     1,
     // Turns halfway between sections: 16, 24, 48, 80 and 88 units along.
     {{6.4, 0.02}, {3.2, 0.98}, {9.6, 0.02}, {12.8, 0.98}, {3.2, 0.02}},
     44,
     {"s02_gate_pair_hair/gate_L", "s04_gate_pair_skin/gate_R", "s05_gate_pair_outfit/gate_R",
      "s08_gate_pair_skirt/gate_L", "s09_money_gate_pair/gate_L", "s10_gate_pair_shoes/gate_R",
      "s11_gate_pair_legs/gate_L"},
     {"s06_pick_up_row_capes/pick_up_L"},
     {{"hair", "elsa_hair"},
      {"outfit", "elsa_outfit"},
      {"skirt", "elsa_skirt"},
      {"cape", "elsa_cape"},
      {"shoes", "winter_shoe"}},
     270,
     {kPlus10, kPlus10, kPlus10, kPlus10, kPlus10, "<color=green>+50 <SPRITE=0>", kPlus10, kPlus10},
     -1,
     "skin_color_0",
     1.5},
    {"candy_lane straight",
     "candy_lane",
     2,
     {},
     82,
     {},
     {},
     {{"hair", "bella_hair"}, {"outfit", "bella_normal_outfit"}},
     150,
     std::vector<std::string>(15, "<color=green>+1"),
     85},
};

std::string Script(const Expected& run) {
  Json steps = Json::array();
  steps.push_back({{"wait_log", "AttachLevelInstanceManager"}});
  steps.push_back({{"wait_real_seconds", 0.6}});
  steps.push_back({{"wait_frames", 1}});
  steps.push_back({{"press", "start_button"}});
  steps.push_back({{"wait_frames", 20}});
  if (run.passed_levels == 0) {
    steps.push_back({{"press", "tutorial_close_button"}});
    steps.push_back({{"wait_frames", 2}});
  }
  steps.push_back({{"touch", "down"}, {"finger", 0}, {"at", {0.5, 0.3}}});
  double waited = 0;
  for (const auto& [wait, x] : run.steering) {
    steps.push_back({{"wait_seconds", wait}});
    steps.push_back({{"touch", "move"}, {"finger", 0}, {"at", {x, 0.3}}});
    waited += wait;
  }
  steps.push_back({{"wait_seconds", run.run_seconds - waited}});
  return Json{{"steps", steps}}.dump();
}

// Every object of the dump, by its path from the scene's top.
void Walk(const Json& object, const std::string& parent, std::map<std::string, const Json*>& out) {
  const std::string path =
      parent.empty() ? object["name"].get<std::string>() : parent + "/" + object["name"].get<std::string>();
  out[path] = &object;
  for (const Json& child : object["children"]) Walk(child, path, out);
}

bool Has(const Json& object, const char* type) {
  for (const Json& c : object["components"]) {
    if (c["type"] == type) return true;
  }
  return false;
}

// Whether the object at `path` and every object above it are switched on.
bool Shown(const std::map<std::string, const Json*>& objects, const std::string& path) {
  for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
    const auto it = objects.find(path.substr(0, end));
    if (it == objects.end() || (*it->second)["active"] != true) return false;
    if (end == std::string::npos) return true;
  }
}

const Json* Component(const Json& object, const char* type) {
  for (const Json& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

TEST(TrackRun, WholeTracksEndAsWorkedOutByHand) {
  for (const Expected& run : kRuns) {
    SCOPED_TRACE(run.name);
    test::FlowSim sim;
    test::SeedSave(sim.data(), [&](SaveData& s) {
      s.fake_current_level_index = run.passed_levels;
      s.main_tutorial_given = run.passed_levels > 0;
    });
    sim.Run(Script(run));
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
    ASSERT_FALSE(sim.dump.is_discarded());
    ASSERT_NE(sim.Find("ActuallStartGamePlay"), -1) << "the run started";

    std::map<std::string, const Json*> objects;
    for (const Json& scene : sim.dump["scenes"]) {
      for (const Json& root : scene["objects"]) Walk(root, "", objects);
    }
    const std::string layout = std::string(run.level) + "/layout/";
    std::vector<std::string> gates, pick_ups;
    for (const auto& [path, object] : objects) {
      if ((*object)["active"] == true) continue;
      if (path.rfind(layout, 0) == 0 && path.find("_bot/") == std::string::npos && Has(*object, "GateWidget")) {
        gates.push_back(path.substr(layout.size()));
      }
      // A taken pick-up flies out of its section into her head; its choice
      // record still names the section.
      if (const Json* item = Component(*object, "PartsItemWidget")) {
        std::string section = (*item)["choiceMetaDataWidget"].get<std::string>();
        section = section.substr(0, section.find(':'));
        if (section.rfind(layout, 0) == 0 && section.find("_bot") == std::string::npos) {
          pick_ups.push_back(section.substr(layout.size()) + "/" + (*object)["name"].get<std::string>());
        }
      }
    }
    EXPECT_EQ(gates, run.gates_passed) << "the gates she spent";
    EXPECT_EQ(pick_ups, run.pick_ups_taken);
    int gate_lines = 0;
    for (const test::SimLine& line : sim.lines) gate_lines += line.text == "Gate Collected Player";
    EXPECT_EQ(gate_lines, int(run.gates_passed.size())) << "the log of every gate passed";

    // What she wears: the parts shown on her (shoes hang their pair on her
    // feet from a holder of their own at the top of the scene).
    const std::map<std::string, std::string> kSlotOfWidget = {{"HairWidget", "hair"},
                                                              {"SkirtWidget", "skirt"},
                                                              {"HatWidget", "hat"},
                                                              {"CapeWidget", "cape"},
                                                              {"ShoeWidget", "shoes"}};
    const std::string on_character = std::string(run.level) + "/lumi/character/";
    std::map<std::string, std::string> worn;
    for (const auto& [path, object] : objects) {
      const bool on_her = path.rfind(on_character, 0) == 0;
      const bool holder = path.find('/') == std::string::npos;
      if (!on_her && !holder) continue;
      if (!Shown(objects, path)) continue;
      for (const Json& c : (*object)["components"]) {
        auto slot = kSlotOfWidget.find(c["type"].get<std::string>());
        if (slot != kSlotOfWidget.end() && c.contains("bodyPartID")) worn[slot->second] = c["bodyPartID"];
      }
    }
    // An outfit is the body's first material, as the outfit's part names it.
    const Json* body = objects[std::string(run.level) + "/lumi/character/holder/body"];
    ASSERT_NE(body, nullptr);
    const std::string outfit_material = (*Component(*body, "PrimitiveRenderer"))["materials"][0];
    for (const auto& [slot, part] : run.build) {
      if (slot == "outfit") {
        EXPECT_EQ(outfit_material, kOutfitMaterials.at(part)) << part;
      } else {
        EXPECT_EQ(worn.count(slot) ? worn[slot] : "none", part) << slot;
      }
    }

    const Json* money = objects["level/main_canvas/money_count_display/money_text"];
    ASSERT_NE(money, nullptr);
    EXPECT_EQ((*Component(*money, "Label"))["text"], "<sprite=0>" + std::to_string(run.coins));

    std::vector<std::string> bubbles;
    for (const Json& child : (*objects["level/main_canvas"])["children"]) {
      if (child["name"] != "text_bubble") continue;
      for (const Json& part : child["children"]) {
        if (part["name"] == "text") bubbles.push_back((*Component(part, "Label"))["text"].get<std::string>());
      }
    }
    EXPECT_EQ(bubbles, run.bubbles);

    if (!run.skin.empty()) {
      std::string skin;
      for (const test::SimLine& line : sim.lines) {
        if (line.text.rfind("CharacterStructure SetSkinColor ", 0) == 0) skin = line.text.substr(32);
      }
      EXPECT_EQ(skin, run.skin) << "her last skin colour";
    }
    if (run.legs_multiplier >= 0) {
      const Json* character = objects[std::string(run.level) + "/lumi/character"];
      ASSERT_NE(character, nullptr);
      EXPECT_FLOAT_EQ((*Component(*character, "CharacterStructureWidget"))["legs_multiplier"].get<float>(),
                      float(run.legs_multiplier));
    }
    if (run.key_item_score >= 0) {
      const Json* egg = objects[std::string(run.level) + "/lumi/character/key_items/dragon_egg"];
      ASSERT_NE(egg, nullptr);
      const Json* item = Component(*egg, "RollingEggKeyItemWidget");
      ASSERT_NE(item, nullptr) << "the dragon egg rolls beside her";
      EXPECT_FLOAT_EQ((*item)["total_score"].get<float>(), float(run.key_item_score));
    }
  }
}

}  // namespace
}  // namespace lumi
