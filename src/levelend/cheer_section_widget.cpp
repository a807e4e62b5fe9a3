/*
 * Fills the crowd's spots with randomly dressed fans, makes them react to a win and turns a camera
 * round them. SetUp comes first: it shows the section, which makes it the current instance, and
 * stores a new fan on each spot it can fill. ActivateLevelCompleteRoutine then works on those
 * stored fans and passes over empty spots. RotateCamera starts a routine that turns the camera
 * holder frame by frame. Every random choice comes from the world's "presentation" stream.
 */
#include "levelend/cheer_section_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/primitive_renderer.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CheererCharacter)
LUMI_REGISTER_COMPONENT(CheererWidget)
LUMI_REGISTER_COMPONENT(CheerSectionWidget)

CheerSectionWidget* CheerSectionWidget::instance = nullptr;

// ----------------------------------------------------------------- fan --

int CheererCharacter::Shown(const std::vector<Ref<GameObject>>& variants) {
  // Reports the first variant whose own active flag is set, so the answer does not depend on
  // whether a parent is hidden.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i] && variants[i]->active_self()) return int(i);
  }
  return -1;
}

void CheererCharacter::Dress(int hair, int shirt, int pant, const Color& shirt_color) {
  // Everything is hidden before one variant is shown, so dressing a fan again never leaves two of
  // a kind visible. An index of -1 simply leaves that kind hidden.
  auto show_one = [](const std::vector<Ref<GameObject>>& variants, int index) {
    for (const Ref<GameObject>& v : variants) {
      if (v) v->SetActive(false);
    }
    if (index >= 0 && index < int(variants.size()) && variants[std::size_t(index)]) {
      variants[std::size_t(index)]->SetActive(true);
    }
  };
  show_one(hairs, hair);
  show_one(shirts, shirt);
  show_one(pants, pant);
  // The same range check as in show_one: without a shown shirt there is nothing to paint.
  if (shirt >= 0 && shirt < int(shirts.size()) && shirts[std::size_t(shirt)]) {
    std::vector<PrimitiveRenderer*> shapes;
    shirts[std::size_t(shirt)]->GetComponentsInChildren(shapes, true);
    for (PrimitiveRenderer* shape : shapes) {
      if (auto painted = shape->material(0)) painted->SetColor(shirt_color);
    }
  }
  // The prop starts out hidden and appears only when React chooses a picture.
  if (my_camera) my_camera->SetActive(false);
}

// A picture returns early and ignores cheer_version. For a cheer the version is set before the
// trigger, so the animator already has it when the transition starts.
void CheererCharacter::React(bool take_picture, int cheer_version) {
  if (take_picture) {
    if (my_animator) my_animator->SetTrigger("take_picture");
    if (my_camera) my_camera->SetActive(true);
    return;
  }
  if (my_animator) {
    my_animator->SetInteger("cheer_version", cheer_version);
    my_animator->SetTrigger("cheer");
  }
}

void CheererCharacter::CheckContent(std::vector<std::string>& problems) const {
  for (auto [list, kind] : {std::pair{&hairs, "hairs"}, std::pair{&shirts, "shirts"}, std::pair{&pants, "pants"}}) {
    if (list->empty()) problems.push_back(fmt::format("a fan needs at least one of its {}", kind));
  }
}

// ------------------------------------------------------------- section --

void CheerSectionWidget::Operations(OperationTable<CheerSectionWidget>& ops) {
  ops.Add("SetUp", &CheerSectionWidget::SetUp);
  ops.Add("Show", &CheerSectionWidget::ShowOperation);
  ops.Add("ActivateLevelCompleteRoutine", &CheerSectionWidget::ActivateLevelCompleteRoutine);
  ops.Add("RotateCamera", &CheerSectionWidget::RotateCamera);
}

void CheerSectionWidget::OnCreate() { instance = this; }

// Another section may have become the instance since, so only this section's own claim is
// withdrawn.
void CheerSectionWidget::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CheerSectionWidget::Show(bool show) {
  gameObject().SetActive(show);
  if (show) {
    instance = this;
  } else if (instance == this) {
    instance = nullptr;
  }
}

// Can be called again: each spot's old fan is destroyed before a new one is made. A spot that
// cannot be filled ends with a null character, which the later reaction skips.
void CheerSectionWidget::SetUp() {
  Show(true);
  RandomStream& random = world().random().Get("presentation");
  // Drawn from a copy, so a second set-up has the whole list again.
  std::vector<Color> colors = outfit_colors;
  for (const Ref<CheererWidget>& spot : cheererWidgets) {
    if (!spot) continue;
    if (colors.empty()) {
      // Fewer colours than spots (lumi check says so): repeat them rather
      // than leave a fan undressed.
      Log::Once("cheer.colors", fmt::format("{}: {} outfit colours for {} spots; colours repeat", gameObject().Path(),
                                            outfit_colors.size(), cheererWidgets.size()));
      // Refilling starts a new round: with 3 colours and 5 spots, the first three fans differ and
      // the last two draw from the full list again. If the list itself is empty, the shirt stays
      // white.
      colors = outfit_colors;
    }
    Color color = Color::White();
    if (!colors.empty()) {
      // The upper bound is exclusive, as the result is used directly as an index. Erasing the
      // drawn entry keeps it from being picked again in this round.
      const int pick = random.Range(0, int(colors.size()));
      color = colors[std::size_t(pick)];
      colors.erase(colors.begin() + pick);
    }
    if (spot->character) world().Destroy(&spot->character->gameObject());
    spot->character = nullptr;
    if (cheer_character_template_refs.empty()) {
      Log::Once("cheer.templates", fmt::format("{}: no fan templates; the spots stay empty", gameObject().Path()));
      continue;
    }
    const TemplateRef& kind =
        cheer_character_template_refs[std::size_t(random.Range(0, int(cheer_character_template_refs.size())))];
    // A spot without a holder of its own carries the fan directly.
    Transform* holder = spot->character_holder ? spot->character_holder.get() : &spot->transform();
    GameObject* fan = world().InstantiateTemplate(kind.name, holder);
    CheererCharacter* character = fan ? fan->GetComponent<CheererCharacter>() : nullptr;
    if (!character) {
      Log::Once("cheer.template." + kind.name, fmt::format("{}: \"{}\" makes no fan", gameObject().Path(), kind.name));
      // The template made an object without a CheererCharacter, so the copy is removed instead of
      // being left standing undressed on the spot.
      if (fan) world().Destroy(fan);
      continue;
    }
    // Resets the fan to the holder's origin, upright and at full size, so the holder alone decides
    // where it stands.
    fan->transform().SetLocalPosition(glm::vec3(0.0f));
    fan->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    fan->transform().SetLocalScale(glm::vec3(1.0f));
    const int hair = random.Range(0, int(character->hairs.size()));
    const int shirt = random.Range(0, int(character->shirts.size()));
    const int pant = random.Range(0, int(character->pants.size()));
    character->Dress(hair, shirt, pant, color);
    spot->character = character;
  }
}

void CheerSectionWidget::ActivateLevelCompleteRoutine() {
  RandomStream& random = world().random().Get("presentation");
  for (const Ref<CheererWidget>& spot : cheererWidgets) {
    if (!spot || !spot->character) continue;
    // Drawing index 0 gives true and so a picture; index 1 gives false, and a second draw then
    // picks cheer version 0 or 1.
    const bool picture = CheererCharacter::kReactionTable[std::size_t(
        random.Range(0, int(CheererCharacter::kReactionTable.size())))];
    spot->character->React(picture, picture ? 0 : random.Range(0, 2));
  }
  if (start_camera) start_camera->SetEnabled(true);
}

void CheerSectionWidget::RotateCamera() {
  if (orbit_vcam) orbit_vcam->SetEnabled(true);
  // The camera is enabled on every call, but a second routine would add its own turn each frame
  // and double the speed.
  if (rotating_) return;
  rotating_ = true;
  orbit_ = StartRoutine(OrbitRoutine());
  // If the routine did not start, the flag is dropped so that a later call can try again.
  if (!orbit_.IsRunning()) rotating_ = false;
}

Routine CheerSectionWidget::OrbitRoutine() {
  const Time& time = world().time();
  for (;;) {
    // The speed is in turns per second: at 0.5 and a frame of 0.02 s the holder turns 3.6 degrees,
    // a full circle in 2 s. The angle is kept in calc_rot, so a restarted orbit goes on from where
    // it stopped.
    calc_rot.y += cam_rotation_speed * time.FrameTime() * 360.0f;
    if (camera_holder) camera_holder->SetLocalRotation(EulerDegrees(calc_rot));
    co_await NextFrame();
  }
}

void CheerSectionWidget::CheckContent(std::vector<std::string>& problems) const {
  if (outfit_colors.size() < cheererWidgets.size()) {
    problems.push_back(fmt::format("{} outfit_colors for {} spots: each spot draws a colour of its own",
                                   outfit_colors.size(), cheererWidgets.size()));
  }
  if (cheer_character_template_refs.empty() && !cheererWidgets.empty()) {
    problems.push_back("no cheer_character_template_refs to make the fans from");
  }
}

}  // namespace lumi
