/*
 * Evaluates a curve over time from its keys and builds those keys from points or lists of numbers.
 * FromPoints and FromLists both fill the keys and then call Prepare, which sorts them and works
 * out the tangents that were not authored. Evaluate folds the time into the keys' span, finds the
 * two keys around it and blends them. It searches on the assumption that the keys are sorted, so
 * code that changes them directly has to call Prepare before evaluating.
 */
#include "platform/animation/curve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lumi {

namespace {

// Keys at the same time give a slope of 0 instead of a division by zero, so a jump does not spoil
// the tangents.
float Slope(const CurveKey& a, const CurveKey& b) {
  float dt = b.time - a.time;
  return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

// Where `time` falls once the wrap has folded it into the keys' span.
float Fold(float time, float start, float end, CurveWrap wrap) {
  float span = end - start;
  if (span <= 0) return start;
  switch (wrap) {
    case CurveWrap::loop: {
      // fmod keeps the sign of its first argument, so times before the start need one span added:
      // with keys from 0 to 2, a time of -0.5 gives -0.5, then 1.5.
      float m = std::fmod(time - start, span);
      if (m < 0) m += span;
      return start + m;
    }
    case CurveWrap::ping_pong: {
      float m = std::fmod(time - start, 2 * span);
      if (m < 0) m += 2 * span;
      // The second half of the double span runs backwards: with keys from 0 to 2, a time of 3
      // gives m = 3 and lands on 4 - 3 = 1.
      return start + (m <= span ? m : 2 * span - m);
    }
    case CurveWrap::clamp:
    default: return std::clamp(time, start, end);
  }
}

}  // namespace

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys.front().value;
  float t = Fold(time, keys.front().time, keys.back().time, wrap);
  if (t <= keys.front().time) return keys.front().value;
  // Both ends have returned by here, so a finite time lies strictly inside the span and the search
  // finds a key on either side of it.
  if (t >= keys.back().time) return keys.back().value;
  // The first key after t; the one before it starts the stretch.
  auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& k1 = *after;
  const CurveKey& k0 = *(after - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights for s from 0 to 1. Tangents are slopes per second, so they are multiplied by
  // dt to match. With values 0 and 1 and flat tangents, s = 0.25 gives h01 = 0.15625, a slow
  // start.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

void Curve::Prepare(const std::vector<char>& automatic) {
  // Sort keys with their flags so the flags follow their keys.
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The sort must be stable: keys at the same time keep their given order, which decides the side
  // of the jump each value is on.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a].time < keys[b].time; });
  std::vector<CurveKey> sorted;
  std::vector<char> flags;
  sorted.reserve(keys.size());
  for (std::size_t i : order) {
    sorted.push_back(keys[i]);
    // The flags are indexed by the original position, hence i from the order and not the sorted
    // place.
    flags.push_back(automatic.empty() ? 1 : automatic[i]);
  }
  keys = std::move(sorted);
  const std::size_t n = keys.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!flags[i]) continue;
    CurveKey& k = keys[i];
    float before = i > 0 ? Slope(keys[i - 1], k) : 0.0f;
    float after = i + 1 < n ? Slope(k, keys[i + 1]) : 0.0f;
    switch (tangents) {
      case CurveTangents::flat: k.in_tangent = k.out_tangent = 0; break;
      case CurveTangents::linear:
        // An end key has one neighbour only, so both its sides take that stretch's slope; a lone
        // key gets 0.
        k.in_tangent = i > 0 ? before : after;
        k.out_tangent = i + 1 < n ? after : before;
        break;
      case CurveTangents::smooth:
      default: {
        float slope = 0;
        if (i > 0 && i + 1 < n) {
          // The slope runs across both neighbours and ignores the key's own value: (0, 0), (1, 2),
          // (3, 3) gives the middle key 3 / 3 = 1.
          slope = Slope(keys[i - 1], keys[i + 1]);
        } else if (i > 0) {
          slope = before;
        } else if (i + 1 < n) {
          slope = after;
        }
        k.in_tangent = k.out_tangent = slope;
        break;
      }
    }
  }
}

Curve Curve::FromPoints(const std::vector<std::pair<float, float>>& points, CurveTangents mode, CurveWrap wrap) {
  Curve c;
  c.wrap = wrap;
  c.tangents = mode;
  for (const auto& [t, v] : points) c.keys.push_back({t, v, 0, 0});
  c.Prepare();
  return c;
}

bool Curve::FromLists(const std::vector<std::vector<float>>& lists, std::string& error) {
  // Collected aside, so a bad list returns with the present keys untouched.
  std::vector<CurveKey> read;
  std::vector<char> automatic;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const auto& l = lists[i];
    if (l.size() != 2 && l.size() != 4) {
      error = fmt::format("key {} has {} numbers; a key is [time, value] or [time, value, in, out]", i, l.size());
      return false;
    }
    if (!std::isfinite(l[0]) || !std::isfinite(l[1])) {
      error = fmt::format("key {} is not a finite number", i);
      return false;
    }
    read.push_back({l[0], l[1], l.size() == 4 ? l[2] : 0.0f, l.size() == 4 ? l[3] : 0.0f});
    automatic.push_back(l.size() == 2 ? 1 : 0);
  }
  keys = std::move(read);
  Prepare(automatic);
  return true;
}

// Every key is written with four numbers, so reading the result back treats all tangents as
// authored and Prepare leaves them alone.
std::vector<std::vector<float>> Curve::ToLists() const {
  std::vector<std::vector<float>> lists;
  lists.reserve(keys.size());
  for (const CurveKey& k : keys) lists.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
  return lists;
}

}  // namespace lumi
