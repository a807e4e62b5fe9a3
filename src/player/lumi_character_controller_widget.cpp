/*
 * Runs the main character frame by frame. A routine, on a path or in free movement, shifts a
 * separate lead point forward and sideways, and FollowPurePoint eases her place and turn towards
 * it. Touches don't move her directly: they leave a sideways finger distance that the running
 * routine uses up and clears, and set the flag and blends that start or stop her. SetUp works
 * once: it detaches the lead point, chooses path and camera, measures how far a pixel steers and
 * then dresses her. Code that carries her stops the routine, places her by hand and later starts a
 * routine again.
 */
#include "player/lumi_character_controller_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <sstream>

#include "character/mount_widget.h"
#include "platform/animation/animator_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/camera_controller.h"
#include "player/runner_level.h"
#include "player/touch_interaction_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LumiCharacterControllerWidget)

LumiCharacterControllerWidget* LumiCharacterControllerWidget::instance = nullptr;

namespace {
// The move blend eases over a quarter of a second: she sets off and stops
// softly, never in one frame.
constexpr float kMoveBlendSeconds = 0.25f;
// Closer than this the lead point gives no direction to face.
constexpr float kFacingEpsilon = 0.00001f;
// The two world points whose distance on the screen measures steering.
constexpr glm::vec3 kSensitivityLeft{-1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSensitivityRight{1.0f, 0.0f, 0.0f};

// Pairs a trigger's field name with the text its animator parameter is made from; the two can
// differ, as flip_jump_anim uses "side_air_jump". The constructor repeats these texts, so a change
// here must be made there too.
const RunnerAnimationTrigger kTriggers[] = {
    {"move_blend_anim", "move_blend"},
    {"idle_anim", "idle"},
    {"swim_anim", "swim"},
    {"flip_forward_anim", "flip_forward"},
    {"normal_walk_anim", "walk"},
    {"jump_anim", "jump"},
    {"flip_jump_anim", "side_air_jump"},
    {"slide_anim", "slide"},
    {"left_run_on_wall_anim", "left_run_on_wall"},
    {"land_anim", "land"},
    {"in_barrel_anim", "in_barrel"},
    {"pose_1_anim", "pose"},
    {"simple_jump_anim", "simple_jump"},
    {"hold_up_item_anim", "hold_up_item"},
    {"thankful_anim", "thankful"},
    {"hug_victory_anim", "hug_victory"},
    {"couple_reaction_anim", "couple_reaction"},
    {"requirements_image_pose_anim", "requirements_image_pose"},
};
}  // namespace

// Copied from the array on the first call and kept for the rest of the program, so callers may
// hold on to the reference.
const std::vector<RunnerAnimationTrigger>& RunnerAnimationTriggers() {
  static const std::vector<RunnerAnimationTrigger> table(std::begin(kTriggers), std::end(kTriggers));
  return table;
}

LumiCharacterControllerWidget::LumiCharacterControllerWidget()
    : move_blend_anim(AnimatorParameterId("move_blend")),
      idle_anim(AnimatorParameterId("idle")),
      swim_anim(AnimatorParameterId("swim")),
      flip_forward_anim(AnimatorParameterId("flip_forward")),
      normal_walk_anim(AnimatorParameterId("walk")),
      jump_anim(AnimatorParameterId("jump")),
      flip_jump_anim(AnimatorParameterId("side_air_jump")),
      slide_anim(AnimatorParameterId("slide")),
      left_run_on_wall_anim(AnimatorParameterId("left_run_on_wall")),
      land_anim(AnimatorParameterId("land")),
      in_barrel_anim(AnimatorParameterId("in_barrel")),
      pose_1_anim(AnimatorParameterId("pose")),
      simple_jump_anim(AnimatorParameterId("simple_jump")),
      hold_up_item_anim(AnimatorParameterId("hold_up_item")),
      thankful_anim(AnimatorParameterId("thankful")),
      hug_victory_anim(AnimatorParameterId("hug_victory")),
      couple_reaction_anim(AnimatorParameterId("couple_reaction")),
      requirements_image_pose_anim(AnimatorParameterId("requirements_image_pose")) {}

void LumiCharacterControllerWidget::Operations(OperationTable<LumiCharacterControllerWidget>& ops) {
  ops.Add("StartMoving", &LumiCharacterControllerWidget::StartMoving);
  ops.Add("StopMoving", &LumiCharacterControllerWidget::StopMoving);
  ops.Add("ContinueMoving", &LumiCharacterControllerWidget::ContinueMoving);
  ops.Add("SetAllowedToMove", &LumiCharacterControllerWidget::SetAllowedToMove);
  ops.Add("EnableCharacterMovementControls", &LumiCharacterControllerWidget::EnableCharacterMovementControls);
  ops.Add("DisableCharacterMovementControls", &LumiCharacterControllerWidget::DisableCharacterMovementControls);
  ops.Add("SetMaxMoveBlend", &LumiCharacterControllerWidget::SetMaxMoveBlend);
  ops.Add("StartAutoMovement", &LumiCharacterControllerWidget::StartAutoMovement);
  ops.Add("StartSplineMovement", &LumiCharacterControllerWidget::StartSplineMovement);
  ops.Add("StopActiveMovementRoutine", &LumiCharacterControllerWidget::StopActiveMovementRoutine);
  // This entry and SetPositionManually go through wrappers that take one text argument and parse
  // it before calling the method of that name.
  ops.Add("MoveCharacterAlongSpline", &LumiCharacterControllerWidget::MoveAlongSplineOperation);
  ops.Add("SetPositionManually", &LumiCharacterControllerWidget::SetPositionOperation);
  ops.Add("ActivateShield", &LumiCharacterControllerWidget::ActivateShield);
  ops.Add("ActivateTemporaryShieldBuff", &LumiCharacterControllerWidget::ActivateTemporaryShieldBuff);
  ops.Add("PerformShieldTask", &LumiCharacterControllerWidget::PerformShieldTask);
  ops.Add("IncrementKeyItem", &LumiCharacterControllerWidget::IncrementKeyItem);
}

void LumiCharacterControllerWidget::CheckContent(std::vector<std::string>& problems) const {
  // Steering uses these limits in std::clamp, whose behaviour is undefined when the lower one is
  // greater. Equal limits pass and pin her to one line.
  if (x_lower_limit > x_upper_limit) {
    problems.push_back(fmt::format("the corridor is upside down: x_lower_limit {} is above x_upper_limit {}",
                                   x_lower_limit, x_upper_limit));
  }
  // A negative value would clamp every ease to 0, and she would stay put however far the lead
  // point ran.
  if (smooth_time < 0.0f) problems.push_back(fmt::format("smooth_time {} is negative", smooth_time));
}

void LumiCharacterControllerWidget::OnCreate() {
  // The first main character created keeps the instance; a second one, or a runner not marked as
  // main, leaves it alone.
  if (IS_MAIN_CHARACTER && !instance) {
    instance = this;
    Log::Write("LumiCharacterControllerWidget MADE instance");
  }
}

void LumiCharacterControllerWidget::OnFirstFrame() { SetUp(); }

void LumiCharacterControllerWidget::OnDestroy() {
  // Only the holder gives the pointer up, so destroying another runner doesn't take the instance
  // away from her.
  if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------- set-up --

RunnerLevelSetUp LumiCharacterControllerWidget::ReadLevelSetUp() const { return RunnerLevel::ReadSetUp(); }

void LumiCharacterControllerWidget::SetUp() {
  // Tested here as well as in the overload, so a second call doesn't read the level again.
  if (set_up_) return;
  SetUp(ReadLevelSetUp());
}

void LumiCharacterControllerWidget::SetUp(const RunnerLevelSetUp& level) {
  if (set_up_) return;
  // Set before the work, so a call made from inside it returns at once. The early returns further
  // down count as set up too.
  set_up_ = true;
  if (level.from_level) {
    movement_speed = level.game_start_speed;
    // The gait that later starts ease to: 1 for a level begun at a run, 0.5 otherwise.
    animation_speed_blend_target = level.start_running ? 1.0f : 0.5f;
    characterStructureBuildData_SO.Reset(level.starting_build);
  } else {
    Log::Info("{}: no level instance; the authored speed, gait, build and path stand", gameObject().Path());
  }

  // The lead point, the camera's point and the follower move in the world,
  // not with her.
  if (pure_point) pure_point->SetParent(nullptr, true);
  if (camera_follow_point) camera_follow_point->SetParent(nullptr, true);
  // The level's path wins over the authored one, and the choice is written back so that the
  // movement routine and the follower use the same path.
  SplinePath* path = level.track_path ? level.track_path : current_path.get();
  current_path = path;
  if (SplineFollower* follower = path_follower.get()) {
    if (path) follower->SetPath(path, pos_percentage);
    follower->transform().SetParent(nullptr, true);
    // A follower authored switched off (so it never looked for a path it
    // had not been given) starts riding now.
    if (path) follower->gameObject().SetActive(true);
  }

  if (CameraController* rig = CameraController::instance; rig && rig->my_camera) {
    main_camera = rig->my_camera.get();
  } else {
    main_camera = Camera::Main(world());
  }
  // Has to come after main_camera is chosen, since it measures through that camera.
  MeasureScreenToWorldSensitivity();

  CharacterStructureWidget* structure = characterStructureWidget.get();
  if (!structure) {
    Log::Info("{}: no character structure to dress", gameObject().Path());
    return;
  }
  std::shared_ptr<BodyPartsDatabase_SO> database =
      level.body_parts_database ? level.body_parts_database : structure->my_bodyPartsDatabase_SO.shared();
  if (!characterStructureBuildData_SO || !database) {
    Log::Info("{}: no starting build or catalogue; the Lumi stays as authored", gameObject().Path());
    return;
  }
  // The structure gets its build and catalogue first; the mounts' visuals follow, and only when
  // the level asks for them.
  structure->SetUp(characterStructureBuildData_SO.shared(), database);
  if (level.set_up_mount_visuals) structure->SetUpMountsVisuals();
}

void LumiCharacterControllerWidget::MeasureScreenToWorldSensitivity() {
  // Steering is measured on the screen, so the same finger movement moves
  // her the same share of the corridor whatever the phone's resolution and
  // the level camera's framing: the screen length of two world units.
  Camera* camera = main_camera.get();
  if (!camera) {
    Log::Info("{}: no level camera; steering keeps the sensitivity {}", gameObject().Path(),
              screen_to_world_sensitivity);
    return;
  }
  const glm::vec3 a = camera->WorldToScreenPoint(kSensitivityLeft);
  const glm::vec3 b = camera->WorldToScreenPoint(kSensitivityRight);
  // Only x and y count as distance. z is the depth, used below to tell whether a point lies in
  // front of the camera.
  const float d = glm::length(glm::vec2(b) - glm::vec2(a));
  Log::Info("{0} , {1}", 2, d);
  // Written as "not at least 1" so that a distance that is NaN is turned down as well.
  if (a.z <= 0.0f || b.z <= 0.0f || !(d >= 1.0f)) {
    // Behind the camera, or so far away that they meet on the screen: no
    // usable measurement, and dividing by it would fling her off the track.
    Log::Info("{}: the steering points are {} pixels apart on the screen; keeping the sensitivity {}",
              gameObject().Path(), d, screen_to_world_sensitivity);
    return;
  }
  // 2 / d is world units per pixel, which is then doubled. With d = 400 that makes 0.005 * 2 =
  // 0.01, so a 100 pixel drag steers 1 unit before the other factors.
  screen_to_world_sensitivity = (2.0f / d) * 2.0f;
}

// ------------------------------------------------------- run and stop --

void LumiCharacterControllerWidget::StartMoving() {
  // Two blends start together: the gait eases to its target, for instance 0.5, while the speed
  // share eases to 1, so even a slower gait reaches the full movement speed.
  allowed_to_move = true;
  SetMoveBlend(animation_speed_blend_target, 1.0f);
}

void LumiCharacterControllerWidget::StopMoving() {
  allowed_to_move = false;
  SetMoveBlend(0.0f, 0.0f);
}

void LumiCharacterControllerWidget::EnableCharacterMovementControls() {
  // Gives control back without setting her off: allowed_to_move isn't set here and waits for a
  // touch or StartMoving.
  PLAYER_CONTROLLED_MOVEMENT_ALLOWED = true;
  if (TouchInteractionWidget* layer = TouchInteractionWidget::instance) layer->Activate(true);
}

void LumiCharacterControllerWidget::DisableCharacterMovementControls() {
  allowed_to_move = false;
  SetMoveBlend(0.0f, 0.0f);
  if (TouchInteractionWidget* layer = TouchInteractionWidget::instance) layer->Activate(false);
  PLAYER_CONTROLLED_MOVEMENT_ALLOWED = false;
}

void LumiCharacterControllerWidget::SetMoveBlend(float blend, float end_speed) {
  // Two blend routines at once would write the same two values against each other, so the old one
  // goes first. The new one starts from the values it left, so a reversal half way doesn't jump.
  move_blend_routine_.Stop();
  move_blend_routine_ = StartRoutine(AnimateMoveBlendRoutine(blend, end_speed));
}

void LumiCharacterControllerWidget::SetMaxMoveBlend() { SetMoveBlend(animation_speed_blend_target, 1.0f); }

float LumiCharacterControllerWidget::GetMovementSpeed() const {
  const CharacterStructureWidget* structure = characterStructureWidget.get();
  // A mount's own speed replaces hers and isn't added to it. The movement routines ask again on
  // each moving frame, so mounting or leaving a mount tells at once.
  if (const MountWidget* mount = structure ? structure->active_mount() : nullptr) return mount->move_speed;
  return movement_speed;
}

Routine LumiCharacterControllerWidget::AnimateMoveBlendRoutine(float target_val, float end_speed) {
  const float start_blend = ACTIVE_MOVE_BLEND;
  const float start_speed = ACTIVE_control_speed_blend;
  const double start = world().time().GameClock();
  for (;;) {
    // From 0 to 1, 0.125 s in gives r = 0.5 and a value of 0.5. The last pass uses the clamped
    // share of 1, so a late frame doesn't carry the values past their targets.
    const float r = float((world().time().GameClock() - start) / kMoveBlendSeconds);
    const float t = std::clamp(r, 0.0f, 1.0f);
    ACTIVE_MOVE_BLEND = start_blend + (target_val - start_blend) * t;
    ACTIVE_control_speed_blend = start_speed + t * (end_speed - start_speed);
    if (CharacterStructureWidget* structure = characterStructureWidget.get()) {
      structure->SetMoveBlendSpeed(ACTIVE_MOVE_BLEND);
    }
    if (r >= 1.0f) co_return;
    co_await NextFrame();
  }
}

// --------------------------------------------------- movement routines --

void LumiCharacterControllerWidget::StartAutoMovement() { StartMovement(AutoMovementRoutine(), MovementKind::free); }

void LumiCharacterControllerWidget::StartSplineMovement() {
  StartMovement(MoveCharacterAlongSplineRoutine(), MovementKind::path);
}

void LumiCharacterControllerWidget::RestartMovement(MovementKind kind) {
  switch (kind) {
    case MovementKind::path:
      StartSplineMovement();
      break;
    case MovementKind::free:
      StartAutoMovement();
      break;
    case MovementKind::none:
      break;
  }
}

Routine LumiCharacterControllerWidget::MoveCharacterAlongSplineRoutine() {
  // Done at each start of the routine, so the camera follows the path again after a jump or a
  // change of path. A runner not marked as main leaves the camera alone.
  if (IS_MAIN_CHARACTER && CameraController::instance && path_follower) {
    CameraController::instance->SetHorizontalTarget(&path_follower->transform());
  }
  for (;;) {
    // While she may not move, the routine stays alive and only waits, so she later carries on from
    // the same pos_percentage without a restart.
    if (CanIMove()) {
      SplinePath* path = current_path.get();
      SplineFollower* follower = path_follower.get();
      if (!path || !follower || !pure_point) {
        Log::Once(fmt::format("runner-no-path {}", gameObject().Path()),
                  fmt::format("{}: no path, path follower or lead point to run along", gameObject().Path()));
      } else {
        const float dt = world().time().FrameTime();
        const float speed = GetMovementSpeed();
        // The step is a distance in units: a speed share of 0.5, a frame of 0.02 s and speed 10
        // make 0.1 units, which Travel turns into a new share of the path.
        pos_percentage = path->Travel(pos_percentage, double(ACTIVE_control_speed_blend * (dt * speed)));
        // Must come before on_path is read below, or the lead point would be laid from last
        // frame's place on the path.
        follower->SetPercent(pos_percentage);
        // The sum itself is clamped, so pushing on against the edge stores nothing and the first
        // movement back tells at once. With a sensitivity of 0.01 and the other factors at 1, 50
        // pixels add 0.5.
        calc_local_x = std::clamp(
            calc_local_x + x_touch_delta * screen_to_world_sensitivity * controls_horizontal_dir * nerf_hor_move_speed_,
            x_lower_limit, x_upper_limit);
        const Transform& on_path = follower->transform();
        // smooth_time works as a rate, not a duration: 10 at a frame of 0.02 s closes 0.2 of the
        // gap. The clamp keeps a long frame from carrying the point past its target.
        const float ease = std::clamp(dt * smooth_time, 0.0f, 1.0f);
        if (Transform* camera_point = camera_follow_point.get()) {
          const glm::vec3 from = camera_point->Position();
          // The position trails the path while the rotation is taken whole, so this point has the
          // track's direction without delay.
          camera_point->SetPositionAndRotation(from + (on_path.Position() - from) * ease, on_path.Rotation());
        }
        // Sideways is measured along the path's right and not along world x, so her offset holds
        // through bends.
        pure_point->SetPositionAndRotation(on_path.Position() + on_path.Right() * calc_local_x, on_path.Rotation());
        // Used up here; otherwise the same finger movement would steer again on each frame until a
        // new one came.
        x_touch_delta = 0.0f;
        FollowPurePoint(dt);
      }
    }
    co_await NextFrame();
  }
}

Routine LumiCharacterControllerWidget::AutoMovementRoutine() {
  for (;;) {
    if (CanIMove()) MoveCharacter(world().time().FrameTime());
    co_await NextFrame();
  }
}

void LumiCharacterControllerWidget::MoveCharacter(float frame_time) {
  Transform* lead = pure_point.get();
  if (!lead) {
    Log::Once(fmt::format("runner-no-lead {}", gameObject().Path()),
              fmt::format("{}: no lead point to move", gameObject().Path()));
    return;
  }
  const float speed = GetMovementSpeed();
  glm::vec3 p = lead->Position() + pure_pos_addition + move_forward * frame_time * speed * ACTIVE_control_speed_blend;
  p.x += x_touch_delta * screen_to_world_sensitivity * controls_horizontal_dir * nerf_hor_move_speed_;
  // In free movement the limits are a band of world x, while on a path the same limits count from
  // the path's own line.
  p.x = std::clamp(p.x, x_lower_limit, x_upper_limit);
  x_touch_delta = 0.0f;
  lead->SetPosition(p);
  FollowPurePoint(frame_time);
}

void LumiCharacterControllerWidget::FollowPurePoint(float frame_time) {
  Transform& self = transform();
  const glm::vec3 here = self.Position();
  // Both callers have checked pure_point, so it is used here without another test; a new caller
  // must do the same.
  const glm::vec3 lead = pure_point->Position();
  const glm::vec3 to_lead = lead - here;
  const float distance = glm::length(to_lead);
  const float ease = std::clamp(frame_time * smooth_time, 0.0f, 1.0f);
  // On the lead point there is no direction to face: she keeps her turn
  // rather than snapping to the world's forward. (She turns before she
  // moves: the same result, and her rig is marked moved once, not twice.)
  CharacterStructureWidget* structure = characterStructureWidget.get();
  if (structure && distance > kFacingEpsilon) {
    // The turn goes on the structure's transform and the move on her own. SetPositionManually
    // keeps the same split.
    Transform& body = structure->transform();
    body.SetRotation(glm::slerp(body.Rotation(), LookRotation(to_lead / distance, glm::vec3(0.0f, 1.0f, 0.0f)), ease));
  }
  // She closes a share of the gap: 2 units at an ease of 0.2 is a step of 0.4, so she speeds up as
  // the lead point draws away and slows as she nears it.
  self.SetPosition(here + to_lead * ease);
}

void LumiCharacterControllerWidget::SetPositionManually(const glm::vec3& pos, const glm::quat& rotation) {
  if (CharacterStructureWidget* structure = characterStructureWidget.get())
    structure->transform().SetRotation(rotation);
  transform().SetPosition(pos);
  // The lead point comes along, since free movement would otherwise pull her back to where it was
  // left.
  if (pure_point) pure_point->SetPosition(pos);
}

void LumiCharacterControllerWidget::MoveCharacterAlongSpline(SplinePath* path, double starting_percentage,
                                                             float x_distance) {
  Log::Info("MoveCharacterAlongSpline: start:{0} , x:{1}", starting_percentage, x_distance);
  if (!path) {
    Log::Info("{}: MoveCharacterAlongSpline was given no path; she stays on her way", gameObject().Path());
    return;
  }
  // These fields are filled before StartSplineMovement because the routine works from them.
  // x_distance isn't clamped here: the first moving frame brings it inside the limits, so 3 with
  // an upper limit of 2 becomes 2.
  calc_local_x = x_distance;
  current_path = path;
  pos_percentage = std::clamp(starting_percentage, 0.0, 1.0);
  if (SplineFollower* follower = path_follower.get()) follower->SetPath(path, pos_percentage);
  StartSplineMovement();
}

void LumiCharacterControllerWidget::MoveAlongSplineOperation(const std::string& arguments) {
  std::istringstream in(arguments);
  std::string path_name;
  double start = 0;
  float x = 0;
  // The name is read up to the first white space, so a path with a space in its name can't be
  // given. She is left as she was unless both the text and the path are found good.
  if (!(in >> path_name >> start >> x)) {
    Log::Info("MoveCharacterAlongSpline: expected \"path start x\", got \"{}\"", arguments);
    return;
  }
  GameObject* object = world().FindObject(path_name);
  SplinePath* path = object ? object->GetComponent<SplinePath>() : nullptr;
  if (!path) {
    Log::Info("MoveCharacterAlongSpline: no path at \"{}\"", path_name);
    return;
  }
  MoveCharacterAlongSpline(path, start, x);
}

void LumiCharacterControllerWidget::SetPositionOperation(const std::string& arguments) {
  std::istringstream in(arguments);
  glm::vec3 pos;
  float yaw = 0;
  if (!(in >> pos.x >> pos.y >> pos.z >> yaw)) {
    Log::Info("SetPositionManually: expected \"x y z yaw\", got \"{}\"", arguments);
    return;
  }
  // The text gives a turn about y alone, in degrees, so she is stood upright whatever tilt she had
  // before.
  SetPositionManually(pos, EulerDegrees({0.0f, yaw, 0.0f}));
}

// ------------------------------------------------------------ touches --

void LumiCharacterControllerWidget::ProcessTouch(const glm::vec3& touch_pos) {
  // Distances are counted from where the finger came down, so the first drag doesn't include the
  // gap from where the last touch ended.
  touch_start_pos = last_known_pos = touch_pos;
  allowed_to_move = true;
  SetMoveBlend(animation_speed_blend_target, 1.0f);
}

void LumiCharacterControllerWidget::SetActiveFingerPos(const glm::vec2& finger_pos) {
  // The newest move replaces what the run has not used yet.
  x_touch_delta = finger_pos.x - last_known_pos.x;
  last_known_pos = glm::vec3(finger_pos.x, finger_pos.y, 0.0f);
  allowed_to_move = true;
}

void LumiCharacterControllerWidget::ProcessTouchReleased(const glm::vec3& /*touch_pos*/) {
  // Dropped so that a distance left over from this touch doesn't steer her when she next sets off.
  x_touch_delta = 0.0f;
  allowed_to_move = false;
  SetMoveBlend(0.0f, 0.0f);
}

}  // namespace lumi
