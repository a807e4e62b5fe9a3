#include "platform/authoring.h"

#include <algorithm>

namespace lumi {

namespace {
std::vector<AuthoringStep>& Steps() {
  static std::vector<AuthoringStep> steps;
  return steps;
}
}  // namespace

bool AuthoringSteps::Register(AuthoringStep step) {
  // By name, so every build runs them in the same order whatever order the
  // static initialisers ran in.
  std::vector<AuthoringStep>& steps = Steps();
  auto at = std::upper_bound(steps.begin(), steps.end(), step.name,
                             [](const std::string& name, const AuthoringStep& s) { return name < s.name; });
  steps.insert(at, std::move(step));
  return true;
}

const std::vector<AuthoringStep>& AuthoringSteps::All() { return Steps(); }

}  // namespace lumi
