// Steps the game runs while levels are authored, never in play: results
// worked out from the content (a level's parts lists, gate-pair settings,
// the bot's choices) that `lumi bake` writes back into the content files
// and `lumi check` holds against what is stored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/fields.h"

namespace lumi {

class World;

// A result for one JSON object of a content file: the members of `fields`
// (a JSON object, as text) are to stand in the object at `pointer`.
//   {file: ".../scenes/Quillora/_Scenes/LEVEL_INSTANCES/meadow_run.json",
//    pointer: "/objects/0/components/0",
//    fields: "{\"LEVEL_REQUIRED_BODY_PARTS_Collections\": [...]}",
//    what: "the body parts meadow_run can need"}
struct BakedValue {
  std::string file;
  std::string pointer;
  std::string fields;
  std::string what;
};

struct AuthoringOutput {
  std::vector<BakedValue> values;
  // Faults of the content a step found (each also fails `lumi check`).
  std::vector<FieldError> problems;
};

struct AuthoringStep {
  std::string name;
  std::function<void(World&, AuthoringOutput&)> run;
};

// Game code registers its steps from static initialisers, like components.
class AuthoringSteps {
 public:
  static bool Register(AuthoringStep step);
  // By name.
  static const std::vector<AuthoringStep>& All();
};

}  // namespace lumi

#define LUMI_REGISTER_AUTHORING_STEP(id, name, fn) \
  [[maybe_unused]] static const bool lumi_authoring_step_##id = ::lumi::AuthoringSteps::Register({name, fn});
