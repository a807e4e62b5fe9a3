// Keyframe clips: authored motion of a small hierarchy (a coin counter's
// bump, the loading screen's cover sliding in, a pose of the Lumi's bones),
// with calls to game operations at given moments.
//
// A clip file in content/data/ ("animations/money_added_legacy"):
//   {"type": "AnimationClip_SO",
//    "length": 0.5,            // seconds; 0 or left out: the last key or event
//    "wrap": "once",           // once: stop at the end | loop | ping_pong |
//                              // hold: stay on the last pose, still playing
//    "tracks": [
//      {"path": "icon", "property": "scale.y", "curve": {"keys": [[0, 1], [0.25, 1.3], [0.5, 1]]}},
//      {"path": "", "component": "ImageWidget", "property": "color.a", "curve": {...}}],
//    "events": [{"time": 0.5, "target": "", "operation": "loadingScreenOpenComplete"}]}
// A track's "path" names an object below the animated root ("" is the root
// itself); without "component" its "property" is one of the transform's
// local axes: "position.x|y|z", "rotation.x|y|z" (degrees), "scale.x|y|z".
// With "component" (a component type name) it is one of that type's animated
// properties. An event calls `operation` (with the optional `argument`) on
// the first component of the object at `target` that offers it; it fires
// once each time playback passes its time, also when one long frame passes
// it several times.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/data_asset.h"
#include "platform/event_list.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace lumi {

class Component;
class GameObject;

LUMI_ENUM(ClipWrap, once = 0, loop = 1, ping_pong = 2, hold = 3)
// Which clock drives a clip player or an animator: the game clock (slowed by
// the time scale) or real time (menus and the loading screen, which must move
// while the game is all but frozen behind a continue offer).
LUMI_ENUM(AnimationUpdateMode, game_time = 0, real_time = 1)

// A call an animation makes on an object below its root:
//   {"target": "", "operation": "loadingScreenOpenComplete", "argument": 1}
struct AnimationCall {
  std::string target;  // path from the animated root; "" is the root
  std::string operation;
  EventArg argument;

  // Calls it on the object at `target` under `root`; a missing object or
  // operation is logged once for this root and call.
  void Invoke(GameObject& root) const;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("operation", operation, kFieldRequired);
    v("argument", argument);
    if constexpr (std::is_same_v<V, FieldReader>) {
      std::string error;
      if (!Check(error)) v.Error(error);
    }
  }
  // Some component type offers the operation and takes the argument.
  bool Check(std::string& error) const;
};

struct ClipEvent : AnimationCall {
  float time = 0;
  template <class V>
  void Fields(V& v) {
    v("time", time, kFieldRequired);
    AnimationCall::Fields(v);
  }
};

struct ClipTrack {
  std::string path;
  std::string component;  // empty (or "Transform"): a transform axis
  std::string property;
  Curve curve;

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("component", component);
    v("property", property, kFieldRequired);
    v("curve", curve, kFieldRequired);
    if constexpr (std::is_same_v<V, FieldReader>) {
      std::string error;
      if (!Check(error)) v.Error(error);
    }
  }
  // The transform axis it drives (0-2 position, 3-5 rotation, 6-8 scale),
  // or -1 for a component property.
  int TransformChannel() const;
  // The property exists: a transform axis, or a property of the named type.
  bool Check(std::string& error) const;
};

class AnimationClip_SO : public DataAsset {
  LUMI_DATA_ASSET(AnimationClip_SO)
 public:
  float length = 0;
  ClipWrap wrap = ClipWrap::once;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;

  // `length`, or when it is 0 the time of the last key or event.
  float Length() const;
  // The name players know it by: the file name without its folders.
  std::string_view ClipName() const;

  template <class V>
  void Fields(V& v) {
    v("length", length);
    v("wrap", wrap);
    v("tracks", tracks);
    v("events", events);
    if constexpr (std::is_same_v<V, FieldReader>) {
      std::string error;
      if (!Check(error)) v.Error(error);
    }
  }
  bool Check(std::string& error) const;
};

// A clip bound to the objects under one animated root: paths and property
// ids are resolved once, so a frame only evaluates curves and writes values.
class ClipBinding {
 public:
  // Resolves every track. A track whose object, component or property is
  // missing is left out and logged once, naming `owner` (the animating
  // component).
  void Bind(std::shared_ptr<const AnimationClip_SO> clip, GameObject& root, const Component& owner);
  void Clear();
  const AnimationClip_SO* clip() const { return clip_.get(); }
  bool bound() const { return clip_ != nullptr; }
  float length() const { return length_; }
  ClipWrap wrap() const { return wrap_; }
  // Some track found nothing or a bound target has gone: worth a new Bind.
  bool Stale() const;

  // Clip time for `elapsed` seconds since the start, folded by the wrap.
  float LocalTime(double elapsed) const;
  // A `once` clip is over.
  bool Finished(double elapsed) const { return wrap_ == ClipWrap::once && elapsed >= length_; }

  // Poses the bound targets at clip time `t`. With `weight` below 1 the
  // result is mixed with the values `CaptureBlendStart` remembered.
  void Sample(float t, float weight = 1.0f);
  void CaptureBlendStart();

  bool has_events() const { return !event_order_.empty(); }
  // Calls `fire(event)` for each event passed going from `from` to `to`
  // seconds since the start (`from` itself only with `include_from`), in
  // order, once per pass; stops early when `fire` returns false.
  template <class F>
  void ForEachEvent(double from, double to, bool include_from, F&& fire) const;

 private:
  struct TransformTarget {
    Ref<Transform> transform;
    const Curve* channels[9] = {};
    unsigned groups = 0;  // 1 position, 2 rotation, 4 scale
    glm::vec3 rest_euler{0.0f};
    glm::vec3 from_position{0.0f};
    glm::quat from_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 from_scale{1.0f};
  };
  struct PropertyTarget {
    Ref<Component> component;
    int id = -1;
    const Curve* curve = nullptr;
    float from = 0;
  };
  bool Crossed(double x, double from, double to, bool include_from) const {
    return (include_from ? x >= from : x > from) && x <= to;
  }

  std::shared_ptr<const AnimationClip_SO> clip_;
  std::vector<TransformTarget> transforms_;
  std::vector<PropertyTarget> properties_;
  std::vector<std::uint32_t> event_order_;  // event indices by time
  float length_ = 0;
  ClipWrap wrap_ = ClipWrap::once;
  bool missing_ = false;
};

// ------------------------------------------------------ template bodies --

template <class F>
void ClipBinding::ForEachEvent(double from, double to, bool include_from, F&& fire) const {
  if (event_order_.empty() || to < from) return;
  const auto& events = clip_->events;
  const bool cyclic = (wrap_ == ClipWrap::loop || wrap_ == ClipWrap::ping_pong) && length_ > 0;
  if (!cyclic) {
    for (std::uint32_t i : event_order_) {
      double x = events[i].time;
      if (x <= length_ && Crossed(x, from, to, include_from) && !fire(events[i])) return;
    }
    return;
  }
  const double len = length_;
  auto first = std::int64_t(from / len);
  const auto last = std::int64_t(to / len);
  // A stall of many passes fires the most recent ones only; a hundred calls
  // of the same event in one frame would help nobody.
  constexpr std::int64_t kMaxPassesPerUpdate = 100;
  if (last - first >= kMaxPassesPerUpdate) first = last - kMaxPassesPerUpdate + 1;
  for (std::int64_t pass = std::max<std::int64_t>(first, 0); pass <= last; ++pass) {
    const bool backwards = wrap_ == ClipWrap::ping_pong && (pass % 2) == 1;
    const std::size_t n = event_order_.size();
    for (std::size_t j = 0; j < n; ++j) {
      std::uint32_t i = event_order_[backwards ? n - 1 - j : j];
      double e = events[i].time;
      // A turning point belongs to the pass that ends there.
      if (e > len || (backwards && e >= len) || (!backwards && pass > 0 && wrap_ == ClipWrap::ping_pong && e <= 0)) {
        continue;
      }
      double x = double(pass) * len + (backwards ? len - e : e);
      if (Crossed(x, from, to, include_from) && !fire(events[i])) return;
    }
  }
}

}  // namespace lumi
