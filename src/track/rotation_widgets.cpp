/*
 * Turns props: a body by its local turn in physics steps, a spinner by an angle it adds up each
 * frame.
 */
#include "track/rotation_widgets.h"

#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RotationWidget)
LUMI_REGISTER_COMPONENT(Spinner)

void RotationWidget::PhysicsStep() {
  Transform& t = my_rigidbody ? *my_rigidbody : transform();
  // Multiplied on the right, the step turns about the object's own axes, not its parent's.
  t.SetLocalRotation(t.local_rotation() * EulerDegrees(rotation_vector * rotation_speed * Time::FixedStep()));
}

void Spinner::OnEnable() {
  angle = world().random().Get("props").Range(0.0f, 360.0f);
  Spin(0.0f);
}

void Spinner::Tick() { Spin(world().time().FrameTime()); }

void Spinner::Spin(float dt) {
  // From 350, Speed 0.5 and a 0.1 second frame add 18: 368, wrapped to 8.
  angle += Speed * 360.0f * dt;
  // Kept within one turn, so a long level never loses the float's precision.
  if (angle >= 360.0f || angle < 0.0f) angle -= 360.0f * std::floor(angle / 360.0f);
  transform().SetRotation(EulerDegrees({0.0f, -angle, 0.0f}));
}

}  // namespace lumi
