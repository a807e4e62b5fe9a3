// A ball or a roll that turns as it travels, like the money roll and the
// snowball the Lumi runs on: each frame after the run has moved it, it
// turns about its own x axis by the ground it covered along its forward
// direction, over its radius. Standing still, it stands still.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace lumi {

//   "radius": 0.4    its radius at world scale 1 (a bigger ball turns slower)
class RollingWidget : public Component {
  LUMI_COMPONENT(RollingWidget)
 public:
  float radius = 0.4f;

  template <class V>
  void Fields(V& v) {
    v("radius", radius);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnEnable() override;
  void LateTick() override;

  // The turn, in radians, for `distance` covered by a ball of world radius
  // `world_radius`: forward turns its top forward.
  static float TurnFor(float distance, float world_radius);

 private:
  glm::vec3 last_position_{0.0f};
  bool placed_ = false;
};

}  // namespace lumi
