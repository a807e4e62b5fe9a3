// A Lumi of the shipped content in a world of her own, for the character
// tests: dressed from a shipped build, stepped by frames or by a span of
// game time, with her bones at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character/character_structure_widget.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "support/test_support.h"

namespace lumi::test {

struct LumiFixture {
  explicit LumiFixture(const std::string& template_name = "lumi") {
    catalogue = w->content().GetAsset<BodyPartsDatabase_SO>("body_parts_database");
    GameObject* character = w->InstantiateTemplate(template_name);
    if (character) lumi = character->GetComponent<CharacterStructureWidget>();
  }

  std::shared_ptr<CharacterStructureBuildData_SO> Build(const std::string& name) {
    return w->content().GetAsset<CharacterStructureBuildData_SO>("builds/" + name);
  }
  // Set-up from a shipped build, then one frame so the bones are placed.
  void Dress(const std::string& build_name) {
    lumi->SetUp(Build(build_name), catalogue);
    Frames(1);
  }
  void Frames(int n) { w.Frames(n); }
  // One frame lasting `seconds` of game time.
  void Step(double seconds) { w->StepFrame(Time::SecondsToTicks(seconds)); }

  BodyStructureWidget& body() const { return *lumi->body; }
  Transform& Bone(const std::string& name) const {
    GameObject* bone = detail_FindByName(lumi->gameObject(), name);
    EXPECT_NE(bone, nullptr) << "no bone " << name;
    return bone->transform();
  }
  const CharacterStructureBuildData_SO& working() const { return lumi->working_character_structure_build_data(); }

  void Gate(GateType type, GateProcess process, float amount) {
    GateChangeData gate;
    gate.gateType = type;
    gate.gateProcess = process;
    gate.amount = amount;
    lumi->GateCollected(gate);
  }

  TestWorld w;
  std::shared_ptr<BodyPartsDatabase_SO> catalogue;
  CharacterStructureWidget* lumi = nullptr;

 private:
  static GameObject* detail_FindByName(GameObject& under, const std::string& name) {
    for (GameObject* child : under.children()) {
      if (child->name() == name) return child;
      if (GameObject* found = detail_FindByName(*child, name)) return found;
    }
    return nullptr;
  }
};

}  // namespace lumi::test
