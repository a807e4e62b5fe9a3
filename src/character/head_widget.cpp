/*
 * Keeps two material sets for the head's face, the normal one and a flash one, and swaps the
 * renderer between them. SetUp captures the first and clones the second; the methods that need
 * them call it on demand, so callers need not. Skin colour and makeup mask are written to the
 * normal side, while FlashIndication tints the flash side and starts a routine that swaps it in
 * and back out. Switching the head off restores the normal set if a flash is showing.
 */
#include "character/head_widget.h"

#include <fmt/format.h>

#include "platform/data_asset.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(HeadWidget)

namespace {
constexpr float kFlashSeconds = 0.1f;
}  // namespace

void HeadWidget::CheckContent(std::vector<std::string>& problems) const {
  if (!hair_holder) problems.push_back("a head needs a \"hair_holder\": hair, hats, helmets and glasses sit there");
  if (!head_scaler || !internal_neck_bone) {
    problems.push_back("a head needs a \"head_scaler\" and an \"internal_neck_bone\": the neck places them");
  }
  if (face_renderer && face_renderer->material_count() < 3) {
    problems.push_back(fmt::format(
        "the face renderer has {} materials; it needs three: features, skin, and the face that takes the makeup mask",
        face_renderer->material_count()));
  }
  // The flash set replaces the renderer's whole list, so the counts have to match. An empty list
  // passes: the head then has no flash to show.
  if (face_renderer && !substitutions.empty() && int(substitutions.size()) != face_renderer->material_count()) {
    problems.push_back(fmt::format("\"substitutions\" has {} materials for a face renderer of {}", substitutions.size(),
                                   face_renderer->material_count()));
  }
}

void HeadWidget::OnDisable() {
  // A flash cut short by switching the head off must not stay on it.
  if (showing_indication_) ShowIndicationMaterials(false);
}

void HeadWidget::SetUp() {
  if (set_up_) return;
  // Set before the work and not cleared here, so a face renderer missing now is not picked up by a
  // later call.
  set_up_ = true;
  if (Renderer* face = face_renderer.get()) normal_set_ = face->materials();
  if (face_material_instance) {
    face_material_ = face_material_instance.shared();
  } else if (normal_set_.size() >= 3) {
    face_material_ = normal_set_[2];
  } else {
    Log::Once(fmt::format("head-face:{}", InstanceId()),
              fmt::format("{}: the face renderer has no third material; the face takes no skin colour or mask",
                          gameObject().Path()));
  }
  // The flash set is this head's own, so a flash on the Lumi never tints
  // the rival's face.
  // One copy per material: slots naming the same flash material (and the
  // impact material itself) take the flash colour together.
  std::vector<std::pair<const Material*, std::shared_ptr<Material>>> copies;
  // Originals are matched by address. With substitutions A, B, A and impact material B, two clones
  // are made: the flash set is A', B', A' and the impact material is B' as well.
  auto copy_of = [&](const Asset<Material>& m) -> std::shared_ptr<Material> {
    if (!m) return nullptr;
    for (const auto& [original, copy] : copies) {
      if (original == m.get()) return copy;
    }
    copies.emplace_back(m.get(), CloneAsset(*m));
    return copies.back().second;
  };
  flash_set_.clear();
  for (const auto& m : substitutions) flash_set_.push_back(copy_of(m));
  impact_ = copy_of(impact_material);
}

void HeadWidget::SetSkinColor(const Color& color) {
  // A head without a face material comes through here on each call, but SetUp returns at once
  // after its first run.
  if (!face_material_) SetUp();
  skin_color_ = color;
  if (face_material_) face_material_->SetColor(color);
  // Slot 1 is the skin around the face; both are painted so that they match. During a flash this
  // still writes to the normal set, not the one on show.
  if (normal_set_.size() >= 2 && normal_set_[1]) normal_set_[1]->SetColor(color);
}

void HeadWidget::ShowIndicationMaterials(bool show) {
  Renderer* face = face_renderer.get();
  if (!face) return;
  // Must come before the swap: SetUp records whatever the renderer holds as the normal set, and
  // flash materials captured there would become permanent.
  if (!set_up_) SetUp();
  if (show && flash_set_.empty()) return;
  // Set after the early returns, so it is true only when the flash set was really put on, which is
  // what OnDisable relies on.
  showing_indication_ = show;
  face->SetMaterials(show ? flash_set_ : normal_set_);
}

void HeadWidget::FlashIndication(const Color& color) {
  // A head switched off (a build without one) does not flash.
  if (!gameObject().active_in_hierarchy()) return;
  if (!set_up_) SetUp();
  if (flash_set_.size() >= 2 && flash_set_[1]) flash_set_[1]->SetColor(color);
  if (impact_) impact_->SetColor(color);
  // The earlier routine would otherwise end the new flash early: with flashes at 0 s and 0.06 s,
  // it would restore the face at 0.10 s instead of 0.16 s.
  StopRoutine(flash_routine_);
  flash_routine_ = StartRoutine(FlashRoutine());
}

Routine HeadWidget::FlashRoutine() {
  ShowIndicationMaterials(true);
  co_await WaitSeconds(kFlashSeconds);
  ShowIndicationMaterials(false);
}

void HeadWidget::Cry(bool cry) {
  for (const auto& tears : tears_particleSystems) {
    if (!tears) continue;
    if (cry) {
      tears->Play();
    } else {
      tears->Stop();
    }
  }
}

void HeadWidget::SetFaceMask(std::shared_ptr<Texture> mask) {
  if (!face_material_) SetUp();
  // Without a face material the mask is dropped, whereas SetSkinColor at least remembers its
  // colour.
  if (face_material_) face_material_->SetTexture("_PaintableMask", std::move(mask));
}

}  // namespace lumi
