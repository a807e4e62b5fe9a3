#include "platform/spline/spline_path.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SplinePath)

namespace {

// Curved stretches are measured in steps of about this many units, with at
// least kMinSteps and at most kMaxSteps a stretch: enough that the runner's
// speed along a bend stays within a fraction of a percent of the set speed.
constexpr float kStepLength = 0.5f;
constexpr int kMinSteps = 8;
constexpr int kMaxSteps = 128;
// How often a step may be halved where the curve changes speed.
constexpr int kMaxSplits = 10;

float SafeLength(const glm::vec3& v) { return std::sqrt(glm::dot(v, v)); }

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  float len = SafeLength(v);
  return len > 1e-7f ? v / len : fallback;
}

// The curve's speed |p'(t)| integrated over [t0, t1] (three-point Gauss).
double StepLength(const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t0, float t1) {
  static constexpr double kNodes[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
  static constexpr double kWeights[3] = {0.5555555555555556, 0.8888888888888888, 0.5555555555555556};
  double half = 0.5 * (double(t1) - double(t0));
  double mid = 0.5 * (double(t1) + double(t0));
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    float t = float(mid + half * kNodes[i]);
    glm::vec3 speed = b + t * (2.0f * c + 3.0f * t * d);
    sum += kWeights[i] * double(SafeLength(speed));
  }
  return sum * half;
}

}  // namespace

// ------------------------------------------------------------- content --

void SplinePath::CheckContent(std::vector<std::string>& problems) const {
  if (points.size() < 2) {
    problems.push_back(fmt::format("a path needs at least 2 points, this one has {}", points.size()));
  }
  if (segment_type == SplineSegmentType::as_path) {
    problems.push_back("\"segment_type\" is straight, curved or custom (\"as_path\" is for points)");
  }
}

void SplinePath::OnCreate() {
  // Authored paths are measured as the level opens, not at their first use;
  // one being filled in by code is measured when it is first evaluated.
  if (!points.empty()) EnsureBuilt();
  const glm::mat4& m = transform().LocalToWorld();
  float sx = SafeLength(glm::vec3(m[0])), sy = SafeLength(glm::vec3(m[1])), sz = SafeLength(glm::vec3(m[2]));
  if (std::abs(sx - sy) > 1e-3f * sx || std::abs(sx - sz) > 1e-3f * sx) {
    Log::Once(
        fmt::format("spline-scale:{}", InstanceId()),
        fmt::format("SplinePath {} is scaled unevenly; distances along it follow its x scale", gameObject().Path()));
  }
}

void SplinePath::SetPoints(std::vector<SplinePoint> new_points) {
  points = std::move(new_points);
  built_ = false;
}

SplineSegmentType SplinePath::SegmentTypeAt(int index) const {
  SplineSegmentType own =
      (index >= 0 && index < int(points.size())) ? points[std::size_t(index)].segment : SplineSegmentType::as_path;
  SplineSegmentType type = own == SplineSegmentType::as_path ? segment_type : own;
  return type == SplineSegmentType::as_path ? SplineSegmentType::curved : type;
}

SplinePoint SplinePath::WorldPoint(int index) const {
  if (index < 0 || index >= int(points.size())) return {};
  const Transform& t = transform();
  SplinePoint p = points[std::size_t(index)];
  p.position = t.TransformPoint(p.position);
  p.normal = SafeNormalize(t.TransformDirection(p.normal), glm::vec3(0, 1, 0));
  p.handle_in = t.TransformVector(p.handle_in);
  p.handle_out = t.TransformVector(p.handle_out);
  return p;
}

// --------------------------------------------------------------- table --

void SplinePath::Build() const {
  built_ = true;
  cubics_.clear();
  steps_.clear();
  step_start_.clear();
  last_step_ = 0;
  local_length_ = 0;
  if (points.size() < 2) {
    // Followers get a neutral answer (the only point, or the object itself).
    Log::Once(
        fmt::format("spline-points:{}", InstanceId()),
        fmt::format("SplinePath {} has {} point(s); a path needs at least 2", gameObject().Path(), points.size()));
    return;
  }
  const std::size_t n = points.size() - 1;
  cubics_.resize(n);
  auto pos = [&](std::size_t i) { return points[i].position; };
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 p1 = pos(i), p2 = pos(i + 1);
    Cubic& k = cubics_[i];
    switch (SegmentTypeAt(int(i))) {
      case SplineSegmentType::straight:
        k = {p1, p2 - p1, glm::vec3(0.0f), glm::vec3(0.0f)};
        break;
      case SplineSegmentType::custom: {
        const glm::vec3 b1 = p1 + points[i].handle_out, b2 = p2 + points[i + 1].handle_in;
        k = {p1, 3.0f * (b1 - p1), 3.0f * (p1 - 2.0f * b1 + b2), p2 - p1 + 3.0f * (b1 - b2)};
        break;
      }
      default: {
        // Centripetal Catmull-Rom: knots spaced by the square root of the
        // distance between points, so uneven spacing never makes loops or
        // overshoots. Missing neighbours at the ends are mirrored.
        const glm::vec3 p0 = i > 0 ? pos(i - 1) : 2.0f * p1 - p2;
        const glm::vec3 p3 = i + 2 < points.size() ? pos(i + 2) : 2.0f * p2 - p1;
        const float d0 = std::max(std::sqrt(SafeLength(p1 - p0)), 1e-4f);
        const float d1 = std::max(std::sqrt(SafeLength(p2 - p1)), 1e-4f);
        const float d2 = std::max(std::sqrt(SafeLength(p3 - p2)), 1e-4f);
        glm::vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
        glm::vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
        // A bend next to a straight leaves and joins it along its line.
        const float chord = SafeLength(p2 - p1);
        if (i > 0 && SegmentTypeAt(int(i) - 1) == SplineSegmentType::straight) {
          m1 = SafeNormalize(p1 - p0, m1) * chord;
        }
        if (i + 1 < n && SegmentTypeAt(int(i) + 1) == SplineSegmentType::straight) {
          m2 = SafeNormalize(p3 - p2, m2) * chord;
        }
        k = {p1, m1, 3.0f * (p2 - p1) - 2.0f * m1 - m2, 2.0f * (p1 - p2) + m1 + m2};
        break;
      }
    }
  }
  // The arc-length table: straight stretches are one exact step; curves
  // are cut into steps by the length of their control polygon.
  step_start_.push_back(0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const Cubic& k = cubics_[i];
    int count = 1;
    if (SegmentTypeAt(int(i)) != SplineSegmentType::straight) {
      // The same cubic as a Bezier curve; its polygon is at least as long.
      const glm::vec3 q1 = k.a + k.b / 3.0f;
      const glm::vec3 q2 = k.a + (2.0f * k.b + k.c) / 3.0f;
      const glm::vec3 q3 = k.a + k.b + k.c + k.d;
      float polygon = SafeLength(q1 - k.a) + SafeLength(q2 - q1) + SafeLength(q3 - q2);
      count = std::clamp(int(std::ceil(polygon / kStepLength)), kMinSteps, kMaxSteps);
    }
    if (count == 1) {
      AddStep(std::uint32_t(i), 0.0f, 1.0f, double(SafeLength(k.b)));
      continue;
    }
    for (int s = 0; s < count; ++s) {
      AddCurveSteps(std::uint32_t(i), float(s) / float(count), float(s + 1) / float(count), 0);
    }
  }
  local_length_ = step_start_.back();
}

void SplinePath::AddStep(std::uint32_t segment, float t0, float t1, double length) const {
  steps_.push_back({segment, t0, t1});
  step_start_.push_back(step_start_.back() + length);
  if (length > 0) last_step_ = steps_.size() - 1;
}

void SplinePath::AddCurveSteps(std::uint32_t segment, float t0, float t1, int depth) const {
  // Within a step distance is shared out evenly over the curve's parameter,
  // which is only true where the curve keeps its speed; a step where it
  // speeds up or slows down (a short handle, a tight bend) is halved until
  // it keeps it within 1%.
  const Cubic& k = cubics_[segment];
  auto speed = [&](float t) { return SafeLength(k.b + t * (2.0f * k.c + 3.0f * t * k.d)); };
  float s0 = speed(t0), s1 = speed(t1), sm = speed(0.5f * (t0 + t1));
  float fastest = std::max({s0, s1, sm}), slowest = std::min({s0, s1, sm});
  if (depth < kMaxSplits && fastest > 0 && slowest < fastest * 0.99f) {
    float mid = 0.5f * (t0 + t1);
    AddCurveSteps(segment, t0, mid, depth + 1);
    AddCurveSteps(segment, mid, t1, depth + 1);
    return;
  }
  AddStep(segment, t0, t1, StepLength(k.b, k.c, k.d, t0, t1));
}

void SplinePath::Locate(double local_distance, std::uint32_t& segment, float& t) const {
  // The step whose span holds the distance: the last start at or before it
  // (a search without branches to mispredict). Empty steps (points on top
  // of each other) are never chosen: a later step starts at the same place.
  const double* base = step_start_.data();
  std::size_t count = step_start_.size();
  while (count > 1) {
    std::size_t half = count / 2;
    base = base[half] <= local_distance ? base + half : base;
    count -= half;
  }
  std::size_t k = std::min(std::size_t(base - step_start_.data()), last_step_);
  const Step& step = steps_[k];
  double span = step_start_[k + 1] - step_start_[k];
  double f = span > 0 ? std::clamp((local_distance - step_start_[k]) / span, 0.0, 1.0) : 0.0;
  segment = step.segment;
  t = step.t0 + float(f) * (step.t1 - step.t0);
}

double SplinePath::Scale() const { return double(SafeLength(glm::vec3(transform().LocalToWorld()[0]))); }

// ----------------------------------------------------------- evaluation --

double SplinePath::Length() const {
  EnsureBuilt();
  return local_length_ * Scale();
}

double SplinePath::PercentToDistance(double percent) const { return std::clamp(percent, 0.0, 1.0) * Length(); }

double SplinePath::DistanceToPercent(double distance) const {
  double length = Length();
  return length > 0 ? std::clamp(distance / length, 0.0, 1.0) : 0.0;
}

double SplinePath::Travel(double from_percent, double distance) const {
  double from = std::clamp(from_percent, 0.0, 1.0);
  double length = Length();
  if (length <= 0) return from;
  return std::clamp((from * length + distance) / length, 0.0, 1.0);
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const {
  EnsureBuilt();
  const glm::mat4& m = transform().LocalToWorld();
  if (steps_.empty()) {
    glm::vec3 only = points.empty() ? glm::vec3(0.0f) : points.front().position;
    return glm::vec3(m * glm::vec4(only, 1.0f));
  }
  std::uint32_t segment;
  float t;
  Locate(std::clamp(percent, 0.0, 1.0) * local_length_, segment, t);
  const Cubic& k = cubics_[segment];
  glm::vec3 p = k.a + t * (k.b + t * (k.c + t * k.d));
  return glm::vec3(m * glm::vec4(p, 1.0f));
}

SplineSample SplinePath::Evaluate(double percent) const {
  EnsureBuilt();
  SplineSample s;
  s.percent = std::clamp(percent, 0.0, 1.0);
  const Transform& tr = transform();
  const glm::mat4& m = tr.LocalToWorld();
  glm::vec3 local_position, tangent, normal;
  if (steps_.empty()) {
    local_position = points.empty() ? glm::vec3(0.0f) : points.front().position;
    tangent = glm::vec3(0, 0, 1);
    normal = points.empty() ? glm::vec3(0, 1, 0) : points.front().normal;
    if (!points.empty()) {
      s.size = points.front().size;
      s.color = points.front().color;
    }
  } else {
    std::uint32_t segment;
    float t;
    Locate(s.percent * local_length_, segment, t);
    const Cubic& k = cubics_[segment];
    local_position = k.a + t * (k.b + t * (k.c + t * k.d));
    tangent = k.b + t * (2.0f * k.c + 3.0f * t * k.d);
    if (glm::dot(tangent, tangent) < 1e-12f) {
      // A handle pulled onto its point stops the curve there for an
      // instant; it still points towards where it goes.
      tangent = SafeNormalize(k.b + k.c + k.d, glm::vec3(0, 0, 1));
    }
    const SplinePoint& from = points[segment];
    const SplinePoint& to = points[segment + 1];
    normal = SafeNormalize(from.normal + (to.normal - from.normal) * t, glm::vec3(0, 1, 0));
    s.size = from.size + (to.size - from.size) * t;
    s.color = Color::Lerp(from.color, to.color, t);
  }
  s.position = glm::vec3(m * glm::vec4(local_position, 1.0f));
  const glm::mat3 turn(m);
  const glm::vec3 forward = SafeNormalize(turn * tangent, tr.Forward());
  const glm::vec3 normal_up = turn * normal;
  glm::vec3 right = glm::cross(normal_up, forward);
  float right_length = SafeLength(right);
  if (right_length > 1e-6f) {
    // The usual case, without a second pass through the quaternion.
    right /= right_length;
    const glm::vec3 up = glm::cross(forward, right);
    s.rotation = glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
    s.right = right;
    s.up = up;
  } else {
    // Climbing straight up the normal: the look rotation picks a right.
    s.rotation = LookRotation(forward, normal_up);
    s.right = s.rotation * glm::vec3(1, 0, 0);
    s.up = s.rotation * glm::vec3(0, 1, 0);
  }
  s.forward = forward;
  return s;
}

}  // namespace lumi
