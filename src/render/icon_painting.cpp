/*
 * Builds shapes as functions that return a distance: negative inside, zero on the outline,
 * positive outside. Each captures its parameters by value, so it can outlive the call that made
 * it. Shapes combine by arithmetic on those distances, and the painter turns the result into edge
 * coverage.
 */
#include "render/icon_painting.h"

#include <glm/geometric.hpp>
#include <numbers>

namespace lumi::render::icon_painting {

// ---- shapes.
Shape Circle(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) - r; };
}
Shape Ellipse(vec2 c, vec2 radii) {
  // Scaled by the shorter radius, the distance is exact at the outline but an estimate away from
  // it.
  return [=](vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * std::min(radii.x, radii.y); };
}
Shape RoundBox(vec2 c, vec2 half, float r) {
  return [=](vec2 p) {
    // `half` includes the rounding: with half.x 0.5 and r 0.1, the side still lies at 0.5.
    vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}
Shape Segment(vec2 a, vec2 b, float r) {
  return [=](vec2 p) {
    vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends, which rounds the caps; `a` and `b` must
    // differ.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
  };
}
// Any simple polygon, by the winding of its edges.
Shape Polygon(std::vector<vec2> v) {
  return [v = std::move(v)](vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      vec2 e = v[j] - v[i], w = p - v[i];
      vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // The sign flips for each edge crossed level with p on one side; an odd count means inside.
      // The half-open height test counts a shared corner once.
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Shape Star(vec2 c, float outer, float inner, int points) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Five points step by 36 degrees from straight along +y, outer and inner corners alternating.
    float a = std::numbers::pi_v<float> * (0.5f + float(i) / float(points));
    float r = i % 2 ? inner : outer;
    v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(v));
}
Shape Heart(vec2 c, float size) {
  return [=](vec2 q) {
    // The classic heart with its point at the origin and its lobes near 1.
    vec2 p = (q - c) / size + vec2(0.0f, 0.5f);
    // The heart is symmetric, so one half serves both.
    p.x = std::abs(p.x);
    auto dot2 = [](vec2 v) { return glm::dot(v, v); };
    float d;
    if (p.y + p.x > 1.0f) {
      d = std::sqrt(dot2(p - vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    } else {
      d = std::sqrt(std::min(dot2(p - vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f) * vec2(1.0f)))) *
          (p.x - p.y > 0.0f ? 1.0f : -1.0f);
    }
    return d * size;
  };
}
Shape Union(Shape a, Shape b) {
  return [=](vec2 p) { return std::min(a(p), b(p)); };
}
// `s` grown by `amount` all round: an outline drawn under the shape.
Shape Grow(Shape s, float amount) {
  // A circle of radius 0.5 grown by 0.08 matches one of 0.58.
  return [=](vec2 p) { return s(p) - amount; };
}

}  // namespace lumi::render::icon_painting
