// Lines through points: the aim line of the makeup tool, trails, the ropes
// of a section. A ribbon facing the camera, its width and colour blended
// from the first point to the last.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/render/renderer.h"

namespace lumi {

// Fields besides the renderer's own (its slot 0 material draws the ribbon;
// without one it is drawn unlit in its colours):
//   "points": [[0, 0, 0], [0, 1, 2]]
//   "world_space": true   points are world positions; false: in this
//                         object's space, so they move with it
//   "loop": false         joins the last point back to the first
//   "start_width": 0.1, "end_width": 0.1     world units
//   "start_color": "#FFFFFF", "end_color": "#FFFFFF"
// Clips may drive "start_width", "end_width", "start_color.a", "end_color.a".
class LineRenderer : public Renderer {
  LUMI_COMPONENT(LineRenderer)
 public:
  std::vector<glm::vec3> points;
  bool world_space = true;
  bool loop = false;
  float start_width = 0.1f;
  float end_width = 0.1f;
  Color start_color = Color::White();
  Color end_color = Color::White();

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("points", points);
    v("world_space", world_space);
    v("loop", loop);
    v("start_width", start_width);
    v("end_width", end_width);
    v("start_color", start_color);
    v("end_color", end_color);
  }
  static void Properties(PropertyTable<LineRenderer>& props);

  void OnEnable() override;
  void OnDisable() override;

  int position_count() const { return int(points.size()); }
  void SetPositions(std::vector<glm::vec3> positions) { points = std::move(positions); }
  // Sets point `index`; out of range, nothing.
  void SetPosition(int index, const glm::vec3& position);
  // Point `index` in world space.
  glm::vec3 WorldPoint(int index) const;
  Bounds WorldBounds() const override;

 private:
  friend class RenderWorld;
  int render_slot_ = -1;
};

}  // namespace lumi
