/*
 * Shows a flower's petals, or the feathers of two wings, one at a time as whole points are scored,
 * and backs the camera away as the score fills. The ring aid makes copies from a template, and the
 * gather operations collect petals from those copies or from the wing roots into one ordered list.
 * SetUp takes the top score from that list's length, so the list has to be filled before it runs.
 * Increment and the display routine both go through RefreshPetals, which works from the true
 * score.
 */
#include "keyitems/sunflower_key_item_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PetalWidget)
LUMI_REGISTER_COMPONENT(CircularPositioningWidget)
LUMI_REGISTER_COMPONENT(SunFlowerKeyItemWidget)

namespace {
constexpr float kPullBackLimit = 0.5f;
}  // namespace

// ------------------------------------------------------- the ring aid --

void CircularPositioningWidget::Operations(OperationTable<CircularPositioningWidget>& ops) {
  ops.Add("SetUp", &CircularPositioningWidget::SetUp);
  ops.Add("LayOut", &CircularPositioningWidget::LayOut);
}

void CircularPositioningWidget::CheckContent(std::vector<std::string>& problems) const {
  // Zero is accepted and gives an empty ring; the divisions by the count elsewhere use at least 1.
  if (create_count < 0) problems.push_back("\"create_count\" is how many copies go round the ring: 0 or more");
}

glm::vec3 CircularPositioningWidget::PlaceOf(int i) const {
  // With 12 copies and radius 1, copy 3 stands at a quarter turn: x about 0, z = 1, and y =
  // −0.0003 at the default separation.
  const float a = glm::two_pi<float>() * float(i) / float(std::max(create_count, 1));
  return {std::cos(a) * radius, petal_y_seperation_amount * float(i), std::sin(a) * radius};
}

void CircularPositioningWidget::SetUp() {
  // This check comes before the old copies are destroyed, so an empty template reference leaves an
  // existing ring untouched.
  if (thing_to_instantiate.empty()) {
    Log::Write("thing_to_instantiate == null");
    return;
  }
  for (const Ref<Transform>& old : instantiated) {
    if (Transform* t = old.get()) world().Destroy(&t->gameObject());
  }
  instantiated.clear();
  for (int i = 0; i < create_count; ++i) {
    GameObject* copy = world().InstantiateTemplate(thing_to_instantiate.name, &transform());
    // By now the earlier ring has been destroyed and the list cleared, so a template that can't be
    // found leaves no usable ring behind.
    if (!copy) {
      Log::Write(fmt::format("{}: no template \"{}\" to copy", gameObject().Path(), thing_to_instantiate.name));
      return;
    }
    instantiated.push_back(&copy->transform());
  }
  LayOut();
}

void CircularPositioningWidget::LayOut() {
  // Spacing follows `create_count`, not the number of copies present. Raising it from 12 to 24 and
  // calling LayOut alone puts the 12 existing copies round half the ring; SetUp has to run to make
  // the rest.
  const float count = float(std::max(create_count, 1));
  for (std::size_t i = 0; i < instantiated.size(); ++i) {
    Transform* t = instantiated[i].get();
    if (!t) continue;
    t->SetLocalPose(PlaceOf(int(i)), EulerDegrees(glm::vec3(0.0f, -360.0f * float(i) / count, 0.0f)),
                    glm::vec3(scale));
  }
}

// ---------------------------------------------------------- the flower --

void SunFlowerKeyItemWidget::Operations(OperationTable<SunFlowerKeyItemWidget>& ops) {
  // The shared table holds pointers to the base methods, but Increment is virtual, so content
  // calling it on a flower reaches the override here.
  AddKeyItemOperations(ops);
  ops.Add("TestPositiveIncrement", &SunFlowerKeyItemWidget::TestPositiveIncrement);
  ops.Add("GatherPetals", &SunFlowerKeyItemWidget::GatherPetals);
  ops.Add("GatherPetalsFeathers", &SunFlowerKeyItemWidget::GatherPetalsFeathers);
}

void SunFlowerKeyItemWidget::SetUp() {
  if (petals.empty()) {
    // A top score of nothing would make every share a division by zero.
    Log::Once(fmt::format("sunflower-no-petals:{}", gameObject().Path()),
              fmt::format("{}: a flower without petals keeps its authored top score {}", gameObject().Path(),
                          max_score));
  } else {
    // Empty entries count too: a list of 12 with one missing petal still needs 12 points to fill.
    max_score = float(petals.size());
  }
  PetalWidget* first = petals.empty() ? nullptr : petals.front().get();
  // The shared material comes from the first entry alone. If that petal or its renderer is
  // missing, this step supplies no material, even when later petals have one.
  if (Renderer* r = first ? first->main_renderer.get() : nullptr) material_instance = r->OwnMaterial(0);
  if (material_instance) {
    for (const Ref<PetalWidget>& petal : petals) {
      if (Renderer* r = petal ? petal->main_renderer.get() : nullptr) r->SetMaterials({material_instance});
    }
    SetOverlay(material_instance->GetColor("_OverlayColor"), 0.0f);
  }
  total_score = 0.0f;
  // Adding nothing still runs the whole path, which hides every petal at score 0 without a puff.
  // It comes last because Increment clamps to `max_score` and may flash the material, so both must
  // be ready.
  Increment(0.0f);
}

void SunFlowerKeyItemWidget::Increment(float amount) {
  KeyItemWidget::Increment(amount);
  total_score = std::clamp(total_score, 0.0f, max_score);
  // Petals change at once here, without waiting for the display routine's next step.
  RefreshPetals();
  if (amount > 0.0f) {
    if (ParticleEmitter* puff = good_particle_system.get(); puff && puff->gameObject().active_in_hierarchy()) {
      puff->Play();
    }
  }
}

// Replaces the base's gradual catch-up: the displayed score jumps straight to the true one. The
// routine then waits one frame before clearing its own handle, so that has to stay its last act.
Routine SunFlowerKeyItemWidget::UpdateVisualRoutine() {
  RefreshPetals();
  displayed_score = total_score;
  co_await NextFrame();
  DisplayRoutineEnded();
}

void SunFlowerKeyItemWidget::RefreshPetals() {
  // Only whole points count: a score of 3.7 shows petals 0, 1 and 2, and petal 3 waits until the
  // score reaches 4.
  const int shown = int(std::trunc(total_score));
  for (std::size_t i = 0; i < petals.size(); ++i) {
    if (PetalWidget* petal = petals[i].get()) petal->gameObject().SetActive(int(i) < shown);
  }
  // The clamp matters for an empty list, where the authored top score still lets the score rise
  // but no petal can show.
  petals_shown_ = std::clamp(shown, 0, int(petals.size()));
}

void SunFlowerKeyItemWidget::LateTick() {
  pull_back_.Step(my_characterStructureWidget(), GetCurrentProgress(), kPullBackLimit, world().time().FrameTime());
}

void SunFlowerKeyItemWidget::GatherPetals() {
  // The list is rebuilt from nothing, and its order is the order in which petals appear: ring by
  // ring, then copy by copy. `max_score` is not touched here; SetUp sets it.
  petals.clear();
  for (const Ref<CircularPositioningWidget>& aid : circularPositioningWidgets) {
    if (!aid) continue;
    for (const Ref<Transform>& copy : aid->instantiated) {
      if (PetalWidget* petal = copy ? copy->gameObject().GetComponent<PetalWidget>() : nullptr) {
        petals.push_back(petal);
      }
    }
  }
}

void SunFlowerKeyItemWidget::GatherPetalsFeathers() {
  // Clearing happens before the roots are checked, so a missing wing root leaves the flower with
  // no petals.
  petals.clear();
  Transform* right = right_wing_root.get();
  Transform* left = left_wing_root.get();
  if (!right || !left) {
    Log::Write(fmt::format("{}: feathers need both wing roots", gameObject().Path()));
    return;
  }
  const std::vector<GameObject*>& r = right->gameObject().children();
  const std::vector<GameObject*>& l = left->gameObject().children();
  // Pairing stops at the shorter wing: 6 feathers on the right and 4 on the left give 4 pairs,
  // with 2 left out.
  const std::size_t pairs = std::min(r.size(), l.size());
  if (r.size() != l.size()) {
    Log::Write(fmt::format("{}: the right wing has {} feathers and the left {}; the {} without a partner are left "
                           "out",
                           gameObject().Path(), r.size(), l.size(), std::max(r.size(), l.size()) - pairs));
  }
  auto add = [this](GameObject* feather) {
    if (PetalWidget* petal = feather->GetComponent<PetalWidget>()) petals.push_back(petal);
  };
  // Alternating sides keeps the wings filling evenly: a score of 3 shows right 0, left 0 and right
  // 1. A child without a PetalWidget is skipped, which shifts the later entries forward.
  for (std::size_t i = 0; i < pairs; ++i) {
    add(r[i]);
    add(l[i]);
  }
}

}  // namespace lumi
