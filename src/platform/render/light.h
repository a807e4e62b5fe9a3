// The sun over the track: a directional light shining along its object's
// forward direction, with a colour and an intensity. With the scene's
// ambient colour it is all the lighting the game's look needs.
#pragma once

#include <glm/vec3.hpp>

#include "platform/color.h"
#include "platform/component.h"

namespace lumi {

// Fields: "color": "#FFF4E0", "intensity": 1. Clips may drive "intensity"
// and "color.r", "color.g", "color.b".
class Light : public Component {
  LUMI_COMPONENT(Light)
 public:
  Color color = Color::White();
  float intensity = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("intensity", intensity);
  }
  static void Properties(PropertyTable<Light>& props);

  void OnEnable() override;
  void OnDisable() override;

  // The way the light travels (unit length): its object's forward.
  glm::vec3 direction() const;

 private:
  friend class RenderWorld;
  int render_slot_ = -1;
};

}  // namespace lumi
