/*
 * Turns an image's fill settings into plain geometry: a trimmed rect for bars, a start angle and
 * signed sweep for wedges, and a corner radius that fits the rect. The stored fill amount is left
 * as it was set; CheckContent reports a value out of range, while the geometry reads it through
 * ClampedFill. Nothing is cached, so a changed field shows in the next call.
 */
#include "platform/ui/image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lumi {

LUMI_REGISTER_COMPONENT(Image)

void Image::Properties(PropertyTable<Image>& table) {
  // A colour channel is a member of a member, which a pointer to member cannot name, hence the
  // getter and setter pairs; fill_amount can be bound directly.
  table.Add(
      "color.r", [](const Image& i) { return i.color.r; }, [](Image& i, float v) { i.color.r = v; });
  table.Add(
      "color.g", [](const Image& i) { return i.color.g; }, [](Image& i, float v) { i.color.g = v; });
  table.Add(
      "color.b", [](const Image& i) { return i.color.b; }, [](Image& i, float v) { i.color.b = v; });
  table.Add(
      "color.a", [](const Image& i) { return i.color.a; }, [](Image& i, float v) { i.color.a = v; });
  table.Add("fill_amount", &Image::fill_amount);
}

void Image::Operations(OperationTable<Image>& ops) {
  ops.Add("SetFillAmount", &Image::SetFillAmount);
  ops.Add("SetSprite", &Image::SetSprite);
}

void Image::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negated range so that NaN, which fails every comparison, is reported too.
  if (!(fill_amount >= 0 && fill_amount <= 1)) {
    problems.push_back(fmt::format("fill_amount {} is not within 0..1", fill_amount));
  }
  if (!(corner_radius >= 0)) problems.push_back(fmt::format("corner_radius {} must not be negative", corner_radius));
}

// The finite test comes first because std::clamp would hand NaN back; an infinite amount also
// gives 0, not 1.
float Image::ClampedFill() const { return std::isfinite(fill_amount) ? std::clamp(fill_amount, 0.0f, 1.0f) : 0.0f; }

UiRect Image::FilledRect(const UiRect& rect) const {
  UiRect r = rect;
  float f = ClampedFill();
  // The far origins are right for a bar across and top for one upwards.
  bool from_far = fill_origin == FillOrigin::right || fill_origin == FillOrigin::top;
  if (fill_method == FillMethod::horizontal) {
    float w = rect.size().x * f;
    if (from_far) {
      // For a rect spanning x 10 to 110 at a fill of 0.25, w is 25: filling from the right leaves
      // 85 to 110, from the left 10 to 35.
      r.min.x = rect.max.x - w;
    } else {
      r.max.x = rect.min.x + w;
    }
  } else if (fill_method == FillMethod::vertical) {
    float h = rect.size().y * f;
    if (from_far) {
      r.min.y = rect.max.y - h;
    } else {
      r.max.y = rect.min.y + h;
    }
  }
  return r;
}

RadialFill Image::RadialWedge(const UiRect& rect) const {
  RadialFill w;
  w.center = rect.center();
  switch (fill_origin) {
    case FillOrigin::right:
      w.start_degrees = 0;
      break;
    case FillOrigin::top:
      w.start_degrees = 90;
      break;
    case FillOrigin::left:
      w.start_degrees = 180;
      break;
    case FillOrigin::bottom:
      w.start_degrees = -90;
      break;
  }
  // Without a radial fill the wedge is a full turn. A quarter fill clockwise from the top starts
  // at 90 and sweeps -90, ending on the +x side.
  float sweep = 360.0f * (fill_method == FillMethod::radial ? ClampedFill() : 1.0f);
  w.sweep_degrees = fill_clockwise ? -sweep : sweep;
  return w;
}

float Image::CornerRadiusIn(const UiRect& rect) const {
  glm::vec2 s = rect.size();
  // The absolute values keep the upper bound from going negative, as std::clamp needs low <= high.
  // A radius of 30 in a 100 by 40 rect becomes 20.
  float half = 0.5f * std::min(std::fabs(s.x), std::fabs(s.y));
  return std::clamp(corner_radius, 0.0f, half);
}

}  // namespace lumi
