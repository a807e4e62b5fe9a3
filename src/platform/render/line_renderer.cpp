/*
 * Holds a polyline's points and widths, and registers the line with RenderWorld while it is
 * enabled. WorldBounds builds on WorldPoint, so both follow the same choice between world and
 * local coordinates.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render/render_world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Properties(PropertyTable<LineRenderer>& props) {
  props.Add("start_width", &LineRenderer::start_width);
  props.Add("end_width", &LineRenderer::end_width);
  props.Add(
      "start_color.a", [](const LineRenderer& l) { return l.start_color.a; },
      [](LineRenderer& l, float v) { l.start_color.a = v; });
  props.Add(
      "end_color.a", [](const LineRenderer& l) { return l.end_color.a; },
      [](LineRenderer& l, float v) { l.end_color.a = v; });
}

void LineRenderer::OnEnable() { world().Service<RenderWorld>().Add(*this); }
void LineRenderer::OnDisable() { world().Service<RenderWorld>().Remove(*this); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  // Writes outside the current points are ignored; the list never grows here, so it must be sized
  // beforehand.
  if (index < 0 || index >= int(points.size())) return;
  points[std::size_t(index)] = position;
}

glm::vec3 LineRenderer::WorldPoint(int index) const {
  if (index < 0 || index >= int(points.size())) return glm::vec3(0.0f);
  const glm::vec3& p = points[std::size_t(index)];
  // Local points are transformed on each call, so the result follows the object as it moves.
  return world_space ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::WorldBounds() const {
  Bounds b;
  for (int i = 0; i < int(points.size()); ++i) b.Encapsulate(WorldPoint(i));
  // Half the wider end covers the line's thickness: widths 0.2 and 0.6 give 0.3. The transform's
  // scale does not affect this margin.
  b.Expand(std::max(start_width, end_width) * 0.5f);
  return b;
}

}  // namespace lumi
