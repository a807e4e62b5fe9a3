// The poses of the figures built on the Lumi's bone names: the boyfriend
// at the finish and the cheering crowd share her poses and add these.
#include "character/pose_offsets.h"

namespace lumi {

namespace {

using namespace poses;

// Arms open and wrapped forward round someone his height, rocking gently.
void BoyHugPose(PoseContext& pose) {
  float rock = Wave(pose.time(), 0.8f);
  Offsets o;
  o[kShoulderL] = {-80.0f, 0.0f, 30.0f};
  o[kShoulderR] = {-80.0f, 0.0f, -30.0f};
  o[kElbowL] = {-65.0f, 0.0f, 0.0f};
  o[kElbowR] = {-65.0f, 0.0f, 0.0f};
  o[kSpine].x = 6.0f;
  o[kSpine].z = 3.0f * rock;
  o[kNeck] = {15.0f, 0.0f, -10.0f};
  Apply(pose, o);
}

// Both forearms held out level, palms up, as if carrying a present.
void BoyCarryPose(PoseContext& pose) {
  Offsets o = Standing(pose.time());
  o[kShoulderL] = {-30.0f, 0.0f, 12.0f};
  o[kShoulderR] = {-30.0f, 0.0f, -12.0f};
  o[kElbowL].x = o[kElbowR].x = -65.0f;
  o[kNeck].x = 12.0f;
  Apply(pose, o);
}

// Shoulders fallen, head hung, a hand wiping an eye.
void BoySadPose(PoseContext& pose) {
  float sob = std::fabs(Wave(pose.time(), 1.2f));
  Offsets o;
  o[kShoulderL].z = 4.0f;
  o[kShoulderR] = {-115.0f + 6.0f * sob, 0.0f, -25.0f};
  o[kElbowR].x = -125.0f;
  o[kNeck].x = 28.0f + 4.0f * sob;
  o[kSpine].x = 8.0f;
  o[kChest].x = 6.0f;
  Apply(pose, o);
}

// The crowd's cheer by "cheer_version": 0 arms thrown up, bouncing on the
// knees; 1 clapping above the head.
void CrowdCheerPose(PoseContext& pose) {
  float t = pose.time();
  Offsets o;
  float bounce = std::max(0.0f, Wave(t, 2.2f));
  o[kKneeL].x = o[kKneeR].x = 8.0f + 22.0f * bounce;
  o[kThighL].x = o[kThighR].x = -10.0f * bounce;
  if (pose.GetInteger("cheer_version") == 1) {
    float clap = 0.5f + 0.5f * Wave(t, 3.0f);
    o[kShoulderL] = {-150.0f, 0.0f, 8.0f + 18.0f * clap};
    o[kShoulderR] = {-150.0f, 0.0f, -8.0f - 18.0f * clap};
    o[kElbowL].x = o[kElbowR].x = -35.0f;
    o[kNeck].x = -15.0f;
  } else {
    o[kShoulderL].z = -145.0f + 12.0f * Wave(t, 2.2f);
    o[kShoulderR].z = 145.0f - 12.0f * Wave(t, 2.2f, 0.8f);
    o[kElbowL].x = o[kElbowR].x = -15.0f;
    o[kNeck].x = -12.0f;
    o[kSpine].z = 4.0f * Wave(t, 1.1f);
  }
  Apply(pose, o);
}

// Both hands up in front of the face, holding a camera; a little sway.
void CrowdTakePicturePose(PoseContext& pose) {
  Offsets o = Standing(pose.time());
  o[kShoulderL] = {-75.0f, 0.0f, 22.0f};
  o[kShoulderR] = {-75.0f, 0.0f, -22.0f};
  o[kElbowL].x = o[kElbowR].x = -95.0f;
  o[kNeck].x = -4.0f;
  o[kHip].y = 6.0f * Wave(pose.time(), 0.5f);
  Apply(pose, o);
}

constexpr Registration kFigurePoses[] = {
    {"boyfriend_hug", BoyHugPose},
    {"boyfriend_carry", BoyCarryPose},
    {"boyfriend_sad", BoySadPose},
    {"crowd_cheer", CrowdCheerPose},
    {"crowd_take_picture", CrowdTakePicturePose},
};

[[maybe_unused]] const bool kFigurePosesRegistered = RegisterOverLumiBones(kFigurePoses);

}  // namespace

}  // namespace lumi
