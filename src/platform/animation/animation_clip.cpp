/*
 * Checks authored animation data and plays clips on the objects below a root. `Bind` resolves a
 * clip's tracks once into transforms and component properties, so that `Sample` only has to
 * evaluate curves and write the values. `LocalTime` turns elapsed time into the clip time that
 * `Sample` expects. A blend needs `CaptureBlendStart` after `Bind` and before the first `Sample`
 * with a weight below 1. When `Stale` returns true, a target was missing or has gone, and the clip
 * can be bound again. Animation calls stand apart from this: they look up their object and
 * operation by name at each invocation.
 */
#include "platform/animation/animation_clip.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(AnimationClip_SO)

// ------------------------------------------------------------- calls --

void AnimationCall::Invoke(GameObject& root) const {
  if (root.IsDestroyed()) return;
  GameObject* object = root.FindChild(target);
  // The key holds root, target and operation, so the same fault under another root counts as a
  // separate one.
  std::string key = fmt::format("animation-call:{}:{}:{}", root.InstanceId(), target, operation);
  if (!object) {
    Log::Once(key, fmt::format("Animation call {} skipped: no object \"{}\" under {}", operation, target, root.Path()));
    return;
  }
  std::string error;
  if (!root.world().Call(*object, operation, argument, error)) {
    Log::Once(key, fmt::format("Animation call skipped: {}", error));
  }
}

// Passes as soon as one component type offers the operation and accepts the argument. The target
// object is not known here, so `Invoke` can still find it missing or without such a component.
bool AnimationCall::Check(std::string& error) const {
  if (operation.empty()) {
    error = "an animation call needs an operation";
    return false;
  }
  std::string why;
  bool offered = false;
  for (const ComponentType* type : ComponentTypes::All()) {
    const Operation* op = type->FindOperation(operation);
    if (!op) continue;
    offered = true;
    if (op->Accepts(argument, why)) return true;
  }
  error = offered ? fmt::format("operation \"{}\" {}", operation, why)
                  : fmt::format("no component offers an operation \"{}\"", operation);
  return false;
}

// ------------------------------------------------------------ tracks --

namespace {

// The order is relied on elsewhere: index / 3 is the group (position, rotation, scale) and index %
// 3 the axis. "rotation.y" is 4, so group 1 and axis 1.
constexpr std::string_view kChannelNames[9] = {"position.x", "position.y", "position.z",
                                               "rotation.x", "rotation.y", "rotation.z",
                                               "scale.x",    "scale.y",    "scale.z"};

// The same turn as EulerDegrees (z, then x, then y), skipping the axes at
// zero: most rotation tracks turn about one axis, and the sines are most of
// the cost of a frame.
glm::quat TurnFromEuler(const glm::vec3& degrees) {
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  auto half = [](float deg) { return glm::radians(deg) * 0.5f; };
  // Each factor is built from half its angle, w first: 90 degrees about y gives w and y of about
  // 0.707. The product is y * x * z, whose rightmost factor turns first, so the order of these
  // three lines matters.
  if (degrees.y != 0) q = glm::quat(std::cos(half(degrees.y)), 0.0f, std::sin(half(degrees.y)), 0.0f);
  if (degrees.x != 0) q = q * glm::quat(std::cos(half(degrees.x)), std::sin(half(degrees.x)), 0.0f, 0.0f);
  if (degrees.z != 0) q = q * glm::quat(std::cos(half(degrees.z)), 0.0f, 0.0f, std::sin(half(degrees.z)));
  return q;
}

bool IsTransformTrack(const ClipTrack& track) { return track.component.empty() || track.component == "Transform"; }

// The property's id on a component of `type`. Types whose properties are
// fixed answer from their table; types that make their own (a renderer's
// material channels) are asked on a fresh instance.
int PropertyIdOf(const ComponentType& type, std::string_view property) {
  int id = type.FindProperty(property);
  if (id >= 0) return id;
  // The probe belongs to no object and is destroyed on return; only the id outlives it.
  std::unique_ptr<Component> probe = type.create();
  return probe->FindAnimatedProperty(property);
}

}  // namespace

// A result of -1 has two meanings, a component track or a misspelt transform property; callers
// tell them apart with `IsTransformTrack`.
int ClipTrack::TransformChannel() const {
  if (!IsTransformTrack(*this)) return -1;
  for (int i = 0; i < 9; ++i) {
    if (property == kChannelNames[i]) return i;
  }
  return -1;
}

bool ClipTrack::Check(std::string& error) const {
  if (IsTransformTrack(*this)) {
    if (TransformChannel() >= 0) return true;
    error = fmt::format("\"{}\" is not a transform property (position, rotation or scale .x, .y or .z)", property);
    return false;
  }
  const ComponentType* type = ComponentTypes::Find(component);
  if (!type) {
    error = fmt::format("no component type \"{}\"", component);
    return false;
  }
  if (PropertyIdOf(*type, property) < 0) {
    error = fmt::format("{} has no animated property \"{}\"", component, property);
    return false;
  }
  return true;
}

// ------------------------------------------------------------- clips --

float AnimationClip_SO::Length() const {
  // A length of 0 means that the content decides: curves ending at 1.2 and 2.0 with an event at
  // 2.5 give 2.5. A clip with neither tracks nor events has length 0.
  if (length > 0) return length;
  float end = 0;
  for (const ClipTrack& t : tracks) end = std::max(end, t.curve.EndTime());
  for (const ClipEvent& e : events) end = std::max(end, e.time);
  return end;
}

std::string_view AnimationClip_SO::ClipName() const {
  std::string_view name = asset_name();
  // "pets/cat/walk" gives "walk"; a name without a slash is returned whole.
  std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool AnimationClip_SO::Check(std::string& error) const {
  if (length < 0) {
    error = "a clip's length cannot be negative";
    return false;
  }
  // With no authored length, the end already covers the last event, so only a negative time can
  // fail. With a length of 1, an event at 1.5 is refused.
  float end = Length();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].time < 0 || events[i].time > end) {
      error = fmt::format("event {} at {} s lies outside the clip (0 to {} s)", i, events[i].time, end);
      return false;
    }
  }
  return true;
}

// ----------------------------------------------------------- binding --

void ClipBinding::Clear() {
  clip_.reset();
  transforms_.clear();
  properties_.clear();
  event_order_.clear();
  missing_ = false;
}

// A track that cannot be resolved is skipped and the others still play. The targets keep raw
// pointers to curves inside the clip, so `clip_` must hold the clip for as long as they are in
// use.
void ClipBinding::Bind(std::shared_ptr<const AnimationClip_SO> clip, GameObject& root, const Component& owner) {
  Clear();
  if (!clip) return;
  clip_ = std::move(clip);
  length_ = clip_->Length();
  wrap_ = clip_->wrap;
  const auto& tracks = clip_->tracks;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const ClipTrack& track = tracks[i];
    auto skip = [&](const std::string& why) {
      // This keeps `Stale` true, so a later bind can pick up an object or component that did not
      // exist yet.
      missing_ = true;
      Log::Once(fmt::format("clip-track:{}:{}:{}", owner.InstanceId(), clip_->asset_name(), i),
                fmt::format("{} on {}: clip \"{}\" track {} skipped: {}", owner.Type().name, owner.gameObject().Path(),
                            clip_->asset_name(), i, why));
    };
    GameObject* object = root.FindChild(track.path);
    if (!object) {
      skip(fmt::format("no object \"{}\"", track.path));
      continue;
    }
    int channel = track.TransformChannel();
    if (channel >= 0) {
      // Tracks on the same transform share one target, which lets `Sample` write its pose once. If
      // two tracks name the same channel, the later one wins.
      auto it = std::find_if(transforms_.begin(), transforms_.end(),
                             [&](const TransformTarget& t) { return t.transform.get() == &object->transform(); });
      if (it == transforms_.end()) {
        TransformTarget t;
        t.transform = &object->transform();
        // The angles at bind time stand in for rotation axes that have no curve.
        t.rest_euler = object->transform().LocalEulerAngles();
        transforms_.push_back(t);
        it = transforms_.end() - 1;
      }
      it->channels[channel] = &track.curve;
      // Channel 4 gives 1u << 1, the rotation bit that `Sample` tests as 2u.
      it->groups |= 1u << (channel / 3);
      continue;
    }
    if (IsTransformTrack(track)) {
      skip(fmt::format("\"{}\" is not a transform property", track.property));
      continue;
    }
    Component* found = nullptr;
    for (const auto& c : object->components()) {
      if (!c->IsDestroyed() && c->Type().name == track.component) {
        found = c.get();
        break;
      }
    }
    if (!found) {
      skip(fmt::format("no {} on \"{}\"", track.component, track.path));
      continue;
    }
    int id = found->FindAnimatedProperty(track.property);
    if (id < 0) {
      skip(fmt::format("{} has no animated property \"{}\"", track.component, track.property));
      continue;
    }
    PropertyTarget p;
    p.component = found;
    p.id = id;
    p.curve = &track.curve;
    properties_.push_back(p);
  }
  event_order_.resize(clip_->events.size());
  std::iota(event_order_.begin(), event_order_.end(), std::uint32_t{0});
  const auto& events = clip_->events;
  // Sorting indices leaves the clip's own list untouched, and a stable sort keeps authored order
  // at equal times: events at 0.5, 0.2 and 0.5 give 1, 0, 2.
  std::stable_sort(event_order_.begin(), event_order_.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return events[a].time < events[b].time; });
}

bool ClipBinding::Stale() const {
  if (missing_) return true;
  for (const auto& t : transforms_) {
    if (!t.transform) return true;
  }
  for (const auto& p : properties_) {
    if (!p.component) return true;
  }
  return false;
}

float ClipBinding::LocalTime(double elapsed) const {
  // Returning for a zero length also keeps the divisions below from dividing by zero.
  if (elapsed <= 0 || length_ <= 0) return 0.0f;
  if (elapsed < length_) return float(elapsed);  // the first pass of any wrap
  switch (wrap_) {
    // With length 2, elapsed 5 gives 1, and elapsed 2 gives 0. Working in double keeps fractions
    // of a second exact enough after long play.
    case ClipWrap::loop: return float(elapsed - double(length_) * std::floor(elapsed / double(length_)));
    case ClipWrap::ping_pong: {
      double span = 2.0 * double(length_);
      double m = elapsed - span * std::floor(elapsed / span);
      // With length 2 the span is 4: elapsed 7 leaves 3, past the turning point, so the clip plays
      // backwards at time 1.
      return float(m <= length_ ? m : 2.0 * length_ - m);
    }
    case ClipWrap::once:
    case ClipWrap::hold:
    default: return float(std::min(elapsed, double(length_)));
  }
}

void ClipBinding::Sample(float t, float weight) {
  const bool blend = weight < 1.0f;
  for (TransformTarget& target : transforms_) {
    Transform* tr = target.transform.get();
    if (!tr) continue;
    // Starting from the current pose leaves groups without curves, and single position or scale
    // axes without one, as other code set them.
    glm::vec3 p = tr->local_position();
    glm::quat q = tr->local_rotation();
    glm::vec3 s = tr->local_scale();
    if (target.groups & 1u) {
      for (int a = 0; a < 3; ++a) {
        if (target.channels[a]) p[a] = target.channels[a]->Evaluate(t);
      }
      if (blend) p = glm::mix(target.from_position, p, weight);
    }
    if (target.groups & 2u) {
      // Rotation starts from the stored angles instead of the current quaternion, because one turn
      // can be written as several sets of Euler angles and reading them back could make an axis
      // jump.
      glm::vec3 e = target.rest_euler;
      for (int a = 0; a < 3; ++a) {
        if (target.channels[3 + a]) e[a] = target.channels[3 + a]->Evaluate(t);
      }
      q = TurnFromEuler(e);
      if (blend) q = glm::slerp(target.from_rotation, q, weight);
    }
    if (target.groups & 4u) {
      for (int a = 0; a < 3; ++a) {
        if (target.channels[6 + a]) s[a] = target.channels[6 + a]->Evaluate(t);
      }
      if (blend) s = glm::mix(target.from_scale, s, weight);
    }
    tr->SetLocalPose(p, q, s);
  }
  for (PropertyTarget& target : properties_) {
    Component* c = target.component.get();
    if (!c) continue;
    float v = target.curve->Evaluate(t);
    // From 2 towards 6 at weight 0.25 gives 3.
    if (blend) v = target.from + (v - target.from) * weight;
    c->SetAnimatedProperty(target.id, v);
  }
}

// The start values stay fixed while the weight grows. Blending from the current pose instead would
// apply each frame's blend on top of the last.
void ClipBinding::CaptureBlendStart() {
  for (TransformTarget& target : transforms_) {
    if (Transform* tr = target.transform.get()) {
      target.from_position = tr->local_position();
      target.from_rotation = tr->local_rotation();
      target.from_scale = tr->local_scale();
    }
  }
  for (PropertyTarget& target : properties_) {
    if (Component* c = target.component.get()) target.from = c->GetAnimatedProperty(target.id);
  }
}

}  // namespace lumi
