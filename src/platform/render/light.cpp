/*
 * Lists the light with the world's RenderWorld while it is enabled, and exposes its intensity and
 * colour channels as named properties that read and write the live fields.
 */
#include "platform/render/light.h"

#include "platform/game_object.h"
#include "platform/render/render_world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Light)

void Light::Properties(PropertyTable<Light>& props) {
  props.Add("intensity", &Light::intensity);
  // Accessor lambdas are used because a pointer to member cannot name a channel nested inside
  // color.
  props.Add(
      "color.r", [](const Light& l) { return l.color.r; }, [](Light& l, float v) { l.color.r = v; });
  props.Add(
      "color.g", [](const Light& l) { return l.color.g; }, [](Light& l, float v) { l.color.g = v; });
  props.Add(
      "color.b", [](const Light& l) { return l.color.b; }, [](Light& l, float v) { l.color.b = v; });
}

void Light::OnEnable() { world().Service<RenderWorld>().Add(*this); }
void Light::OnDisable() { world().Service<RenderWorld>().Remove(*this); }

glm::vec3 Light::direction() const { return transform().Forward(); }

}  // namespace lumi
