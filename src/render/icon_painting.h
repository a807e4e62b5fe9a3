// What the interface's icons are painted with: shapes as signed distances in
// icon units (-1..1 across a cell) and a painter that covers one 64 x 64
// cell of the atlas with them, edges smoothed by their coverage.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/color.h"
#include "render/ui_icons.h"

namespace lumi::render::icon_painting {

using glm::vec2;
using Shape = std::function<float(vec2)>;  // signed distance in icon units (−1..1 across)

// The shapes.
Shape Circle(vec2 c, float r);
Shape Ellipse(vec2 c, vec2 radii);
Shape RoundBox(vec2 c, vec2 half, float r);
Shape Segment(vec2 a, vec2 b, float r);
// Any simple polygon, by the winding of its edges.
Shape Polygon(std::vector<vec2> v);
Shape Star(vec2 c, float outer, float inner, int points);
Shape Heart(vec2 c, float size);
Shape Union(Shape a, Shape b);
// `s` grown by `amount` all round: an outline drawn under the shape.
Shape Grow(Shape s, float amount);

// A painter over one 64 × 64 cell, in icon units from −1 to 1.
class Painter {
 public:
  Painter(std::vector<std::uint8_t>& pixels, int stride, int x0, int y0)
      : px_(pixels), stride_(stride), x0_(x0), y0_(y0) {}

  void Paint(const Shape& shape, const Color& color) {
    Each(shape, [&](std::uint8_t* d, float coverage) {
      float a = color.a * coverage;
      if (a <= 0.0f) return;
      float da = d[3] / 255.0f;
      float out = a + da * (1.0f - a);
      for (int i = 0; i < 3; ++i) {
        float c = (&color.r)[i], dc = d[i] / 255.0f;
        d[i] = std::uint8_t(std::lround(255.0f * (c * a + dc * da * (1.0f - a)) / std::max(out, 1e-6f)));
      }
      d[3] = std::uint8_t(std::lround(255.0f * out));
    });
  }
  void Erase(const Shape& shape) {
    Each(shape, [&](std::uint8_t* d, float coverage) { d[3] = std::uint8_t(std::lround(d[3] * (1.0f - coverage))); });
  }
  // Fill with an outline of `outline` units round it.
  void Outlined(const Shape& shape, const Color& fill, const Color& edge, float outline = 0.08f) {
    Paint(Grow(shape, outline), edge);
    Paint(shape, fill);
  }

 private:
  template <class F>
  void Each(const Shape& shape, F&& f) {
    constexpr float unit = 2.0f / float(UiIcons::kCell);  // icon units a pixel
    for (int y = 0; y < UiIcons::kCell; ++y) {
      for (int x = 0; x < UiIcons::kCell; ++x) {
        vec2 p(-1.0f + (float(x) + 0.5f) * unit, -1.0f + (float(y) + 0.5f) * unit);
        float coverage = std::clamp(0.5f - shape(p) / unit, 0.0f, 1.0f);
        if (coverage <= 0.0f) continue;
        f(&px_[(std::size_t(y0_ + y) * std::size_t(stride_) + std::size_t(x0_ + x)) * 4], coverage);
      }
    }
  }
  std::vector<std::uint8_t>& px_;
  int stride_, x0_, y0_;
};

inline Color Hex(const char* hex) {
  Color c;
  Color::FromHex(hex, c);
  return c;
}

}  // namespace lumi::render::icon_painting
