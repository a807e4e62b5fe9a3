// Props that only turn: a windmill's sails, a carousel, a spinning sign.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace lumi {

// Turns a prop every physics step about its own axes.
//   "my_rigidbody": "sails"          what turns (the object itself when empty)
//   "rotation_vector": [0, 180, 0]   degrees a second at speed 1
//   "rotation_speed": 1
class RotationWidget : public Component {
  LUMI_COMPONENT(RotationWidget)
 public:
  Ref<Transform> my_rigidbody;
  glm::vec3 rotation_vector{0.0f, 180.0f, 0.0f};
  float rotation_speed = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("my_rigidbody", my_rigidbody);
    v("rotation_vector", rotation_vector);
    v("rotation_speed", rotation_speed);
  }
  void PhysicsStep() override;
};

// Spins its object about the vertical, clockwise seen from above for a
// positive speed, from a random start each time it is switched on, so a row
// of them never turns in step.
//   "Speed": 0.5    turns a second
// It sets its world turn: whatever its parent does, it stands upright.
class Spinner : public Component {
  LUMI_COMPONENT(Spinner)
 public:
  float Speed = 1.0f;
  float angle = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("angle", angle, kFieldWriteOnly);
  }
  void OnEnable() override;
  void Tick() override;
  // Turns it on by `dt` seconds.
  void Spin(float dt);
};

}  // namespace lumi
