// The Lumi's body language without recorded motion: every pose her body's
// animator plays (idle, walk and run, riding, dances, cheering, crying) and
// the mounts' gaits are C++ pose routines that turn the rig's bones.
#pragma once

#include <array>
#include <string_view>

namespace lumi {

// The bones every Lumi pose turns, by the names the rig gives them. Poses
// only turn bones; their placement and scale stay with the body's rig code
// (long legs, long necks), so every pose works at any proportions.
inline constexpr std::array<std::string_view, 14> kLumiPoseBones = {
    "hip_bone", "spine_0", "spine_3", "neck_bone", "shoulder_L", "shoulder_R",    "elbow_L",
    "elbow_R",  "leg_L_1", "leg_R_1", "leg_L_2",   "leg_R_2",    "foot_scaler_L", "foot_scaler_R"};

// The routine names the Lumi's animator controller uses ("lumi_idle",
// "lumi_dance", ...), the mounts' ("alpaca_gait", "dragon_gait"), and those
// of the boyfriend and the cheering crowd, who share her bone names
// ("boyfriend_hug", "crowd_cheer", ...).
bool IsLumiPoseRegistered(std::string_view name);

}  // namespace lumi
