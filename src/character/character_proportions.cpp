/*
 * Turns gate effects into body proportions and places the bones to match. ApplyBodyModification
 * updates a multiplier per body part, then either eases bone scales in routines or changes the
 * neck and leg lengths; PlaceBones turns those lengths into bone positions, and PlaceCollider uses
 * the body offset that PlaceBones computes. MeasureRestLengths has to run on the unmodified rig
 * before the first gate, because neck and leg targets are the rest length times the multiplier.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "character/character_proportions.h"

#include "character/body_scale.h"
#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

namespace {

constexpr float kScaleSeconds = 0.25f;
// Closer than this, the neck has no direction to grow along.
constexpr float kNeckDirectionEpsilon = 1e-5f;

// Starts and ends with no speed: a quarter of the way in time gives 0.156 of the change, halfway
// gives exactly 0.5.
float Smoothstep(float t) { return t * t * (3.0f - 2.0f * t); }

// The eased share of `duration` since `start_ticks`, and whether the
// unclamped share has reached 1.
float EasedShare(const Time& time, std::int64_t start_ticks, float duration, bool& done) {
  // Ticks are subtracted as integers before the conversion, so a long-running clock costs no
  // precision.
  double elapsed = Time::TicksToSeconds(time.GameTicks() - start_ticks);
  // A duration of zero or less counts as finished, so the target is reached on the first pass.
  double t = duration > 0.0f ? elapsed / double(duration) : 1.0;
  done = t >= 1.0;
  return Smoothstep(float(std::clamp(t, 0.0, 1.0)));
}

}  // namespace

float CharacterProportions::PerformGateProcess(float before, GateProcess gateProcess, float amount) {
  switch (gateProcess) {
    case GateProcess::add:
      return before + amount;
    case GateProcess::multiply:
      return before * amount;
    case GateProcess::subtract:
      return before - amount;
    case GateProcess::divide:
      // Dividing by zero leaves the value as it was, keeping infinities out of the bone scales.
      return amount == 0.0f ? before : before / amount;
    default:  // set and none change nothing
      return before;
  }
}

void CharacterProportions::ApplyBodyModification(GateType gate_type, GateProcess gateProcess, float amount) {
  if (owner_.IS_BOT) {
    // The rival keeps her rest proportions whatever gates she passes.
    Log::Info("ApplyBodyModification IGNORED BY BOT {} {} {}", EnumText(gate_type), EnumText(gateProcess), amount);
    return;
  }
  Log::Info("ApplyBodyModification {} {} {}", EnumText(gate_type), EnumText(gateProcess), amount);
  BodyStructureWidget* rig = owner_.body.get();
  if (!rig) return;
  // The multiplier is the bone's target local scale itself, not a factor on its present scale, so
  // these bones are taken to rest at 1.
  auto scale_pair = [&](const std::vector<Ref<Transform>>& bones, float m) {
    for (const auto& bone : bones) {
      if (bone) ScaleTo(*bone, glm::vec3(m), kScaleSeconds);
    }
  };
  switch (gate_type) {
    case GateType::head:
      head_multiplier = PerformGateProcess(head_multiplier, gateProcess, amount);
      if (rig->head_scaler_bone) ScaleTo(*rig->head_scaler_bone, glm::vec3(head_multiplier), kScaleSeconds);
      break;
    case GateType::neck:
      // With a rest distance of 0.1 and a multiplier of 1, "add 2" gives 3 and a target distance
      // of 0.3. Results below 0 or above 20 are held at those ends.
      neck_multiplier = std::clamp(PerformGateProcess(neck_multiplier, gateProcess, amount), 0.0f, 20.0f);
      owner_.StartRoutine(ScaleNeckDistanceRoutine(default_neck_distance * neck_multiplier, kScaleSeconds));
      break;
    case GateType::hands:
      hand_multiplier = std::clamp(PerformGateProcess(hand_multiplier, gateProcess, amount), 0.0f, 7.0f);
      scale_pair(rig->hands_scaler_bone, hand_multiplier);
      break;
    case GateType::arms:
      arm_multiplier = PerformGateProcess(arm_multiplier, gateProcess, amount);
      scale_pair(rig->arm_scaler_bone, arm_multiplier);
      break;
    case GateType::legs:
      // The lower limit keeps the legs from vanishing. PlaceLegChain needs some length to tell
      // which way a segment points and could not grow one back from zero.
      legs_multiplier = std::clamp(PerformGateProcess(legs_multiplier, gateProcess, amount), 0.3f, 10.0f);
      scale_pair(rig->legs_scaler_bone, legs_multiplier);
      // The lengths change at once, while the bone scales above take their 0.25 seconds.
      leg_distance = default_leg_distance * legs_multiplier;
      shin_distance = default_shin_distance * legs_multiplier;
      break;
    case GateType::ears: {
      // Updated before the head is looked up, so the multiplier is kept even when there is no head
      // to show it on.
      ears_multiplier = std::clamp(PerformGateProcess(ears_multiplier, gateProcess, amount), 0.0f, 20.0f);
      HeadWidget* head = owner_.OwnHead();
      if (!head) break;
      // Switched on before the scaling, because ScaleTo sets an inactive part's size at once
      // instead of easing it.
      if (GameObject* ears = head->ears_holder.get()) ears->SetActive(true);
      scale_pair(head->ears_scaler_bone, ears_multiplier);
      break;
    }
    default:
      break;
  }
}

void CharacterProportions::ScaleTorsoByProgress(float progress, float min, float scale_multiplier, bool animate) {
  // Stopped even when the new size is set directly; an earlier ease still running would overwrite
  // it on the next frame.
  for (RoutineHandle& r : torso_routines_) owner_.StopRoutine(r);
  BodyStructureWidget* rig = owner_.body.get();
  if (!rig) return;
  float p = std::clamp(progress, 0.0f, 1.0f);
  const float widest[3] = {1.2f, 1.5f, 1.75f};
  for (std::size_t i = 0; i < 3; ++i) {
    Transform* bone = i + 1 < rig->spine_bones.size() ? rig->spine_bones[i + 1].get() : nullptr;
    if (!bone) continue;
    // Progress 0 gives `min` and progress 1 the bone's widest size times the multiplier. With min
    // 0.8, multiplier 1 and progress 0.5, the bones at spine indices 1 to 3 get 1.0, 1.15 and
    // 1.275.
    glm::vec3 target(min + p * (widest[i] * scale_multiplier - min));
    if (animate) {
      torso_routines_[i] = ScaleTo(*bone, target, kScaleSeconds);
    } else {
      SetFlooredLocalScale(*bone, target);
    }
  }
  if (Transform* neck = rig->neck_bone.get()) {
    if (owner_.working_character_structure_build_data().head_id != BodyPartID::none) {
      // Undoes the scale inherited from the spine, so a wider torso does not widen the neck too.
      // During an animated change PlaceBones keeps correcting it.
      SetGlobalScale(*neck, glm::vec3(1.0f));
    } else {
      SetFlooredLocalScale(*neck, glm::vec3(0.001f));
    }
  }
}

RoutineHandle CharacterProportions::ScaleTo(Transform& thing, const glm::vec3& scale_to, float duration) {
  // A part switched off (a head the build does not have) takes its size at
  // once and shows it when it comes back; nothing animates it meanwhile.
  if (!thing.gameObject().active_in_hierarchy() || !owner_.gameObject().active_in_hierarchy()) {
    SetFlooredLocalScale(thing, scale_to);
    return {};
  }
  return owner_.StartRoutine(ScaleToRoutine(&thing, scale_to, duration));
}

// Eases from the scale the part has when the routine starts. The part is held as a Ref and looked
// up again after each wait, so the routine ends quietly if it is destroyed.
Routine CharacterProportions::ScaleToRoutine(Ref<Transform> thing, glm::vec3 scale_to, float duration) {
  const Time& time = owner_.world().time();
  const std::int64_t start = time.GameTicks();
  if (!thing) co_return;
  const glm::vec3 from = thing->local_scale();
  for (;;) {
    Transform* t = thing.get();
    if (!t) co_return;
    bool done = false;
    float s = EasedShare(time, start, duration, done);
    SetFlooredLocalScale(*t, glm::mix(from, scale_to, s));
    if (s >= 1.0f) co_return;
    co_await NextFrame();
  }
}

Routine CharacterProportions::ScaleNeckDistanceRoutine(float scale_to, float duration) {
  const Time& time = owner_.world().time();
  const std::int64_t start = time.GameTicks();
  // Starting from the present distance lets a second neck gate carry on from where the first has
  // got to. Only the number changes here; PlaceNeck moves the bones.
  const float from = neck_distance;
  for (;;) {
    bool done = false;
    float s = EasedShare(time, start, duration, done);
    neck_distance = from + (scale_to - from) * s;
    if (done) co_return;
    co_await NextFrame();
  }
}

void CharacterProportions::SetGlobalScale(Transform& t, const glm::vec3& globalScale) {
  // The world scale the transform would have at local scale 1 is its
  // parent's; each axis is divided by it, clamped to the bounds.
  glm::vec3 world(1.0f);
  if (Transform* parent = t.parent()) world = parent->LossyScale();
  glm::vec3 local;
  for (int i = 0; i < 3; ++i) {
    // Under a parent of world scale 2, a wanted world scale of 1 gives a local 0.5. Where the
    // parent is outside the bounds, the result no longer matches the wanted scale exactly.
    local[i] = globalScale[i] / std::clamp(world[i], global_scale_lower_bound, global_scale_upper_bound);
  }
  SetFlooredLocalScale(t, local);
}

float CharacterProportions::CalculateBodyPositionOffsetY() const {
  return (leg_distance - default_leg_distance) + (shin_distance - default_shin_distance);
}

// Whatever pose the rig stands in now becomes the rest length, so this must not run after a gate
// has changed it. A missing bone counts as a distance of 1, and a left leg chain of fewer than
// four bones leaves the leg lengths unchanged. The right leg uses the left one's lengths.
void CharacterProportions::MeasureRestLengths() {
  BodyStructureWidget* rig = owner_.body.get();
  if (!rig) return;
  auto distance = [](const Ref<Transform>& a, const Ref<Transform>& b) {
    return (a && b) ? glm::distance(a->Position(), b->Position()) : 1.0f;
  };
  default_neck_distance = neck_distance = distance(rig->neck_bone, rig->head_scaler_bone);
  const auto& chain = rig->legs_bone_chain_Left;
  if (chain.size() >= 4) {
    default_leg_distance = leg_distance = distance(chain[1], chain[2]);
    default_shin_distance = shin_distance = distance(chain[2], chain[3]);
  }
}

// ------------------------------------------------------ bone placement --

void CharacterProportions::PlaceNeck(HeadWidget& head) {
  BodyStructureWidget* rig = owner_.body.get();
  Transform* neck = rig->neck_bone.get();
  Transform* head_scaler_bone = rig->head_scaler_bone.get();
  Transform* inner = head.internal_neck_bone.get();
  Transform* scaler = head.head_scaler.get();
  if (!neck || !head_scaler_bone || !inner || !scaler) return;
  glm::vec3 along = scaler->Position() - inner->Position();
  float length = glm::length(along);
  // A neck shrunk to nothing keeps the last way it pointed, so the next
  // neck gate grows it again.
  if (length > kNeckDirectionEpsilon) last_neck_direction_ = along / length;
  const glm::vec3 d = last_neck_direction_;
  head_scaler_bone->SetPosition(neck->Position() + d * neck_distance);
  scaler->SetPosition(inner->Position() + d * neck_distance);
}

// Slides the `to` bone along the line from the `from` bone until they are `length` apart, keeping
// the direction the animation gave it. Only `to` is checked against the chain, so `from` must be
// the smaller index.
void CharacterProportions::PlaceLegChain(const std::vector<Ref<Transform>>& chain, std::size_t from, std::size_t to,
                                             float length) {
  if (to >= chain.size()) return;
  Transform* a = chain[from].get();
  Transform* b = chain[to].get();
  if (!a || !b) return;
  glm::vec3 pa = a->Position();
  glm::vec3 along = b->Position() - pa;
  float current = glm::length(along);
  if (current <= kNeckDirectionEpsilon) return;
  // A segment already at its length is left alone, which saves a transform write and keeps
  // rounding from creeping in.
  if (std::fabs(current - length) <= 1e-6f * std::max(1.0f, length)) return;
  b->SetPosition(pa + along * (length / current));
}

void CharacterProportions::PlaceBones() {
  BodyStructureWidget* rig = owner_.body.get();
  if (!rig) return;
  if (Transform* h = owner_.holder.get(); h && h->local_position() != character_position_offset) {
    h->SetLocalPosition(character_position_offset);
  }
  Transform& body_transform = rig->transform();
  if (body_transform.local_position() != body_position_offset) body_transform.SetLocalPosition(body_position_offset);

  HeadWidget* head = owner_.active_head_widget();
  if (head) PlaceNeck(*head);

  // Thighs come before shins, so each shin is measured from where its knee has ended up.
  PlaceLegChain(rig->legs_bone_chain_Left, 1, 2, leg_distance);
  PlaceLegChain(rig->legs_bone_chain_Right, 1, 2, leg_distance);
  PlaceLegChain(rig->legs_bone_chain_Left, 2, 3, shin_distance);
  PlaceLegChain(rig->legs_bone_chain_Right, 2, 3, shin_distance);

  body_position_offset.y = CalculateBodyPositionOffsetY();
  // The lift shows in the frame the legs change, so the collider's next
  // step never sees the body a frame behind its legs.
  if (body_transform.local_position() != body_position_offset) body_transform.SetLocalPosition(body_position_offset);

  Transform* neck = rig->neck_bone.get();
  bool has_head = owner_.working_character_structure_build_data().head_id != BodyPartID::none;
  if (head && has_head && neck) {
    Transform* torso = rig->spine_1_scaler_bone.get();
    // With the torso collapsed, the head sits on the lowest listed spine bone instead of the neck
    // but still turns with the neck.
    bool no_torso = torso && IsCollapsedScale(torso->local_scale().x);
    Transform* seat = (no_torso && !rig->spine_bones.empty() && rig->spine_bones[0]) ? rig->spine_bones[0].get() : neck;
    head->transform().SetPositionAndRotation(seat->Position(), neck->Rotation());
    if (Transform* scaler = head->head_scaler.get(); scaler && rig->head_scaler_bone) {
      // A head gate scales only the rig's bone; this copy is what passes the size on to the head
      // widget.
      SetFlooredLocalScale(*scaler, rig->head_scaler_bone->local_scale());
      if (!no_torso && scaler->local_rotation() != rig->head_scaler_bone->local_rotation()) {
        scaler->SetLocalRotation(rig->head_scaler_bone->local_rotation());
      }
    }
  }
  if (neck) {
    if (has_head) {
      // Repeated on each call, since a torso still easing changes the scale the neck inherits.
      SetGlobalScale(*neck, glm::vec3(1.0f));
    } else {
      SetFlooredLocalScale(*neck, glm::vec3(0.001f));
    }
  }
}

void CharacterProportions::PlaceCollider() {
  Collider* collider = owner_.main_collider.get();
  BodyStructureWidget* rig = owner_.body.get();
  if (!collider || !rig) return;
  // Taking the leg lift off again keeps the collider where the body would be on rest-length legs.
  // Run this after PlaceBones, so the offset matches the body's present position. The rotation is
  // the fixed upright one, so the collider does not lean with the body.
  collider->transform().SetPositionAndRotation(rig->transform().Position() - body_position_offset,
                                               EulerDegrees(upright_rotation));
}

}  // namespace lumi
