// The Lumi on the run: she follows the level's path while a finger is down,
// steered sideways by the finger within a narrow corridor, her body easing
// after an invisible lead point. Also free movement, teleports, path
// switches, the names of every animation other systems play on her, what
// she does when she runs through a gate or into a pick-up (sounds, flashes,
// coin bubbles) and the shield that lets her pass wrong choices.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "character/body_parts_database.h"
#include "character/character_structure_build_data.h"
#include "platform/animation/curve.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/cameras/camera.h"
#include "platform/layers.h"
#include "platform/render/renderer.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "player/character_controller_widget.h"
#include "store/store_ids.h"

namespace lumi {

class GateWidget;
class PartsItemWidget;
struct CollectionRecord;

// One row of the animation trigger table: the controller's field and the
// trigger's name in the character's animator.
struct RunnerAnimationTrigger {
  const char* field;
  const char* trigger;
};
// Every trigger the controller names, in the table's order.
const std::vector<RunnerAnimationTrigger>& RunnerAnimationTriggers();

// What the runner takes from the level when it is set up: its speed and
// gait, the starting build and catalogue the Lumi is dressed from, whether
// her mounts take their saved looks, and the track's path.
struct RunnerLevelSetUp {
  bool from_level = false;  // false: no level instance; the authored values stand
  float game_start_speed = 1.0f;
  bool start_running = true;  // the level starts with a run (else a walk)
  bool set_up_mount_visuals = true;
  std::shared_ptr<CharacterStructureBuildData_SO> starting_build;
  std::shared_ptr<BodyPartsDatabase_SO> body_parts_database;
  SplinePath* track_path = nullptr;
};

// On the Lumi's root object, beside (or above) her character structure.
// Authored fields (all optional but the lead point):
//   "IS_MAIN_CHARACTER": true     the main character registers as `instance`
//                                 and the level camera follows her
//   "characterStructureWidget": "lumi", "allowed_to_move": false,
//   "characterStructureBuildData_SO": ""   what she wears; a level replaces
//                                 it with its own copy of its starting build
//   "INTERACTABLE": true,
//   "pure_point": "pure_point"    the lead point: where she should be; it is
//                                 detached at set-up and moves in the world
//   "path_follower": "follower"   a SplineFollower that rides the path at her
//                                 percent; detached at set-up and switched
//                                 on once it has the path (so it may be
//                                 authored switched off)
//   "current_path": ""            the path followed (the level's track is
//                                 given at set-up)
//   "camera_follow_point": "camera_point"   what the camera may follow;
//                                 detached at set-up
//   "move_forward": [0, 0, 1]     free movement's forward direction
//   "pure_pos_addition": [0, 0, 0]  a drift added to the lead point every
//                                 free-movement frame
//   "movement_speed": 1           world units a second (the level's start
//                                 speed replaces it at set-up)
//   "x_lower_limit": -1.2, "x_upper_limit": 1.2   the sideways corridor
//   "animation_speed_blend_target": 0.5   the move blend at full speed (1 in
//                                 a running level, 0.5 in a walking one)
//   "PLAYER_CONTROLLED_MOVEMENT_ALLOWED": true   master switch of control
//   "controls_horizontal_dir": 1  -1 mirrors steering (a camera looking back)
//   "screen_to_world_sensitivity": 1   world units per pixel of steering,
//                                 measured through the level camera at set-up
//   "smooth_time": 4              how fast the body eases after the lead
//                                 point (a share of the gap per second)
//   "my_audio_source", "positive_sound", "negative_sound", "neutral_sound":
//                                 her own source and a part pick-up's sounds
//   "parts_item_movement_offset_curve": the upward arc of a collected part
//                                 flying into her head, a share of the
//                                 flight's length over [0, 1]
//   "shield_renderer": "shield"   the shield bubble (authored at 1/100: it
//                                 shows at a scale of 0.01181825)
//   "shield_check_layermask": ["Choice", "Pickup"]   what the shield clears
// The run-time state ("ACTIVE_MOVE_BLEND", "ACTIVE_control_speed_blend",
// "calc_local_x", "pos_percentage", "x_touch_delta", "last_known_pos",
// "touch_start_pos", "shield_is_active") shows in dumps.
class LumiCharacterControllerWidget : public TouchInteractionProcessorWidget {
  LUMI_COMPONENT(LumiCharacterControllerWidget)
 public:
  // The Lumi's controller: the first main character created.
  static LumiCharacterControllerWidget* instance;

  bool IS_MAIN_CHARACTER = true;
  Asset<CharacterStructureBuildData_SO> characterStructureBuildData_SO;
  Ref<Transform> pure_point;
  glm::vec3 move_forward{0.0f, 0.0f, 1.0f};
  glm::vec3 pure_pos_addition{0.0f};
  float movement_speed = 1.0f;
  Ref<Camera> main_camera;
  float x_lower_limit = -1.2f;
  float x_upper_limit = 1.2f;
  Ref<SplineFollower> path_follower;
  Ref<SplinePath> current_path;
  Ref<Transform> camera_follow_point;
  Ref<SoundSource> my_audio_source;
  Asset<SoundClip_SO> positive_sound;
  Asset<SoundClip_SO> negative_sound;
  Asset<SoundClip_SO> neutral_sound;
  Ref<Renderer> shield_renderer;
  float animation_speed_blend_target = 0.5f;
  bool PLAYER_CONTROLLED_MOVEMENT_ALLOWED = true;
  float controls_horizontal_dir = 1.0f;
  float screen_to_world_sensitivity = 1.0f;
  float smooth_time = 4.0f;
  Curve parts_item_movement_offset_curve;
  bool shield_is_active = false;
  LayerMask shield_check_layermask = LayerMask::Everything();

  // The animation triggers, as ids of their names (`AnimatorParameterId`),
  // for `SetAnimation`.
  int move_blend_anim;
  int idle_anim;
  int swim_anim;
  int flip_forward_anim;
  int normal_walk_anim;
  int jump_anim;
  int flip_jump_anim;
  int slide_anim;
  int left_run_on_wall_anim;
  int land_anim;
  int in_barrel_anim;
  int pose_1_anim;
  int simple_jump_anim;
  int hold_up_item_anim;
  int thankful_anim;
  int hug_victory_anim;
  int couple_reaction_anim;
  int requirements_image_pose_anim;

  LumiCharacterControllerWidget();

  template <class V>
  void Fields(V& v) {
    TouchInteractionProcessorWidget::Fields(v);
    v("IS_MAIN_CHARACTER", IS_MAIN_CHARACTER);
    v("characterStructureBuildData_SO", characterStructureBuildData_SO);
    v("pure_point", pure_point, kFieldRequired);
    v("move_forward", move_forward);
    v("pure_pos_addition", pure_pos_addition);
    v("movement_speed", movement_speed, kSpeedRange);
    v("x_lower_limit", x_lower_limit);
    v("x_upper_limit", x_upper_limit);
    v("path_follower", path_follower);
    v("current_path", current_path);
    v("camera_follow_point", camera_follow_point);
    v("my_audio_source", my_audio_source);
    v("positive_sound", positive_sound);
    v("negative_sound", negative_sound);
    v("neutral_sound", neutral_sound);
    v("shield_renderer", shield_renderer);
    v("animation_speed_blend_target", animation_speed_blend_target);
    v("PLAYER_CONTROLLED_MOVEMENT_ALLOWED", PLAYER_CONTROLLED_MOVEMENT_ALLOWED);
    v("controls_horizontal_dir", controls_horizontal_dir);
    v("screen_to_world_sensitivity", screen_to_world_sensitivity);
    v("smooth_time", smooth_time);
    v("parts_item_movement_offset_curve", parts_item_movement_offset_curve);
    v("shield_check_layermask", shield_check_layermask);
    v("ACTIVE_MOVE_BLEND", ACTIVE_MOVE_BLEND, kFieldWriteOnly);
    v("ACTIVE_control_speed_blend", ACTIVE_control_speed_blend, kFieldWriteOnly);
    v("calc_local_x", calc_local_x, kFieldWriteOnly);
    v("pos_percentage", pos_percentage, kFieldWriteOnly);
    v("x_touch_delta", x_touch_delta, kFieldWriteOnly);
    v("last_known_pos", last_known_pos, kFieldWriteOnly);
    v("touch_start_pos", touch_start_pos, kFieldWriteOnly);
    v("shield_is_active", shield_is_active, kFieldWriteOnly);
  }
  static void Operations(OperationTable<LumiCharacterControllerWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  // ---------------------------------------------------------- set-up --
  // Once (a second call does nothing): speed, gait, build and track from
  // the level; lead point, camera point and follower detached; steering
  // sensitivity measured through the level camera; the character dressed.
  // Runs when the Lumi is first active; scripts and tests may run it early.
  void SetUp();
  void SetUp(const RunnerLevelSetUp& level);
  bool is_set_up() const { return set_up_; }
  // What the open level gives the runner (no level: `from_level` false).
  RunnerLevelSetUp ReadLevelSetUp() const;

  // -------------------------------------------------- run and stop --
  void StartMoving();
  void StopMoving();
  void ContinueMoving() { allowed_to_move = true; }
  void SetAllowedToMove(bool allowed) { allowed_to_move = allowed; }
  bool CanIMove() const { return PLAYER_CONTROLLED_MOVEMENT_ALLOWED && allowed_to_move; }
  void EnableCharacterMovementControls();
  void DisableCharacterMovementControls();
  // Eases the animation blend to `blend` and the share of full speed to
  // `end_speed` over 0.25 s, replacing an easing under way.
  void SetMoveBlend(float blend, float end_speed);
  void SetMaxMoveBlend() override;
  // The ridden mount's speed while she rides one, else `movement_speed`.
  float GetMovementSpeed() const;

  // ------------------------------------------------ movement routines --
  Routine AutoMovementRoutine();
  Routine MoveCharacterAlongSplineRoutine();
  virtual Routine AnimateMoveBlendRoutine(float target_val, float end_speed);
  // Starts free movement (the level has no path; some sections).
  void StartAutoMovement();
  // Starts following the current path from where she stands on it.
  void StartSplineMovement();
  void SetPositionManually(const glm::vec3& pos, const glm::quat& rotation) override;
  void MoveCharacterAlongSpline(SplinePath* path, double starting_percentage, float x_distance) override;
  // Path following from her kept percent and offset, or free movement.
  void RestartMovement(MovementKind kind) override;

  // -------------------------------------------------------- touches --
  void ProcessTouch(const glm::vec3& touch_pos) override;
  void SetActiveFingerPos(const glm::vec2& finger_pos) override;
  void ProcessTouchReleased(const glm::vec3& touch_pos) override;
  void DoUpdateStuff() override {}

  // --------------------------------------------- collection reactions --
  // What she ran through or into, as the thing stated it (see
  // CollectionRecord): one of the four below by its kind.
  void Collect(const CollectionRecord& record);
  // A gate: the change goes to her character, then the feedback (flash and
  // gate sound, or the neutral sound where no choice is wrong) and the
  // coins the level's game mode pays.
  void GateCollected(const CollectionRecord& gate);
  // A gate handed over by something that is not one (its record).
  void GateCollected(const GateWidget& gate);
  // A part pick-up: feedback at once, then the pick-up flies into her head
  // over 0.25 s and its parts go on.
  void PartsItemWidgetCollected(const CollectionRecord& item);
  // A mount-part pick-up: its parts go on the mount she rides, if any.
  void MountPartsItemWidgetCollected(const CollectionRecord& item);
  // A key item ring: grows (good) or shrinks (bad) the key item she carries;
  // nothing at all when she carries none.
  void KeyItemCollectableCollected(const CollectionRecord& ring);
  // Changes the score of the key item she carries, if any.
  void IncrementKeyItem(float amt);
  // The green or red flash on her head and body, and the gate sound when
  // `play_sound`.
  void IndicateCollectionStatus(bool IS_GOOD, bool play_sound);
  // False in a main-mode level where the player dresses freely or by a
  // theme: no choice there is right or wrong.
  bool CanIIndicateCollectionStatus() const;
  void SetBodyPart(BodyPartWidget* body_part);
  void BodyPartSelect(BodyPartType bodyPartType, BodyPartID bodyPartID);
  // The floating text over her head ("<color=green>+10 <SPRITE=0>").
  void ShowTextBubble(const std::string& text);
  // Coins into the save's counter (saved with the level's result).
  void AddCoins(int amount);

  // ------------------------------------------------------------ shield --
  // On: the bubble grows and every frame wrong choices within 3 units lose
  // their colliders. Off: the check stops and the bubble shrinks away. A
  // second "on" while on changes nothing.
  void ActivateShield(bool activate);
  // After a revive: the same clearing for `duration` seconds, with no
  // bubble and without turning the shield on.
  void ActivateTemporaryShieldBuff(float duration);
  // One look around: colliders of wrong choices (detection info not good,
  // with a choice record that is not the bot's) within 3 units switch off.
  void PerformShieldTask();
  bool shield_check_running() const { return shield_check_routine_.IsRunning(); }

  // --------------------------------------------------------- dancing --
  // The dance animation number of a store dance (0 for anything else).
  static int GetDanceAnimInt(ItemID itemID);

  // ---------------------------------------------------------- state --
  float ACTIVE_MOVE_BLEND = 0.0f;
  float ACTIVE_control_speed_blend = 0.0f;
  float calc_local_x = 0.0f;
  double pos_percentage = 0.0;
  float x_touch_delta = 0.0f;
  glm::vec3 last_known_pos{0.0f};
  glm::vec3 touch_start_pos{0.0f};
  bool move_blend_running() const { return move_blend_routine_.IsRunning(); }
  float nerf_hor_move_speed() const { return nerf_hor_move_speed_; }

 private:
  // Free movement's frame: the lead point moves forward and sideways.
  void MoveCharacter(float frame_time);
  // The body's frame after the lead point moved: face it, ease after it.
  void FollowPurePoint(float frame_time);
  void MeasureScreenToWorldSensitivity();
  // Scripts: a path by object path, a start percent and a sideways offset
  // in one text, "track/path 0.25 -0.5".
  void MoveAlongSplineOperation(const std::string& arguments);
  // Scripts: "x y z yaw" (world position, turn about the vertical in degrees).
  void SetPositionOperation(const std::string& arguments);

  Routine PartsItemWidgetCollectedRoutine(Ref<PartsItemWidget> item);
  Routine ShowShieldRoutine(bool activate);
  Routine ShieldCheckRoutine();
  Routine TemporaryShieldBuffRoutine(float duration);

  float nerf_hor_move_speed_ = 0.3f;
  // The shield finds at most five colliders a frame.
  std::vector<Collider*> DETECTED_COLLIDERS;
  RoutineHandle shield_check_routine_;
  RoutineHandle show_shield_routine_;
  RoutineHandle move_blend_routine_;
  bool set_up_ = false;
};

}  // namespace lumi
