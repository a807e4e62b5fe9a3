// Curves: a value over time from keyframes, for anything that eases, bobs or
// swings (a pick-up's hover offset, a label's pulse, a clip's tracks).
//
// Content form, as a field of any component or record:
//   {"keys": [[0, 0], [0.5, 1, 0, 0], [1, 0]],   // [time, value] or
//                                                //   [time, value, in, out]
//    "wrap": "clamp" | "loop" | "ping_pong",    // outside the keys
//    "tangents": "smooth" | "linear" | "flat"}  // for [time, value] keys
// Tangents are slopes (value per second) on each side of a key. Keys given
// with two numbers take theirs from "tangents": "smooth" follows the
// neighbouring keys (two keys make a straight line), "linear" makes every
// stretch straight, "flat" eases in and out of every key (two keys make a
// smoothstep). Keys may come in any order; two keys at the same time make a
// jump.
#pragma once

#include <vector>

#include "platform/enum_table.h"
#include "platform/fields.h"

namespace lumi {

LUMI_ENUM(CurveWrap, clamp = 0, loop = 1, ping_pong = 2)
LUMI_ENUM(CurveTangents, smooth = 0, linear = 1, flat = 2)

struct CurveKey {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;
};

class Curve {
 public:
  std::vector<CurveKey> keys;  // sorted by time
  CurveWrap wrap = CurveWrap::clamp;
  CurveTangents tangents = CurveTangents::smooth;

  // The value at `time`: cubic Hermite between the keys around it; outside
  // them as `wrap` says. An empty curve is 0, a single key its value.
  float Evaluate(float time) const;
  bool empty() const { return keys.empty(); }
  float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

  // Building in code: keys at (time, value) with tangents from `mode`.
  static Curve FromPoints(const std::vector<std::pair<float, float>>& points,
                          CurveTangents mode = CurveTangents::smooth, CurveWrap wrap = CurveWrap::clamp);
  static Curve Constant(float value) { return FromPoints({{0.0f, value}}); }
  static Curve Linear(float t0, float v0, float t1, float v1) {
    return FromPoints({{t0, v0}, {t1, v1}}, CurveTangents::linear);
  }
  // Eases out of the first key and into the second (a smoothstep).
  static Curve EaseInOut(float t0, float v0, float t1, float v1) {
    return FromPoints({{t0, v0}, {t1, v1}}, CurveTangents::flat);
  }
  // Sorts the keys and gives the keys flagged in `automatic` (all when empty)
  // the tangents of `tangents`.
  void Prepare(const std::vector<char>& automatic = {});

  template <class V>
  void Fields(V& v);

 private:
  // Reading: keys as lists of 2 or 4 numbers; `error` names a bad one.
  bool FromLists(const std::vector<std::vector<float>>& lists, std::string& error);
  std::vector<std::vector<float>> ToLists() const;
};

template <class V>
void Curve::Fields(V& v) {
  if constexpr (std::is_same_v<V, FieldReader>) {
    // The reader sees the authored lists; a key left out keeps what it had.
    v("wrap", wrap);
    v("tangents", tangents);
    std::vector<std::vector<float>> lists = ToLists();
    v("keys", lists);
    std::string error;
    if (!FromLists(lists, error)) v.Error(error);
  } else if constexpr (std::is_same_v<V, FieldWriter>) {
    std::vector<std::vector<float>> lists = ToLists();
    v("keys", lists);
    v("wrap", wrap);
    v("tangents", tangents);
  } else {
    v("keys", keys);
    v("wrap", wrap);
    v("tangents", tangents);
  }
}

}  // namespace lumi
