// The eye the player sees the run through, and the photo camera of the
// judge podium: a perspective view from its object's pose, drawn to the
// screen or into a render texture, with the projections the game uses to
// put interface pieces over world objects and to turn touches into rays.
//
// Coordinates: +x right, +y up, +z forward (the camera looks along its
// object's +z). Screen points are pixels with the origin at the bottom-left.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/layers.h"
#include "platform/render/texture.h"

namespace lumi {

// What the camera starts from before it draws: the scene's sky, a plain
// colour, the picture of the cameras before it with the depth cleared (an
// overlay), or nothing at all.
LUMI_ENUM(CameraClear, sky = 0, color = 1, depth = 2, nothing = 3)

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Fields:
//   "field_of_view": 60   vertical, degrees
//   "orthographic": false, "orthographic_size": 5   a parallel view, half
//                         the picture's height in world units (a display
//                         stand's camera: no perspective)
//   "draw_with_screen": false   with a target texture: drawn into it only
//                         when the screen is drawn, for a picture the
//                         interface shows (none is made headless unless a
//                         snapshot is taken)
//   "freeze_picture": false     with `draw_with_screen`: once its picture has
//                         been drawn it is kept as it is (a display that
//                         stopped turning costs nothing more)
//   "near_clip": 0.3, "far_clip": 1000
//   "clear": "sky" | "color" | "depth" | "nothing", "background_color": "#304878"
//   "depth": 0            cameras draw in increasing depth
//   "culling_mask": ["Default", "Player"]   layers it shows (all by default)
// Tag the object "MainCamera" to make it the main camera.
class Camera : public Component {
  LUMI_COMPONENT(Camera)
 public:
  float field_of_view = 60.0f;
  bool orthographic = false;
  float orthographic_size = 5.0f;
  bool draw_with_screen = false;
  bool freeze_picture = false;
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  CameraClear clear = CameraClear::sky;
  Color background_color{0.19f, 0.3f, 0.47f, 1.0f};
  float depth = 0.0f;
  LayerMask culling_mask = LayerMask::Everything();
  // Where it draws; the screen when empty. Set at run time.
  // Drawn every frame by the render service, unless `draw_with_screen`.
  std::shared_ptr<RenderTexture> target_texture;

  template <class V>
  void Fields(V& v) {
    v("field_of_view", field_of_view);
    v("orthographic", orthographic);
    v("orthographic_size", orthographic_size);
    v("draw_with_screen", draw_with_screen);
    v("freeze_picture", freeze_picture);
    v("near_clip", near_clip);
    v("far_clip", far_clip);
    v("clear", clear);
    v("background_color", background_color);
    v("depth", depth);
    v("culling_mask", culling_mask);
  }
  static void Properties(PropertyTable<Camera>& props);

  void OnEnable() override;
  void OnDisable() override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // A camera the render service draws into its target every frame.
  bool DrawnEveryFrame() const { return target_texture && !draw_with_screen; }

  // The main camera of `world` (see RenderWorld::main_camera); null if none.
  static Camera* Main(World& world);

  // The picture's size in pixels: the target texture's, else the screen's.
  int pixel_width() const;
  int pixel_height() const;
  float aspect() const;

  // World to camera space (x right, y up, z forward; scale ignored).
  glm::mat4 ViewMatrix() const;
  // Camera space to clip space, depth −1 at the near plane to 1 at the far.
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // A world point on the picture: x and y in pixels (origin bottom-left),
  // z its distance in front of the camera along the view direction
  // (negative: behind the camera, and x, y then mean nothing).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world_point) const;
  // The world point at pixel (x, y) and `z` units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen_point) const;
  // The ray from the near plane through pixel (x, y).
  Ray ScreenPointToRay(const glm::vec2& screen_point) const;

 private:
  friend class RenderWorld;
  int render_slot_ = -1;
};

}  // namespace lumi
