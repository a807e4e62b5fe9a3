// The shapes' geometry: whether two world shapes overlap, their bounds and
// where a ray meets one. The physics world's broad phase is physics.cpp.
#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

#include "platform/physics.h"

namespace lumi {

namespace {

// Projects p onto the line and clamps to the ends. From (0,0,0) to (4,0,0) with p at (6,1,0), t is
// 24 / 16 = 1.5, clamped to 1, so the end point is returned. A segment without length returns a,
// which avoids dividing by zero.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Squared distance between two segments.
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  // a and e are the squared lengths, s and t the positions of the nearest points as fractions of
  // each segment. Near-zero lengths are handled first, since the general case divides by both.
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return glm::dot(r, r);
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // denom falls to zero for parallel segments, where many point pairs are equally near.
      // Starting from s = 0 is then as good as any other, and t follows from it.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      // The best t for this s. If it falls outside 0..1 it is pinned to that end, and s has to be
      // solved again for the pinned point, because the old s belonged to a point off the segment.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  glm::vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
  return glm::distance2(c1, c2);
}

// The dot products undo the box's rotation, which holds only while the axes are unit length and
// perpendicular. Distances are therefore the same in local space.
glm::vec3 ToBoxLocal(const WorldShape& box, const glm::vec3& p) {
  glm::vec3 d = p - box.center;
  return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Clamping gives the nearest point of the box, so the result is 0 for points inside. With half
// extents of 1, local (3, 0, 0) clamps to (1, 0, 0) and gives 4.
float PointBoxDistance2(const WorldShape& box, const glm::vec3& p) {
  glm::vec3 l = ToBoxLocal(box, p);
  glm::vec3 c = glm::clamp(l, -box.half, box.half);
  return glm::distance2(l, c);
}

// Squared distance between a segment and a box; the distance along the
// segment is convex, so a ternary search finds its minimum.
float SegmentBoxDistance2(const WorldShape& box, const glm::vec3& a, const glm::vec3& b) {
  float lo = 0, hi = 1;
  // Each round keeps two thirds of the interval, so 40 rounds shrink it to about a ten-millionth
  // of the segment. On a tie the lower third is dropped, which still keeps a minimum because the
  // distance is convex.
  for (int i = 0; i < 40; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (PointBoxDistance2(box, a + (b - a) * m1) < PointBoxDistance2(box, a + (b - a) * m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return PointBoxDistance2(box, a + (b - a) * ((lo + hi) * 0.5f));
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  // Separating axis test over the 15 axes of two oriented boxes.
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // The small addition matters when edges are nearly parallel: their cross product is close to
      // zero, and rounding alone could then report a gap that is not there.
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  }
  glm::vec3 tw = b.center - a.center;
  float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
  // Reads the three components of the vector as consecutive floats so they can be indexed in the
  // loops.
  const float* ah = &a.half.x;
  const float* bh = &b.half.x;
  // Face axes of a: the boxes are apart if the centre distance along the axis exceeds both
  // projected half extents. Two aligned boxes with half extents of 1 and centres 3 apart on x are
  // separated at once, as 3 > 1 + 1.
  for (int i = 0; i < 3; ++i) {
    float ra = ah[i], rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ah[0] * AbsR[0][j] + ah[1] * AbsR[1][j] + ah[2] * AbsR[2][j], rb = bh[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  // The nine cross products of one edge from each box. They catch boxes that pass edge to edge,
  // which no face axis separates.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
      float rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

// ------------------------------------------------------------ shapes --

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  // Swaps the arguments so the lower kind comes first, leaving six combinations instead of nine.
  // The cases below depend on the enum order sphere, box, capsule. Comparisons use <=, so shapes
  // that just touch overlap.
  if (a.kind > b.kind) return ShapesOverlap(b, a);
  if (a.kind == K::sphere && b.kind == K::sphere) {
    float r = a.radius + b.radius;
    return glm::distance2(a.center, b.center) <= r * r;
  }
  if (a.kind == K::sphere && b.kind == K::box) return PointBoxDistance2(b, a.center) <= a.radius * a.radius;
  if (a.kind == K::sphere && b.kind == K::capsule) {
    float r = a.radius + b.radius;
    return glm::distance2(a.center, ClosestOnSegment(b.center, b.end, a.center)) <= r * r;
  }
  if (a.kind == K::box && b.kind == K::box) return BoxBox(a, b);
  if (a.kind == K::box && b.kind == K::capsule) return SegmentBoxDistance2(a, b.center, b.end) <= b.radius * b.radius;
  // capsule, capsule
  float r = a.radius + b.radius;
  return SegmentSegmentDistance2(a.center, a.end, b.center, b.end) <= r * r;
}

Aabb BoundsOf(const WorldShape& s) {
  switch (s.kind) {
    case WorldShape::Kind::sphere:
      return {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
    case WorldShape::Kind::capsule:
      return {glm::min(s.center, s.end) - glm::vec3(s.radius), glm::max(s.center, s.end) + glm::vec3(s.radius)};
    case WorldShape::Kind::box: {
      // Each axis adds its absolute share to the extent along x, y and z. Half extents (2, 1, 1)
      // turned 90 degrees about z give (1, 2, 1).
      glm::vec3 e = glm::abs(s.axes[0]) * s.half.x + glm::abs(s.axes[1]) * s.half.y + glm::abs(s.axes[2]) * s.half.z;
      return {s.center - e, s.center + e};
    }
  }
  return {};
}

glm::vec3 ClosestPointOnShape(const WorldShape& s, const glm::vec3& p) {
  auto on_ball = [&p](const glm::vec3& centre, float radius) {
    const glm::vec3 d = p - centre;
    const float length = glm::length(d);
    // For a radius of zero or more, the division is reached only when length is greater than zero.
    return length <= radius ? p : centre + d * (radius / length);
  };
  switch (s.kind) {
    case WorldShape::Kind::sphere:
      return on_ball(s.center, s.radius);
    case WorldShape::Kind::capsule:
      return on_ball(ClosestOnSegment(s.center, s.end, p), s.radius);
    case WorldShape::Kind::box: {
      // A point inside is not changed by the clamp, so turning it back to world space gives p
      // again, apart from rounding.
      const glm::vec3 local = glm::clamp(ToBoxLocal(s, p), -s.half, s.half);
      return s.center + s.axes[0] * local.x + s.axes[1] * local.y + s.axes[2] * local.z;
    }
  }
  return p;
}

namespace {

// Solves t * t + 2 * b * t + cc = 0 for the nearer root, which needs d to be unit length. From
// (-5, 0, 0) along +x at a unit sphere on the origin, b = -5, cc = 24, disc = 1 and t = 4.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
  glm::vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  // cc > 0 means the start is outside and b > 0 that the ray leads away from the centre, so the
  // sphere lies behind.
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  // Starting inside makes the nearer root negative, and the hit is then reported at distance 0.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

}  // namespace

// Expects d to be unit length, so that distance is in world units. distance and normal are written
// only when the result is true.
bool RayHitsShape(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float max_distance, float& distance,
                  glm::vec3& normal) {
  switch (s.kind) {
    case WorldShape::Kind::sphere: {
      float t;
      if (!RaySphere(s.center, s.radius, o, d, t) || t > max_distance) return false;
      distance = t;
      glm::vec3 p = o + d * t;
      normal = glm::length2(p - s.center) > 0 ? glm::normalize(p - s.center) : -d;
      return true;
    }
    case WorldShape::Kind::box: {
      // Slab test in the box's own space: the ray is cut to the part between each pair of faces,
      // and it hits if something is left after all three.
      glm::vec3 lo = ToBoxLocal(s, o);
      glm::vec3 ld{glm::dot(d, s.axes[0]), glm::dot(d, s.axes[1]), glm::dot(d, s.axes[2])};
      float tmin = 0, tmax = max_distance;
      int axis = -1;
      float sign = 1;
      for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them, so it either lies between them or
        // misses. Dividing by ld[i] would also blow up here.
        if (std::fabs(ld[i]) < 1e-9f) {
          if (lo[i] < -s.half[i] || lo[i] > s.half[i]) return false;
          continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i], t2 = (s.half[i] - lo[i]) / ld[i];
        // Entering through the lower face gives a normal against the axis. If t1 and t2 had to be
        // swapped, the ray runs the other way and enters through the upper face. With half extent
        // 1, a start at x = -5 and direction +x, it enters at 4 with sign -1.
        float sg = -1;
        if (t1 > t2) {
          std::swap(t1, t2);
          sg = 1;
        }
        if (t1 > tmin) {
          tmin = t1;
          axis = i;
          sign = sg;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      distance = tmin;
      // axis is still -1 when no face was crossed ahead of the start, as for a ray beginning
      // inside, so the normal points back along the ray.
      normal = axis >= 0 ? s.axes[axis] * sign : -d;
      return true;
    }
    case WorldShape::Kind::capsule: {
      // Closest approach by sampling the cylinder and both caps.
      float best = max_distance + 1;
      glm::vec3 best_n(0);
      float t;
      if (RaySphere(s.center, s.radius, o, d, t) && t < best) {
        best = t;
        best_n = o + d * t - s.center;
      }
      if (RaySphere(s.end, s.radius, o, d, t) && t < best) {
        best = t;
        best_n = o + d * t - s.end;
      }
      glm::vec3 axis = s.end - s.center;
      float len = glm::length(axis);
      if (len > 1e-6f) {
        glm::vec3 u = axis / len;
        glm::vec3 m = o - s.center;
        // Removing the part along the axis from direction and offset turns the cylinder wall into
        // a circle in the plane across it, solved as a quadratic in a, b and c.
        glm::vec3 dp = d - u * glm::dot(d, u), mp = m - u * glm::dot(m, u);
        float a = glm::dot(dp, dp), b = glm::dot(dp, mp), c = glm::dot(mp, mp) - s.radius * s.radius;
        // With a near zero the ray runs along the axis and cannot cross the wall, so the two cap
        // spheres alone decide.
        if (a > 1e-12f) {
          float disc = b * b - a * c;
          if (disc >= 0) {
            float tc = std::max(0.0f, (-b - std::sqrt(disc)) / a);
            float along = glm::dot(m + d * tc, u);
            if (along >= 0 && along <= len && tc < best) {
              best = tc;
              glm::vec3 p = o + d * tc;
              best_n = p - (s.center + u * along);
            }
          }
        }
      }
      if (best > max_distance) return false;
      distance = best;
      normal = glm::length2(best_n) > 0 ? glm::normalize(best_n) : -d;
      return true;
    }
  }
  return false;
}

}  // namespace lumi
