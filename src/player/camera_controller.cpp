/*
 * Carries the camera rig along behind the running character, picks the level's sky and lends the
 * view to other shots. OnCreate stores the camera's starting pose, the first frame chooses sky and
 * target, and from then on LateTick places the rig after the frame's movement is done. Timed work
 * runs in two routine slots, one for local camera moves and one for shot handovers; a new request
 * stops the one before it in its slot. The pose stored in OnCreate is where the camera returns
 * when a shot hands back.
 */
#include "player/camera_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "player/runner_level.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CameraController)

CameraController* CameraController::instance = nullptr;

namespace {
// How fast the rig turns to the track's direction: a share of the gap per
// second, so the view swings round a bend softly instead of snapping.
constexpr float kRigTurnRate = 4.0f;
}  // namespace

void CameraController::Operations(OperationTable<CameraController>& ops) {
  ops.Add("MoveLocalCamera", &CameraController::MoveLocalCameraOperation);
}

void CameraController::CheckContent(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < SKYBOX_MATS.size(); ++i) {
    if (!SKYBOX_MATS[i]) problems.push_back(fmt::format("SKYBOX_MATS[{}] names no sky", i));
  }
}

void CameraController::OnCreate() {
  instance = this;
  // The camera's starting pose, kept so scenarios can put it back.
  if (Camera* camera = my_camera.get()) {
    Transform& cam = camera->transform();
    // Created under the camera's own parent, so the local pose copied here can later be given back
    // to the camera unchanged.
    GameObject& point = world().CreateObject("default_camera_point", cam.parent());
    point.transform().SetLocalPose(cam.local_position(), cam.local_rotation(), cam.local_scale());
    point.SetActive(false);
    default_camera_point = &point.transform();
  }
  if (!X_TARGET) X_TARGET = &world().CreateObject("X_TARGET").transform();
}

void CameraController::OnFirstFrame() {
  // The sky waits for the first frame, when the level list has said which
  // level this is, whatever order the level's objects woke in.
  PickSky(RunnerLevel::LevelListPosition());
  TakeLumiAsTarget();
  transform().SetParent(nullptr, true);
}

void CameraController::OnDestroy() {
  // A newer controller may have taken over `instance` already; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

// Keeps a target that is already set. LateTick calls this again each frame while there is none, so
// the character may appear after the rig. The structure widget is preferred over the character's
// own transform.
void CameraController::TakeLumiAsTarget() {
  if (TARGET) return;
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  if (!lumi || lumi->IsDestroyed()) return;
  if (CharacterStructureWidget* structure = lumi->characterStructureWidget.get()) {
    TARGET = &structure->transform();
  } else {
    TARGET = &lumi->transform();
  }
}

void CameraController::PickSky(int level_list_position) {
  RandomStream& random = world().random().Get("presentation");
  RenderSettings& settings = world().Service<RenderWorld>().settings();
  std::shared_ptr<Material> main_sky = MAIN_SKYBOX_MAT ? MAIN_SKYBOX_MAT.shared() : settings.sky.shared();
  if (!background_colors.empty()) {
    const Color& tint = background_colors[std::size_t(random.Range(0, int(background_colors.size())))];
    if (main_sky) {
      // The level tints its own copy: the shared sky stays as authored for
      // the next level.
      auto level_sky = CloneAsset(*main_sky);
      level_sky->SetColor("_SkyTint", tint);
      settings.sky.Reset(level_sky);
    } else {
      Log::Once(fmt::format("camera-no-sky {}", gameObject().Path()),
                fmt::format("{}: no sky material to tint", gameObject().Path()));
    }
  }
  // The position counts from 0 and the constant from 1, so position 4 is compared as level 5. This
  // comes after the tinting, so an alternative sky replaces the tinted one; an empty slot leaves
  // that in place.
  if (level_list_position + 1 >= kFirstLevelWithAlternativeSky && !SKYBOX_MATS.empty()) {
    const Asset<Material>& sky = SKYBOX_MATS[std::size_t(random.Range(0, int(SKYBOX_MATS.size())))];
    if (sky) settings.sky.Reset(sky.shared());
  }
}

void CameraController::LateTick() {
  if (!TARGET) TakeLumiAsTarget();
  Transform* target = TARGET.get();
  if (!target) return;
  const glm::vec3 follow = target->Position();
  // Sideways position comes from X_TARGET, height and distance from the target. With the target at
  // (2, 1, 50) and X_TARGET at x = 0 the rig goes to (0, 1, 50), so a lane change alone does not
  // shift it.
  const float x = X_TARGET ? X_TARGET->Position().x : follow.x;
  Transform& rig = transform();
  rig.SetPosition({x, follow.y, follow.z});
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  Transform* lead = lumi && !lumi->IsDestroyed() ? lumi->pure_point.get() : nullptr;
  if (lead) {
    // At 60 frames a second the share is about 4 / 60 = 0.07 of the remaining angle. Frames of a
    // quarter second or more are held at 1, so the rig never turns past the lead.
    const float share = std::clamp(world().time().FrameTime() * kRigTurnRate, 0.0f, 1.0f);
    rig.SetRotation(glm::slerp(rig.Rotation(), lead->Rotation(), share));
  }
}

void CameraController::MoveLocalCamera(const glm::vec3& local_pos, const glm::quat& local_rotaion, float duration) {
  // Stopped before anything else, as two moves would both write the camera's pose each frame.
  local_move_.Stop();
  Camera* camera = my_camera.get();
  if (!camera) return;
  // Written as a negation so that a NaN duration also jumps straight to the pose, instead of
  // reaching the division in the routine.
  if (!(duration > 0.0f)) {
    camera->transform().SetLocalPosition(local_pos);
    camera->transform().SetLocalRotation(local_rotaion);
    return;
  }
  local_move_ = StartRoutine(MoveLocalCameraRoutine(local_pos, local_rotaion, duration));
}

// Position and rotation are taken by value because the routine outlives the call that started it.
Routine CameraController::MoveLocalCameraRoutine(glm::vec3 local_pos, glm::quat local_rotation, float duration) {
  Transform& cam = my_camera->transform();
  const glm::vec3 start_pos = cam.local_position();
  const glm::quat start_rotation = cam.local_rotation();
  const double start = world().time().GameClock();
  for (;;) {
    // The camera can be destroyed between two frames, so this is asked before `cam` is used again
    // after each wait.
    if (!my_camera) co_return;
    // Progress comes from the game clock, not from a frame count: half a second into a two second
    // move gives 0.25. The clamp makes the last step land exactly on the wanted pose.
    const float t = std::clamp(float((world().time().GameClock() - start) / duration), 0.0f, 1.0f);
    cam.SetLocalPosition(start_pos + (local_pos - start_pos) * t);
    cam.SetLocalRotation(glm::slerp(start_rotation, local_rotation, t));
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

void CameraController::MoveLocalCameraOperation(const std::string& arguments) {
  std::istringstream in(arguments);
  glm::vec3 pos, euler;
  float duration = 0;
  // All seven numbers must be readable or nothing moves; text after the seventh is ignored. "0 2
  // -5 10 0 0 1.5" goes to (0, 2, -5) with a pitch of 10 degrees in 1.5 seconds.
  if (!(in >> pos.x >> pos.y >> pos.z >> euler.x >> euler.y >> euler.z >> duration)) {
    Log::Info("MoveLocalCamera: expected \"x y z pitch yaw roll duration\", got \"{}\"", arguments);
    return;
  }
  MoveLocalCamera(pos, EulerDegrees(euler), duration);
}

void CameraController::TakeOverWith(VirtualCamera& shot) {
  // Drops a handover still waiting, so an earlier shot is not switched on a frame after this one.
  shot_handover_.Stop();
  // Without a rig view or a brain there is nothing to blend from, so the shot is switched on at
  // once.
  VirtualCamera* rig_view = default_virtual_camera_point.get();
  if (!rig_view || !camera_brain) {
    shot.SetEnabled(true);
    return;
  }
  rig_view->SetEnabled(true);
  shot_handover_ = StartRoutine(TakeOverRoutine(&shot));
}

Routine CameraController::TakeOverRoutine(Ref<VirtualCamera> shot) {
  // The brain takes the rig's view this frame, so the shot blends from it.
  co_await NextFrame();
  // Held by reference through the wait, as the shot may be destroyed before the next frame.
  if (VirtualCamera* s = shot.get()) s->SetEnabled(true);
}

void CameraController::HandBackFrom(VirtualCamera& shot) {
  shot_handover_.Stop();
  shot.SetEnabled(false);
  if (!default_virtual_camera_point || !camera_brain) return;
  shot_handover_ = StartRoutine(HandBackRoutine());
}

Routine CameraController::HandBackRoutine() {
  // Gives the brain a frame to notice that the shot is off before its live camera is read.
  co_await NextFrame();
  for (;;) {
    const CameraBrain* brain = camera_brain.get();
    VirtualCamera* rig_view = default_virtual_camera_point.get();
    if (!brain || !rig_view) co_return;
    if (brain->live_camera() != rig_view) {
      // Another shot has the camera now (the finish's): it is left to it.
      rig_view->SetEnabled(false);
      co_return;
    }
    if (!brain->is_blending()) break;
    co_await NextFrame();
  }
  // Reached only once the rig's view is live and no longer blending. The view is switched off and
  // the camera put back at its stored pose, which also undoes earlier local moves; its present
  // scale is kept.
  default_virtual_camera_point->SetEnabled(false);
  Camera* camera = my_camera.get();
  const Transform* home = default_camera_point.get();
  if (camera && home) {
    camera->transform().SetLocalPose(home->local_position(), home->local_rotation(), camera->transform().local_scale());
  }
}

}  // namespace lumi
