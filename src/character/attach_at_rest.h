// Putting a part, a visual or the body on a bone or an attachment point: it
// takes the point's place and turn, at its own size.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/transform.h"

namespace lumi {

inline void AttachAtRest(Transform& part, Transform* parent) {
  part.SetParent(parent, false);
  part.SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}

}  // namespace lumi
