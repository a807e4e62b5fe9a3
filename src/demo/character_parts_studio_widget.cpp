/*
 * Shows one row of characters at a time and swaps it for the next after `frames_per_shelf` ticks.
 * OnFirstFrame opens shelf 0 and Tick counts frames and moves on, both through Show, which
 * destroys the old row, builds the new one from the template and moves the camera. `models_` holds
 * the current row and is cleared as soon as its objects are destroyed.
 */
#include "demo/character_parts_studio_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi::demo {

LUMI_REGISTER_COMPONENT(CharacterPartsStudioWidget)

void CharacterPartsStudioWidget::CheckContent(std::vector<std::string>& problems) const {
  if (frames_per_shelf < 1) problems.push_back("\"frames_per_shelf\" must be at least 1");
  for (const PartsShelfData& shelf : shelves) {
    if (shelf.parts.empty() && shelf.mounts.empty()) {
      problems.push_back(fmt::format("shelf \"{}\" shows nothing: give it parts or mounts", shelf.name));
    }
  }
}

void CharacterPartsStudioWidget::OnFirstFrame() {
  if (!shelves.empty()) Show(0);
}

void CharacterPartsStudioWidget::Tick() {
  // The empty test guards the modulo below against a zero divisor. Show resets the count, so with
  // 30 the thirtieth Tick after it changes the shelf.
  if (shelves.empty() || ++frames_shown_ < frames_per_shelf) return;
  Show((shown_ + 1) % int(shelves.size()));
}

void CharacterPartsStudioWidget::Show(int index) {
  for (CharacterStructureWidget* model : models_) world().Destroy(&model->gameObject());
  models_.clear();
  shown_ = index;
  frames_shown_ = 0;
  const PartsShelfData& shelf = shelves[std::size_t(index)];
  Log::Info("Shelf {}", shelf.name);
  // A shelf that lists both shows its mounts and ignores its parts.
  const std::size_t count = shelf.mounts.empty() ? shelf.parts.size() : shelf.mounts.size();
  for (std::size_t i = 0; i < count; ++i) {
    GameObject* copy = world().InstantiateTemplate(lumi.name, &transform());
    auto* model = copy ? copy->GetComponent<CharacterStructureWidget>() : nullptr;
    if (!model) continue;
    // Centres the row: three copies at spacing 0.9 stand at -0.9, 0 and 0.9.
    float x = (float(i) - 0.5f * float(count - 1)) * shelf.spacing;
    copy->transform().SetLocalPosition({x, 0.0f, 0.0f});
    copy->transform().SetLocalEulerAngles({0.0f, shelf.turn, 0.0f});
    model->SetUp(build.shared(), catalogue.shared());
    if (shelf.mounts.empty()) {
      model->BodyPartSelect(shelf.bodyPartType, shelf.parts[i]);
    } else {
      model->SetMount(shelf.mounts[i]);
    }
    models_.push_back(model);
  }
  if (Transform* eye = camera.get()) {
    eye->SetPosition(transform().TransformPoint(shelf.camera_position));
    eye->LookAt(transform().TransformPoint(shelf.camera_target));
  }
}

}  // namespace lumi::demo
