// A character made from a template to stand on a stage (the editor's
// turntable, the store's preview): placed at its holder, never the playable
// Lumi, and with its colliders off so nothing on the track takes her for the
// runner.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lumi {

// The figure's character, or nullptr (after logging `fault` and removing
// whatever the template made) when the template is not a character.
inline CharacterStructureWidget* MakeStageFigure(World& world, std::string_view template_name, Transform* holder,
                                                 std::string_view fault) {
  GameObject* model = world.InstantiateTemplate(template_name, holder);
  CharacterStructureWidget* character = model ? model->GetComponent<CharacterStructureWidget>() : nullptr;
  if (!character) {
    Log::Write(std::string(fault));
    if (model) world.Destroy(model);
    return nullptr;
  }
  model->transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  character->IS_ACTIVE_PLAYABLE_CHARACTER = false;
  std::vector<Collider*> colliders;
  model->GetComponentsInChildren<Collider>(colliders, true);
  for (Collider* c : colliders) c->SetEnabled(false);
  return character;
}

}  // namespace lumi
