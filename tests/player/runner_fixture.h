// A level built like the shipped ones for the runner's tests: a track, the
// level camera rig, a Lumi on a small full rig (with an alpaca to ride) and
// the runner's touch layer, written into a copy of the shipped content so
// `lumi sim` and in-process worlds can both open it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/world.h"
#include "support/sim_output.h"
#include "support/test_support.h"

namespace lumi::test {

// The Lumi as a level places her: the controller on her root, the lead
// point, path follower and camera point below it, the character structure
// on "character" with a rig of every bone the body asks for, an animator
// with the Lumi's body controller, and an alpaca (move speed 4) to ride.
inline const char* kRunnerLumiTemplate = R"({
  "name": "lumi", "tag": "Player", "layer": "Player",
  "components": [
    {"type": "PhysicsBody"},
    {"type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 0.4, "height": 1.6},
    {"type": "LumiCharacterControllerWidget", "characterStructureWidget": "character", "pure_point": "pure_point",
     "path_follower": "follower", "camera_follow_point": "camera_point"}
  ],
  "children": [
    {"name": "pure_point"},
    {"name": "follower", "components": [{"type": "SplineFollower"}]},
    {"name": "camera_point"},
    {"name": "character", "components": [
      {"type": "CharacterStructureWidget", "body": "character/holder/body", "holder": "character/holder",
       "mounts": ["character/alpaca"]}],
     "children": [
      {"name": "holder", "children": [
        {"name": "body", "components": [
          {"type": "Animator", "controller": "animations/lumi_body"},
          {"type": "BodyStructureWidget", "my_animator": "character/holder/body",
           "skinnedMeshRenderer": "character/holder/body", "default_head": "character/holder/body/head",
           "hip_bone": "character/holder/body/hip", "neck_bone": "character/holder/body/hip/s0/s1/s2/s3/neck",
           "head_scaler_bone": "character/holder/body/hip/s0/s1/s2/s3/neck/head_scale",
           "spine_bones": ["character/holder/body/hip/s0", "character/holder/body/hip/s0/s1",
                           "character/holder/body/hip/s0/s1/s2", "character/holder/body/hip/s0/s1/s2/s3"],
           "spine_1_scaler_bone": "character/holder/body/hip/s0/s1/torso_scale",
           "arm_scaler_bone": ["character/holder/body/hip/s0/s1/s2/s3/arm_l", "character/holder/body/hip/s0/s1/s2/s3/arm_r"],
           "hands_scaler_bone": ["character/holder/body/hip/s0/s1/s2/s3/arm_l/hand_l",
                                 "character/holder/body/hip/s0/s1/s2/s3/arm_r/hand_r"],
           "legs_bone_chain_Left": ["character/holder/body/hip/l0", "character/holder/body/hip/l0/l1",
                                    "character/holder/body/hip/l0/l1/l2", "character/holder/body/hip/l0/l1/l2/l3"],
           "legs_bone_chain_Right": ["character/holder/body/hip/r0", "character/holder/body/hip/r0/r1",
                                     "character/holder/body/hip/r0/r1/r2", "character/holder/body/hip/r0/r1/r2/r3"],
           "legs_scaler_bone": ["character/holder/body/hip/l0", "character/holder/body/hip/r0"],
           "foots_scaler_bone": ["character/holder/body/hip/l0/l1/l2/l3", "character/holder/body/hip/r0/r1/r2/r3"]},
          {"type": "PrimitiveRenderer", "primitive": "none", "materials": ["materials/demo_runner", "materials/demo_skin"]}],
         "children": [
          {"name": "head", "components": [{"type": "HeadWidget", "bodyPartType": "head", "bodyPartID": "normal_head",
              "hair_holder": "character/holder/body/head/hair_holder", "head_scaler": "character/holder/body/head/head_scaler",
              "internal_neck_bone": "character/holder/body/head/neck_in"}],
           "children": [{"name": "hair_holder"}, {"name": "head_scaler"}, {"name": "neck_in"}]},
          {"name": "hip", "position": [0, 0.9, 0], "children": [
            {"name": "s0", "children": [{"name": "s1", "position": [0, 0.15, 0], "children": [
              {"name": "torso_scale"},
              {"name": "s2", "position": [0, 0.15, 0], "children": [{"name": "s3", "position": [0, 0.15, 0], "children": [
                {"name": "neck", "position": [0, 0.1, 0], "children": [{"name": "head_scale", "position": [0, 0.15, 0]}]},
                {"name": "arm_l", "position": [-0.2, 0, 0], "children": [{"name": "hand_l", "position": [-0.3, 0, 0]}]},
                {"name": "arm_r", "position": [0.2, 0, 0], "children": [{"name": "hand_r", "position": [0.3, 0, 0]}]}]}]}]}]},
            {"name": "l0", "position": [-0.12, 0, 0], "children": [{"name": "l1", "children": [
              {"name": "l2", "position": [0, -0.4, 0], "children": [{"name": "l3", "position": [0, -0.4, 0]}]}]}]},
            {"name": "r0", "position": [0.12, 0, 0], "children": [{"name": "r1", "children": [
              {"name": "r2", "position": [0, -0.4, 0], "children": [{"name": "r3", "position": [0, -0.4, 0]}]}]}]}]}]}]},
      {"name": "alpaca", "active": false, "components": [
        {"type": "MountWidget", "mountID": "alpaca", "rider_point": "character/alpaca/saddle", "move_speed": 4}],
       "children": [{"name": "saddle", "position": [0, 1, 0]}]}]}
  ]
})";

// The scene's parts. The defaults: a straight 40-unit track along +z from
// the origin; the level camera 4 up and 7 behind, pitched 20° down (which
// puts the world points (±1, 0, 0) 418.5209 pixels apart on a 1080 × 1920
// screen: 7.945929 units in front of the camera, at a field of view of 60°);
// the Lumi at the origin with the level's default speed 2.5 and a running
// gait.
struct RunnerScene {
  std::string track_points = R"([{"position": [0, 0, 0]}, {"position": [0, 0, 40]}])";
  std::string track_segment = "straight";
  std::string camera_position = "[0, 4, -7]";
  std::string camera_rotation = "[20, 0, 0]";
  std::string camera_rig_extra;  // more fields of the CameraController, with a leading comma
  std::string lumi_extra;        // more fields of the controller, with a leading comma
  std::string extra_objects;     // more objects, with a leading comma
  bool with_camera_rig = true;
  std::string settings;  // the scene's render settings (a JSON object), when given

  std::string Json() const {
    return std::string("{") + (settings.empty() ? "" : "\"settings\": " + settings + ", ") + R"("objects": [
  {"name": "track", "components": [{"type": "SplinePath", "segment_type": ")" +
           track_segment + R"(", "points": )" + track_points + R"(}]},
  )" + (with_camera_rig ? CameraRig() : std::string()) +
           R"(
  {"template": "test/runner_lumi", "set": {"LumiCharacterControllerWidget": {"current_path": "track",
       "movement_speed": 2.5, "animation_speed_blend_target": 1)" +
           lumi_extra + R"(}}},
  {"name": "touch", "components": [{"type": "TouchInteractionWidget", "touchInteractionProcessorWidget": "lumi"}]})" +
           extra_objects + R"(
]})";
  }
  std::string CameraRig() const {
    return R"({"name": "level_camera", "components": [{"type": "CameraController", "my_camera": "level_camera/camera",
       "camera_brain": "level_camera/camera")" +
           camera_rig_extra + R"(}],
   "children": [{"name": "camera", "tag": "MainCamera", "position": )" +
           camera_position + R"(, "rotation": )" + camera_rotation +
           R"(,
      "components": [{"type": "Camera", "field_of_view": 60}, {"type": "CameraBrain"}]}]},)";
  }
};

// The shipped content with the runner's test Lumi and the scenes a test
// writes.
class RunnerContent {
 public:
  RunnerContent() {
    std::filesystem::copy(LUMI_CONTENT_DIR, dir_.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    dir_.Write("templates/test/runner_lumi.json", kRunnerLumiTemplate);
  }
  const std::string& root() const { return dir_.path(); }
  void Scene(const std::string& name, const std::string& json) const { dir_.Write("scenes/" + name + ".json", json); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& text) const { dir_.Write(name, text); }

 private:
  TempDir dir_;
};

// One `lumi sim` run of a scene and a script, with its output and dump.
struct SimRun {
  CommandResult result;
  nlohmann::json dump;

  // An object of the dump by its path ("lumi/character"); null when absent.
  const nlohmann::json* Object(const std::string& path) const { return DumpObject(dump, path); }
  const nlohmann::json* Component(const std::string& path, const std::string& type) const {
    return DumpComponent(dump, path, type);
  }
  std::vector<float> WorldPosition(const std::string& path) const {
    const nlohmann::json* o = Object(path);
    return o ? (*o)["world_position"].get<std::vector<float>>() : std::vector<float>{};
  }
  bool Logged(const std::string& text) const { return result.out.find(text) != std::string::npos; }
};

// The scene opened in a world inside the test, its first frame run (the
// runner sets itself up in it).
struct RunnerWorld {
  // `files`: more content (path under content/, text), such as data assets.
  explicit RunnerWorld(const RunnerScene& scene = RunnerScene(),
                       const std::vector<std::pair<std::string, std::string>>& files = {}) {
    for (const auto& [name, text] : files) content.Write(name, text);
    content.Scene("s", scene.Json());
    w = std::make_unique<TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
    if (loaded) w->Frames(1);
  }
  World& world() { return **w; }
  GameObject* Find(const std::string& path) { return world().FindObject(path); }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Frames(int n) { w->Frames(n); }

  RunnerContent content;
  std::unique_ptr<TestWorld> w;
  bool loaded = false;
};

inline SimRun RunSim(const RunnerContent& content, const std::string& scene, const std::string& script,
                     const std::string& tag) {
  content.Write("scripts/" + tag + ".json", script);
  SimRun run;
  run.result = RunLumi({"sim", "--content", content.root(), "--scene", scene, "--script",
                        content.File("scripts/" + tag + ".json"), "--data-dir", content.File("data_" + tag), "--dump",
                        content.File("dump_" + tag + ".json")});
  std::ifstream in(content.File("dump_" + tag + ".json"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty()) run.dump = nlohmann::json::parse(text, nullptr, false);
  return run;
}

}  // namespace lumi::test
