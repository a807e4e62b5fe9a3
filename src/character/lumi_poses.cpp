/*
 * Works out Lumi's body poses from the clock: a pose function fills a set of joint angles in
 * degrees and hands it to Apply as its last step. Stride, Astride and Dance only build and return
 * the angles, so a pose can still change them before they are applied. Nothing is remembered
 * between calls; the inputs are the pose time and the parameters "move_blend" and
 * "selected_dance", so equal inputs give equal angles. Mirrored limbs share the sign of x and take
 * opposite signs of z. A table ties the functions to their names and is registered during static
 * initialisation, before a pose can be looked up by name.
 */
#include "character/lumi_poses.h"

#include "character/pose_offsets.h"

namespace lumi {

namespace {

using namespace poses;

// The walk that becomes a run as `blend` goes from 0 to 1; at 0 she
// stands. Legs and arms swing in opposition, knees lift on the forward
// swing, the body leans into the run.
Offsets Stride(float t, float blend) {
  blend = std::clamp(blend, 0.0f, 1.0f);
  Offsets o = Standing(t);
  // Fades the stride in over the first tenth of the blend, so she eases out of standing instead of
  // starting with a full step. At blend 0.05 amount is 0.5 and the thigh swing is (22 + 1.65) *
  // 0.5, about 11.8 degrees; from 0.1 upwards only the blend terms still grow.
  float amount = std::clamp(blend / 0.1f, 0.0f, 1.0f);
  // Leaves the standing pose untouched. Without this return the assignments below would write
  // zeros over the x angles Standing may have set.
  if (amount <= 0.0f) return o;
  // The stride rate is fixed at 1.7 cycles a second; a higher blend makes the steps larger, not
  // quicker.
  float phase = t * 1.7f * kTau;
  float swing = std::sin(phase);
  // From a full walk to a full run the limits grow with blend: at 1 the thighs swing 55 degrees,
  // the knees bend up to 85 more than their base and the arms swing 48.
  float thigh = (22.0f + 33.0f * blend) * amount;
  float knee = (25.0f + 60.0f * blend) * amount;
  float arm = (18.0f + 30.0f * blend) * amount;
  o[kThighL].x = -thigh * swing;
  o[kThighR].x = thigh * swing;
  // The 1.2 radian lead bends the knee most before the thigh reaches its forward limit. Cutting
  // the sine at zero keeps the knee from bending backwards, and the added 5 degrees keeps the leg
  // from locking straight. The right knee runs half a cycle later.
  o[kKneeL].x = knee * std::max(0.0f, std::sin(phase + 1.2f)) + 5.0f * amount;
  o[kKneeR].x = knee * std::max(0.0f, std::sin(phase + 1.2f + 3.14159f)) + 5.0f * amount;
  o[kShoulderL].x = arm * swing;
  o[kShoulderR].x = -arm * swing;
  o[kElbowL].x = o[kElbowR].x = -(15.0f + 70.0f * blend) * amount;
  o[kSpine].x = (4.0f + 10.0f * blend) * amount;
  // Chest and hips turn against each other. They scale with blend rather than amount, so the twist
  // is slight in a walk (0.8 degrees at 0.1) and full only in a run.
  o[kChest].y = 8.0f * blend * swing;
  o[kHip].y = -6.0f * blend * swing;
  // A foot tilts only while its own thigh is behind the body: for the left one that is when swing
  // is negative.
  o[kFootL].x = -10.0f * amount * std::max(0.0f, -swing);
  o[kFootR].x = -10.0f * amount * std::max(0.0f, swing);
  return o;
}

// Sitting astride, holding the reins; the bob follows the mount's speed.
Offsets Astride(float t, float speed) {
  Offsets o;
  // The clamp holds the size of the bob between 2 degrees at rest and 8 at full speed, whatever
  // the parameter holds.
  float bob = (2.0f + 6.0f * std::clamp(speed, 0.0f, 1.0f)) * Wave(t, 2.2f);
  o[kThighL] = {-75.0f, 0.0f, -28.0f};
  o[kThighR] = {-75.0f, 0.0f, 28.0f};
  o[kKneeL].x = o[kKneeR].x = 80.0f;
  o[kShoulderL] = {-40.0f + bob, 0.0f, 6.0f};
  o[kShoulderR] = {-40.0f + bob, 0.0f, -6.0f};
  o[kElbowL].x = o[kElbowR].x = -50.0f;
  o[kSpine].x = 10.0f + bob;
  // The neck takes back half of the bob so the head stays steadier than the back. With bob at 5
  // the spine is at 15 and the neck at -8.5.
  o[kNeck].x = -6.0f - 0.5f * bob;
  return o;
}

// ------------------------------------------------------------ the poses --

void IdlePose(PoseContext& pose) { Apply(pose, Standing(pose.time())); }

// Shares "move_blend" with the riding pose; here it chooses between standing, walking and running.
void LocomotionPose(PoseContext& pose) { Apply(pose, Stride(pose.time(), pose.GetFloat("move_blend"))); }

// Reads "move_blend" as the speed of the mount, which changes only how strongly she bobs.
void RidePose(PoseContext& pose) { Apply(pose, Astride(pose.time(), pose.GetFloat("move_blend"))); }

// A front crawl: the arms turn full circles half a turn apart while the legs kick in opposition.
void SwimPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  // Climbs from 0 to 360 and starts again, 0.9 turns a second. The jump back does not show, since
  // 360 and 0 are the same arm position.
  float stroke = std::fmod(t * 0.9f, 1.0f) * 360.0f;
  // Lying in the water: the whole body tips forward from the hips.
  o[kHip].x = 75.0f;
  // Bends the head back up against the 75 degree tip, so she looks ahead and not straight down.
  o[kNeck].x = -50.0f;
  o[kShoulderL].x = -stroke;
  // Wrapped to stay within one turn: with stroke at 270 the right arm is at 450 - 360 = 90.
  o[kShoulderR].x = -std::fmod(stroke + 180.0f, 360.0f);
  o[kElbowL].x = o[kElbowR].x = -20.0f;
  o[kThighL].x = 18.0f * Wave(t, 3.0f);
  o[kThighR].x = -18.0f * Wave(t, 3.0f);
  o[kKneeL].x = o[kKneeR].x = 12.0f;
  Apply(pose, o);
}

// Quick short steps with the arms out for balance. The offset of -20 moves the whole thigh swing
// forward: with step at 1 the left thigh is at -50 and the right at +10.
void RunOnBallPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  float step = Wave(t, 3.0f);
  o[kThighL].x = -30.0f * step - 20.0f;
  o[kThighR].x = 30.0f * step - 20.0f;
  // Only the leg that is swinging forward gets the extra bend, up to 60 degrees; the other knee
  // rests at 35.
  o[kKneeL].x = 35.0f + 25.0f * std::max(0.0f, step);
  o[kKneeR].x = 35.0f + 25.0f * std::max(0.0f, -step);
  float wobble = Wave(t, 1.1f);
  // Both arms add the same wobble instead of mirrored ones, so they tip together like a balancing
  // pole, in time with the spine's lean.
  o[kShoulderL].z = -70.0f + 12.0f * wobble;
  o[kShoulderR].z = 70.0f + 12.0f * wobble;
  o[kElbowL].x = o[kElbowR].x = -20.0f;
  o[kSpine] = {12.0f, 0.0f, 6.0f * wobble};
  Apply(pose, o);
}

// Here the spine tips forward and not the hips, so the thighs need their own -85 to come under the
// body.
void CrawlPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  float step = Wave(t, 1.2f);
  o[kSpine].x = 80.0f;
  o[kNeck].x = -60.0f;
  // Opposite arm and leg reach together. With step at 1 the left arm is at -105 and the right
  // thigh at -100, while the right arm is at -55 and the left thigh at -70.
  o[kShoulderL].x = -80.0f - 25.0f * step;
  o[kShoulderR].x = -80.0f + 25.0f * step;
  o[kThighL].x = -85.0f + 15.0f * step;
  o[kThighR].x = -85.0f - 15.0f * step;
  o[kKneeL].x = o[kKneeR].x = 95.0f;
  Apply(pose, o);
}

// She stands sideways on the board: the spine turns 70 degrees and the neck turns 60 back, so she
// still looks nearly ahead. The arms tip together with the sway, as in the ball pose.
void SurfPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  float sway = Wave(t, 0.6f);
  o[kSpine] = {0.0f, 70.0f, 5.0f * sway};
  o[kNeck].y = -60.0f;
  o[kShoulderL].z = -75.0f + 8.0f * sway;
  o[kShoulderR].z = 75.0f + 8.0f * sway;
  o[kThighL] = {-20.0f, 0.0f, -22.0f};
  o[kThighR] = {-20.0f, 0.0f, 22.0f};
  o[kKneeL].x = o[kKneeR].x = 35.0f + 6.0f * sway;
  Apply(pose, o);
}

// Lies forward along the mount with arms and legs round it. Unlike the riding pose it reads no
// speed, so the bob stays the same size at a standstill and at full pace.
void HugMountPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  float bob = 3.0f * Wave(t, 1.5f);
  o[kSpine].x = 50.0f + bob;
  o[kNeck].x = -20.0f;
  o[kShoulderL] = {-80.0f, 0.0f, 25.0f};
  o[kShoulderR] = {-80.0f, 0.0f, -25.0f};
  o[kElbowL].x = o[kElbowR].x = -60.0f;
  o[kThighL] = {-70.0f, 0.0f, -30.0f};
  o[kThighR] = {-70.0f, 0.0f, 30.0f};
  o[kKneeL].x = o[kKneeR].x = 70.0f;
  Apply(pose, o);
}

// One arm stretches ahead and the other trails by her side.
void FlyingPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  float flutter = Wave(t, 2.5f);
  // Flat out in the air, from the hips.
  o[kHip].x = 75.0f;
  // Leaves about 20 of the 75 degrees, so the face looks along the flight.
  o[kNeck].x = -55.0f;
  o[kShoulderR].x = -170.0f;
  o[kShoulderL] = {10.0f, 0.0f, -12.0f};
  o[kElbowL].x = -10.0f;
  o[kThighL].x = 10.0f + 5.0f * flutter;
  o[kThighR].x = 10.0f - 5.0f * flutter;
  // The knee flutters with its own thigh. The base of 12 is larger than the swing of 10, which
  // keeps it from bending backwards.
  o[kKneeL].x = 12.0f + 10.0f * flutter;
  o[kKneeR].x = 12.0f - 10.0f * flutter;
  Apply(pose, o);
}

// The dances the store sells, by "selected_dance": 0 the normal dance,
// 1 chicken, 2 the horse-riding dance, 3 snake, 4 zombie, 5 robot, 6 twist.
Offsets Dance(float t, int dance) {
  Offsets o;
  // A value without a case of its own, negative ones included, falls to the normal dance, so a bad
  // selection still dances.
  switch (dance) {
    case 1: {  // chicken: elbows flap, the head pecks
      float flap = Wave(t, 4.0f);
      o[kShoulderL] = {-30.0f, 0.0f, -40.0f - 30.0f * flap};
      o[kShoulderR] = {-30.0f, 0.0f, 40.0f + 30.0f * flap};
      o[kElbowL].x = o[kElbowR].x = -110.0f;
      // Same rate as the flap but shifted in phase, so the peck does not land exactly on the wing
      // beat.
      o[kNeck].x = 25.0f * Wave(t, 4.0f, 1.0f);
      o[kKneeL].x = o[kKneeR].x = 30.0f + 10.0f * flap;
      o[kThighL].x = o[kThighR].x = -20.0f;
      o[kSpine].x = 15.0f;
      break;
    }
    case 2: {  // the horse-riding dance: wrists crossed, hopping from foot to foot
      // The two hops are half a cycle apart and cut at zero, so while one leg is lifted the other
      // stands with its knee at 10.
      float hop_l = std::max(0.0f, Wave(t, 2.0f));
      float hop_r = std::max(0.0f, Wave(t, 2.0f, 3.14159f));
      o[kShoulderL] = {-60.0f, 0.0f, 25.0f};
      o[kShoulderR] = {-60.0f, 0.0f, -25.0f};
      // Twice the hop rate, which gives the arms one full bounce for each foot.
      o[kElbowL].x = o[kElbowR].x = -60.0f + 10.0f * Wave(t, 4.0f);
      o[kThighL].x = -45.0f * hop_l;
      o[kThighR].x = -45.0f * hop_r;
      o[kKneeL].x = 70.0f * hop_l + 10.0f;
      o[kKneeR].x = 70.0f * hop_r + 10.0f;
      o[kSpine].x = 10.0f;
      break;
    }
    case 3: {  // snake: a wave runs up the body and out along the arms
      // The phase grows by one radian from joint to joint, and the arms carry on from the chest:
      // the shoulders share its phase and the elbows share the neck's. Equal phases would make her
      // sway as one stiff piece.
      o[kSpine].z = 15.0f * Wave(t, 1.0f);
      o[kChest].z = -20.0f * Wave(t, 1.0f, 1.0f);
      o[kNeck].z = 18.0f * Wave(t, 1.0f, 2.0f);
      o[kShoulderL].z = -90.0f + 25.0f * Wave(t, 1.0f, 1.0f);
      o[kShoulderR].z = 90.0f + 25.0f * Wave(t, 1.0f, 1.0f);
      o[kElbowL].z = -35.0f * Wave(t, 1.0f, 2.0f);
      o[kElbowR].z = -35.0f * Wave(t, 1.0f, 2.0f);
      o[kKneeL].x = o[kKneeR].x = 20.0f;
      break;
    }
    case 4: {  // zombie: arms out straight, lolling head, a slow stagger
      // Legs, arms and head run at different rates, so they drift in and out of step and the
      // stagger looks uneven.
      float stagger = Wave(t, 0.7f);
      o[kShoulderL].x = o[kShoulderR].x = -90.0f + 5.0f * Wave(t, 0.9f);
      o[kNeck] = {15.0f, 0.0f, 25.0f + 6.0f * Wave(t, 0.5f)};
      o[kThighL].x = -18.0f * stagger;
      o[kThighR].x = 18.0f * stagger;
      o[kKneeL].x = o[kKneeR].x = 20.0f;
      o[kSpine].z = 6.0f * stagger;
      break;
    }
    case 5: {  // robot: snaps between four square poses
      // Each pose holds for 0.35 s and the cycle lasts 1.4 s. At t = 1.1 key is 3: left arm out to
      // the side, right arm forward with its elbow bent, head turned to -30 and the knees dipped.
      int key = int(t / 0.35f) % 4;
      float up = (key % 2 == 0) ? 1.0f : -1.0f;
      // The arms trade places after two keys: one points forward through x while the other points
      // sideways through z.
      o[kShoulderL] = {key < 2 ? -90.0f : 0.0f, 0.0f, key < 2 ? 0.0f : -90.0f};
      o[kShoulderR] = {key < 2 ? 0.0f : -90.0f, 0.0f, key < 2 ? 90.0f : 0.0f};
      // Flips on every key, so exactly one elbow is bent at a time.
      o[kElbowL].x = -90.0f * (up > 0 ? 1.0f : 0.0f);
      o[kElbowR].x = -90.0f * (up > 0 ? 0.0f : 1.0f);
      o[kNeck].y = 30.0f * up;
      o[kKneeL].x = o[kKneeR].x = key == 3 ? 30.0f : 5.0f;
      o[kThighL].x = o[kThighR].x = key == 3 ? -15.0f : 0.0f;
      break;
    }
    case 6: {  // twist: hips and shoulders turn against each other
      float twist = Wave(t, 1.5f);
      // The three turns cancel out: 35 - 25 - 10 is 0 for any twist. Changing one of them alone
      // would swing her round as a whole.
      o[kSpine].y = 35.0f * twist;
      o[kHip].y = -25.0f * twist;
      o[kChest].y = -10.0f * twist;
      o[kShoulderL] = {-30.0f, 0.0f, -20.0f};
      o[kShoulderR] = {-30.0f, 0.0f, 20.0f};
      o[kElbowL].x = o[kElbowR].x = -90.0f;
      o[kThighL].x = o[kThighR].x = -25.0f;
      o[kKneeL].x = o[kKneeR].x = 40.0f + 8.0f * Wave(t, 3.0f);
      break;
    }
    default: {  // the normal dance: arms waving high, hips swaying, knees bouncing
      // The same sign on both arms makes them sway to one side together: with the wave at 1 they
      // are at -120 and 160.
      o[kShoulderL].z = -140.0f + 20.0f * Wave(t, 1.0f);
      o[kShoulderR].z = 140.0f + 20.0f * Wave(t, 1.0f);
      o[kElbowL].x = o[kElbowR].x = -25.0f;
      o[kHip].z = 8.0f * Wave(t, 1.0f);
      o[kSpine].z = -6.0f * Wave(t, 1.0f);
      // The cut at zero gives a dip followed by a rest. At twice the rate of the sway, there is a
      // bounce for each side.
      float bounce = std::max(0.0f, Wave(t, 2.0f));
      o[kKneeL].x = o[kKneeR].x = 12.0f + 18.0f * bounce;
      o[kThighL].x = o[kThighR].x = -8.0f - 10.0f * bounce;
      o[kNeck].z = 10.0f * Wave(t, 1.0f, 0.5f);
      break;
    }
  }
  return o;
}

// The selection is read at every evaluation, so a change of "selected_dance" shows at once,
// without restarting the clock.
void DancePose(PoseContext& pose) { Apply(pose, Dance(pose.time(), pose.GetInteger("selected_dance"))); }

// Here the arm waves are mirrored, unlike the normal dance, so both arms pump up and down
// together: at a wave of 1 they are at -140 and 140.
void VictoryPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  o[kShoulderL].z = -150.0f + 10.0f * Wave(t, 3.0f);
  o[kShoulderR].z = 150.0f - 10.0f * Wave(t, 3.0f);
  o[kElbowL].x = o[kElbowR].x = -10.0f;
  o[kNeck].x = -20.0f;
  o[kSpine].x = -5.0f;
  o[kThighL].z = -10.0f;
  o[kThighR].z = 10.0f;
  float bounce = std::max(0.0f, Wave(t, 2.0f));
  o[kKneeL].x = o[kKneeR].x = 10.0f + 15.0f * bounce;
  Apply(pose, o);
}

// Hands over the face, shoulders and back heaving.
void CryPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  // The absolute value turns both halves of the wave into a sob, so she only ever heaves one way
  // from the rest pose and twice per cycle.
  float sob = std::fabs(Wave(t, 2.0f));
  o[kShoulderL] = {-120.0f + 5.0f * sob, 0.0f, 20.0f};
  o[kShoulderR] = {-120.0f + 5.0f * sob, 0.0f, -20.0f};
  o[kElbowL].x = o[kElbowR].x = -130.0f;
  o[kNeck].x = 30.0f;
  o[kSpine].x = 10.0f + 6.0f * sob;
  o[kKneeL].x = o[kKneeR].x = 10.0f;
  Apply(pose, o);
}

// Every angle is scaled by the one arc, so limbs leave the neutral pose and return to it together.
// It depends on the pose time starting at take-off.
void JumpPose(PoseContext& pose) {
  float a = Arc(pose.time(), 0.7f);
  Offsets o;
  o[kShoulderL] = {-160.0f * a, 0.0f, -10.0f * a};
  o[kShoulderR] = {-160.0f * a, 0.0f, 10.0f * a};
  o[kThighL].x = o[kThighR].x = -60.0f * a;
  o[kKneeL].x = o[kKneeR].x = 90.0f * a;
  o[kNeck].x = -15.0f * a;
  Apply(pose, o);
}

// A smaller, shorter hop than the full jump: the arms lift out to the sides instead of overhead
// and the head stays level.
void SimpleJumpPose(PoseContext& pose) {
  float a = Arc(pose.time(), 0.5f);
  Offsets o;
  o[kShoulderL].z = -65.0f * a;
  o[kShoulderR].z = 65.0f * a;
  o[kThighL].x = o[kThighR].x = -50.0f * a;
  o[kKneeL].x = o[kKneeR].x = 80.0f * a;
  Apply(pose, o);
}

// A cartwheel in the air: the whole body rolls once.
void SideAirJumpPose(PoseContext& pose) {
  // The roll uses linear progress and the limbs use the arc. After 0.6 s the roll stays at -360,
  // which looks the same as 0, so she ends upright however long the pose is held; at 0.3 s she is
  // upside down at -180.
  float s = std::clamp(pose.time() / 0.6f, 0.0f, 1.0f);
  float a = Arc(pose.time(), 0.6f);
  Offsets o;
  o[kSpine].z = -360.0f * s;
  o[kShoulderL].z = -80.0f * a;
  o[kShoulderR].z = 80.0f * a;
  o[kThighL] = {-20.0f * a, 0.0f, -30.0f * a};
  o[kThighR] = {-20.0f * a, 0.0f, 30.0f * a};
  Apply(pose, o);
}

// A forward somersault, tucked.
void FlipForwardPose(PoseContext& pose) {
  // The clamp stops the turn after one full somersault. The tuck follows the arc instead, because
  // it has to open again while the turn only goes on.
  float s = std::clamp(pose.time() / 0.6f, 0.0f, 1.0f);
  float a = Arc(pose.time(), 0.6f);
  Offsets o;
  o[kSpine].x = 360.0f * s;
  o[kThighL].x = o[kThighR].x = -100.0f * a;
  o[kKneeL].x = o[kKneeR].x = 120.0f * a;
  o[kShoulderL].x = o[kShoulderR].x = -70.0f * a;
  o[kElbowL].x = o[kElbowR].x = -90.0f * a;
  o[kNeck].x = 30.0f * a;
  Apply(pose, o);
}

// Landing: a crouch that springs back up.
void LandPose(PoseContext& pose) {
  // Runs backwards from 1: the crouch is deepest at the first moment and gone after 0.4 s. At 0.1
  // s a is 0.75, giving thighs at -37.5 and knees at 60.
  float a = 1.0f - std::clamp(pose.time() / 0.4f, 0.0f, 1.0f);
  Offsets o;
  o[kThighL].x = o[kThighR].x = -50.0f * a;
  o[kKneeL].x = o[kKneeR].x = 80.0f * a;
  o[kSpine].x = 25.0f * a;
  o[kShoulderL] = {-35.0f * a, 0.0f, -20.0f * a};
  o[kShoulderR] = {-35.0f * a, 0.0f, 20.0f * a};
  Apply(pose, o);
}

// Leans back with the left leg stretched ahead and the right one folded under. Only the head
// moves, a small shake around the 30 degrees that keep her looking forward.
void SlidePose(PoseContext& pose) {
  Offsets o;
  o[kSpine].x = -45.0f;
  o[kThighL].x = -80.0f;
  o[kKneeL].x = 5.0f;
  o[kThighR].x = -20.0f;
  o[kKneeR].x = 90.0f;
  o[kShoulderL] = {40.0f, 0.0f, -30.0f};
  o[kShoulderR] = {40.0f, 0.0f, 30.0f};
  o[kNeck].x = 30.0f + 3.0f * Wave(pose.time(), 4.0f);
  Apply(pose, o);
}

// Running along a wall on her left: the body leans away from it.
void RunOnWallPose(PoseContext& pose) {
  // Takes the full run whatever "move_blend" says, then sets only the z of spine and neck, so the
  // run's forward lean of 14 degrees on x survives. The neck gives back 20 of the 35 degrees of
  // side lean.
  Offsets o = Stride(pose.time(), 1.0f);
  o[kSpine].z = 35.0f;
  o[kNeck].z = -20.0f;
  Apply(pose, o);
}

// Curled into a ball, arms round the knees; a fast small shake of the spine stands for the
// rattling.
void InBarrelPose(PoseContext& pose) {
  float shake = 3.0f * Wave(pose.time(), 5.0f);
  Offsets o;
  o[kThighL].x = o[kThighR].x = -110.0f;
  o[kKneeL].x = o[kKneeR].x = 130.0f;
  o[kSpine].x = 40.0f + shake;
  o[kShoulderL] = {-70.0f, 0.0f, 20.0f};
  o[kShoulderR] = {-70.0f, 0.0f, -20.0f};
  o[kElbowL].x = o[kElbowR].x = -70.0f;
  o[kNeck].x = 35.0f;
  Apply(pose, o);
}

// A hand on the hip, the other waving high.
void PosePose(PoseContext& pose) {
  Offsets o;
  o[kShoulderL] = {0.0f, 0.0f, -45.0f};
  o[kElbowL] = {-100.0f, 40.0f, 0.0f};
  o[kShoulderR].z = 155.0f;
  // The raised forearm is the only part that moves; the rest is a held pose.
  o[kElbowR].z = 20.0f * Wave(pose.time(), 1.5f);
  o[kHip].z = 8.0f;
  o[kNeck].z = -12.0f;
  o[kThighR] = {-10.0f, 0.0f, 5.0f};
  o[kKneeR].x = 15.0f;
  Apply(pose, o);
}

// Both arms straight overhead and the head tilted back to look at what they hold. The slow sway of
// the spine keeps the pose from looking frozen.
void HoldUpItemPose(PoseContext& pose) {
  Offsets o;
  o[kShoulderL] = {-170.0f, 0.0f, 10.0f};
  o[kShoulderR] = {-170.0f, 0.0f, -10.0f};
  o[kElbowL].x = o[kElbowR].x = -15.0f;
  o[kNeck].x = -25.0f;
  o[kSpine].x = -5.0f + 2.0f * Wave(pose.time(), 0.8f);
  o[kKneeL].x = o[kKneeR].x = 5.0f;
  Apply(pose, o);
}

// Hands together at the chest, a small bow.
void ThankfulPose(PoseContext& pose) {
  Offsets o;
  o[kShoulderL] = {-45.0f, 0.0f, 30.0f};
  o[kShoulderR] = {-45.0f, 0.0f, -30.0f};
  o[kElbowL].x = o[kElbowR].x = -100.0f;
  o[kNeck].x = 25.0f + 5.0f * Wave(pose.time(), 1.0f);
  o[kSpine].x = 10.0f;
  Apply(pose, o);
}

// A hug with one foot popped up behind.
void HugVictoryPose(PoseContext& pose) {
  Offsets o;
  o[kShoulderL] = {-85.0f, 0.0f, 35.0f};
  o[kShoulderR] = {-85.0f, 0.0f, -35.0f};
  o[kElbowL].x = o[kElbowR].x = -70.0f;
  o[kKneeR].x = 90.0f;
  o[kNeck].z = 15.0f;
  o[kSpine].x = 10.0f + 2.0f * Wave(pose.time(), 1.0f);
  Apply(pose, o);
}

// A hand on the heart, the other reaching out, a knee popped.
void CoupleReactionPose(PoseContext& pose) {
  Offsets o;
  o[kShoulderR] = {-40.0f, 0.0f, -25.0f};
  o[kElbowR].x = -120.0f;
  o[kShoulderL] = {-30.0f, 0.0f, -60.0f};
  o[kNeck] = {-10.0f, 0.0f, 20.0f};
  o[kKneeL].x = 60.0f;
  // The sway rides on a lean of 6 and is only 2 wide, so she stays tipped to the same side.
  o[kSpine].z = 6.0f + 2.0f * Wave(pose.time(), 0.7f);
  Apply(pose, o);
}

// The catwalk pose of the requirements panel: hand on hip, the other arm
// raised across, legs crossed.
void RequirementsImagePose(PoseContext& pose) {
  Offsets o;
  o[kShoulderL] = {0.0f, 0.0f, -40.0f};
  o[kElbowL] = {-110.0f, 40.0f, 0.0f};
  o[kShoulderR] = {-30.0f, 0.0f, 120.0f};
  o[kThighL] = {-10.0f, 0.0f, 15.0f};
  o[kThighR].z = -5.0f;
  o[kNeck] = {0.0f, 20.0f, -10.0f};
  // The sway is a single degree around the tilt of -10, little enough for the pose to read as a
  // still picture.
  o[kHip].z = -10.0f + Wave(pose.time(), 0.5f);
  Apply(pose, o);
}


// The names are what a pose is looked up by, so renaming one here breaks whatever asks for the old
// name. A new pose function does nothing until it has a row.
constexpr Registration kLumiPoses[] = {
    {"lumi_idle", IdlePose},
    {"lumi_locomotion", LocomotionPose},
    {"lumi_ride", RidePose},
    {"lumi_swim", SwimPose},
    {"lumi_run_on_ball", RunOnBallPose},
    {"lumi_crawl", CrawlPose},
    {"lumi_surf", SurfPose},
    {"lumi_hug_pose_mount", HugMountPose},
    {"lumi_flying", FlyingPose},
    {"lumi_dance", DancePose},
    {"lumi_victory", VictoryPose},
    {"lumi_cry", CryPose},
    {"lumi_jump", JumpPose},
    {"lumi_simple_jump", SimpleJumpPose},
    {"lumi_side_air_jump", SideAirJumpPose},
    {"lumi_flip_forward", FlipForwardPose},
    {"lumi_land", LandPose},
    {"lumi_slide", SlidePose},
    {"lumi_left_run_on_wall", RunOnWallPose},
    {"lumi_in_barrel", InBarrelPose},
    {"lumi_pose", PosePose},
    {"lumi_hold_up_item", HoldUpItemPose},
    {"lumi_thankful", ThankfulPose},
    {"lumi_hug_victory", HugVictoryPose},
    {"lumi_couple_reaction", CoupleReactionPose},
    {"lumi_requirements_image_pose", RequirementsImagePose},
};

// Exists for the effect of its initialiser: the call registers the table during static
// initialisation. The value is not read, hence the attribute.
[[maybe_unused]] const bool kLumiPosesRegistered = RegisterOverLumiBones(kLumiPoses);

}  // namespace

// Asks the shared registry and not the table above, so a name registered elsewhere is found too.
// Call it after static initialisation; before that the table may not be registered yet.
bool IsLumiPoseRegistered(std::string_view name) { return PoseRoutines::Find(name) != nullptr; }

}  // namespace lumi
