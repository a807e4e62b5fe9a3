/*
 * Keeps enabled cameras listed with the world's RenderWorld and does the arithmetic between world
 * space and picture pixels. WorldToScreenPoint goes through the view and projection matrices,
 * while ScreenToWorldPoint works back from the field of view and the object's pose without
 * inverting them. Both directions therefore have to use the same limits and aspect, or a point
 * would not come back to its own pixel. Nothing is cached: each call reads the current fields,
 * pose and picture size.
 */
#include "platform/cameras/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/render/render_world.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Camera)

void Camera::Properties(PropertyTable<Camera>& props) {
  props.Add("field_of_view", &Camera::field_of_view);
  // A member pointer cannot reach a channel inside the colour, so each one gets a getter and
  // setter pair.
  props.Add(
      "background_color.r", [](const Camera& c) { return c.background_color.r; },
      [](Camera& c, float v) { c.background_color.r = v; });
  props.Add(
      "background_color.g", [](const Camera& c) { return c.background_color.g; },
      [](Camera& c, float v) { c.background_color.g = v; });
  props.Add(
      "background_color.b", [](const Camera& c) { return c.background_color.b; },
      [](Camera& c, float v) { c.background_color.b = v; });
}

void Camera::CheckContent(std::vector<std::string>& problems) const {
  if (field_of_view <= 0 || field_of_view >= 180) problems.push_back("\"field_of_view\" is between 0 and 180 degrees");
  if (near_clip <= 0 || far_clip <= near_clip) problems.push_back("0 < \"near_clip\" < \"far_clip\"");
  if (orthographic && !(orthographic_size > 0)) problems.push_back("\"orthographic_size\" is above 0");
}

void Camera::OnEnable() { world().Service<RenderWorld>().Add(*this); }
void Camera::OnDisable() { world().Service<RenderWorld>().Remove(*this); }

Camera* Camera::Main(World& world) { return world.Service<RenderWorld>().main_camera(); }

// A screen size of 0 counts as one pixel, which keeps aspect() from dividing by zero.
int Camera::pixel_width() const {
  return target_texture ? target_texture->width() : std::max(1, world().input().screen_width());
}

int Camera::pixel_height() const {
  return target_texture ? target_texture->height() : std::max(1, world().input().screen_height());
}

float Camera::aspect() const { return float(pixel_width()) / float(pixel_height()); }

namespace {

// A field of view the projection can take: a degenerate one would divide
// by zero or flip the picture.
float UsableFov(float degrees) { return std::clamp(degrees, 0.01f, 179.0f); }

// Near and far planes with room between them.
void UsableClips(float near_clip, float far_clip, float& n, float& f) {
  // Near is settled first because far is measured from it: near 0 and far 0 become 0.0001 and
  // 0.0001001.
  n = std::max(near_clip, 1e-4f);
  f = std::max(far_clip, n * 1.001f);
}

}  // namespace

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Scale is left out of the pose, so a scaled parent cannot stretch the picture.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
  float n, f;
  UsableClips(near_clip, far_clip, n, f);
  if (orthographic) {
    const float h = std::max(orthographic_size, 1e-4f);
    const float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  // Left-handed: the camera looks along +z, which clip space keeps as w.
  return glm::perspectiveLH_NO(glm::radians(UsableFov(field_of_view)), aspect(), n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world_point) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world_point, 1.0f);
  glm::vec4 clip = ProjectionMatrix() * view;
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x + 1.0f) * 0.5f * float(pixel_width()), (ndc.y + 1.0f) * 0.5f * float(pixel_height()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen_point) const {
  glm::vec2 ndc(screen_point.x / float(pixel_width()) * 2.0f - 1.0f,
                screen_point.y / float(pixel_height()) * 2.0f - 1.0f);
  // Half the picture's height at the point's distance.
  const float half = orthographic ? std::max(orthographic_size, 1e-4f)
                                  : std::tan(glm::radians(UsableFov(field_of_view)) * 0.5f) * screen_point.z;
  // With a 90 degree view, 800x600 pixels and z 10, half is 10, so pixel (800, 300) gives local
  // (13.33, 0, 10).
  glm::vec3 local(ndc.x * aspect() * half, ndc.y * half, screen_point.z);
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen_point) const {
  float n, f;
  UsableClips(near_clip, far_clip, n, f);
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen_point, n});
  // Perspective rays fan out from the eye; orthographic ones all run parallel to the view
  // direction.
  ray.direction = orthographic ? transform().Forward() : glm::normalize(ray.origin - transform().Position());
  return ray;
}

}  // namespace lumi
