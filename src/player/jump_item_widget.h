// Jump items: a ramp, a spring, a wall, a slide, a spiral tube. Reaching
// one, a runner is taken over and carried through its move along an
// authored arc, then handed back to the track that follows. Coins can line
// the arc.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "character/character_movement_state.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/curve.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/content.h"
#include "platform/enum_table.h"
#include "platform/physics.h"
#include "player/character_controller_widget.h"
#include "track/layout_data_widget.h"
#include "track/track_trigger_widget.h"

namespace lumi {

class CameraController;
class LumiCharacterControllerWidget;
class VirtualCamera;

LUMI_ENUM(JumpType, crouched_spin = 0, flip_side_jump = 1, left_run_on_wall = 2, slide = 3, spiral_run = 4)

// Seconds a jump takes per unit between its start and landing points.
inline constexpr float kJumpSecondsPerUnit = 0.3f;
// The side flip always takes this long.
inline constexpr float kFlipSideJumpSeconds = 1.13f;
// "land" plays this long before the end of the moves that land.
inline constexpr float kLandingLead = 0.3f;
// The wall run takes her sideways onto the wall this quickly.
inline constexpr float kWallRunSidewaysSeconds = 0.1f;
// The spiral's loop is run at three quarters of the time her speed would take.
inline constexpr float kSpiralRunTimeShare = 0.75f;
// How many copies line the arc.
inline constexpr int kThingsAlongArc = 10;

// What a jump type does to the runner: her take-off trigger, whether "land"
// plays before the end, a fixed length.
struct JumpMove {
  const char* take_off_trigger = nullptr;  // null: none
  bool lands = false;
  float fixed_seconds = -1.0f;  // below 0: by distance
  bool collider_off = false;    // the wall run
  bool lies_down = false;       // the slide: her upright x turn is -90°
};
JumpMove MoveOf(JumpType type);
// How long a jump of `type` between points `distance` apart takes.
float JumpSeconds(JumpType type, float distance);

// On the jump item's object, beside its trigger volume. Authored fields:
//   "jumpType": "crouched_spin"     | flip_side_jump | left_run_on_wall |
//                                   slide | spiral_run
//   "jump_curve": {"keys": [[0, 0], [0.5, 2], [1, 0]]}   height over the
//                                   jump's share of time
//   "jump_multiplier": 1
//   "jump_animation": "ramp"        optional clip player: its "jump" clip
//                                   plays when a runner is taken
//   "start_from_point": "start"     where the jump starts (the item itself
//                                   when empty); the rival steers for it
//   "go_to_point": "../landing"     where she lands
//   "thing_to_place_along_path": "track/coin", "thing_y_offset": 1
//                                   ten copies of a template along the arc
//   "my_audiosource": "sound", "jump_sound": "sounds/whoosh"   heard by the
//                                   Lumi only
//   "layoutDataWidget": ".."        the section whose placement on the
//                                   track gives the path she is handed to;
//                                   none: free movement afterwards
//   "set_end_anim_state": false, "end_animation_state": "walk"
//   "UNMOUNT": false                she jumps off her mount
//   "rotation_axis": "tube", "target_ref_point": "tube/rider"   the spiral:
//                                   the tube turned a full turn about its z
//                                   during the loop, and where she is held
//   "go_to_pos_percentage_on_main_spline": 0   where she joins the track
//                                   afterwards (the layout works it out
//                                   when "position_go_to_pos_on_spline")
//   "position_go_to_pos_on_spline": false, and with it
//   "go_to_pos_forward_distance_on_main_spline": 10 (the landing this far
//                                   on from the section),
//   "go_to_pos_x_displacement_on_main_spline": 0 (to the track's right),
//   "destination_spline": ""        (another path to land on)
// It carries one runner, once: the first to reach it.
class JumpItemWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(JumpItemWidget)
 public:
  Curve jump_curve;
  float jump_multiplier = 1.0f;
  Ref<ClipPlayer> jump_animation;
  Ref<Transform> start_from_point;
  Ref<Transform> go_to_point;
  TemplateRef thing_to_place_along_path;
  float thing_y_offset = 1.0f;
  Ref<SoundSource> my_audiosource;
  Asset<SoundClip_SO> jump_sound;
  JumpType jumpType = JumpType::crouched_spin;
  Ref<LayoutDataWidget> layoutDataWidget;
  bool set_end_anim_state = false;
  CharacterMovementState end_animation_state = CharacterMovementState::walk;
  bool UNMOUNT = false;
  Ref<Transform> rotation_axis;
  Ref<Transform> target_ref_point;
  double go_to_pos_percentage_on_main_spline = 0.0;
  bool position_go_to_pos_on_spline = false;
  float go_to_pos_forward_distance_on_main_spline = 0.0f;
  float go_to_pos_x_displacement_on_main_spline = 0.0f;
  Ref<SplinePath> destination_spline;
  int line_resolution = kThingsAlongArc;

  template <class V>
  void Fields(V& v) {
    v("jumpType", jumpType);
    v("jump_curve", jump_curve);
    v("jump_multiplier", jump_multiplier);
    v("jump_animation", jump_animation);
    v("start_from_point", start_from_point);
    v("go_to_point", go_to_point, kFieldRequired);
    v("thing_to_place_along_path", thing_to_place_along_path);
    v("thing_y_offset", thing_y_offset);
    v("my_audiosource", my_audiosource);
    v("jump_sound", jump_sound);
    v("layoutDataWidget", layoutDataWidget);
    v("set_end_anim_state", set_end_anim_state);
    v("end_animation_state", end_animation_state);
    v("UNMOUNT", UNMOUNT);
    v("rotation_axis", rotation_axis);
    v("target_ref_point", target_ref_point);
    v("go_to_pos_percentage_on_main_spline", go_to_pos_percentage_on_main_spline);
    v("position_go_to_pos_on_spline", position_go_to_pos_on_spline);
    v("go_to_pos_forward_distance_on_main_spline", go_to_pos_forward_distance_on_main_spline);
    v("go_to_pos_x_displacement_on_main_spline", go_to_pos_x_displacement_on_main_spline);
    v("destination_spline", destination_spline);
    v("triggered", triggered, kFieldWriteOnly);
    v("carrying", carrying_, kFieldWriteOnly);
  }
  static void Operations(OperationTable<JumpItemWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnFirstFrame() override;
  void OnDestroy() override;

  // Lays `line_resolution` copies of `thing_to_place_along_path` along the
  // arc from the start point to the landing, raised by the curve and
  // `thing_y_offset`.
  void PlaceThingsAlongPath();
  // Carries `controller` from where she stands to the landing, then hands
  // her on. The move's sound plays when `play_sound`.
  Routine JumpRoutine(Ref<CharacterControllerWidget> controller, bool play_sound);
  // The spiral: the Lumi runs up to the tube's mouth, loops once round its
  // inside with the tube turning, and runs on.
  Routine SpiralRunRoutine(Ref<LumiCharacterControllerWidget> runner);
  Routine EnterSpiralRoutine(Ref<LumiCharacterControllerWidget> runner, Ref<VirtualCamera> camera);

  // Where the jump starts: the start point, or the item itself.
  Transform& StartPoint() const { return start_from_point ? *start_from_point : transform(); }
  // Whether a runner is being carried now.
  bool carrying() const { return carrying_; }
  // The item that carries the Lumi now, if any (the autoplay waits for it).
  static JumpItemWidget* CarryingLumi();

 protected:
  // The Lumi and the rival; once.
  TriggerRules Rules() const override { return {.lumi = true, .rival = true, .once = true, .burst = nullptr}; }
  void Triggered(Collider& other, Passer passer) override;

 private:
  Routine PlaceThingsRoutine();
  // The turn a runner has where the move says "no rotation": the item's
  // own (the track's direction where it stands).
  glm::quat Upright() const { return transform().Rotation(); }
  // Hands `controller` on after the move: to the section's following path
  // at `percent`, `x` to its right, or with no path back to her own
  // movement (the Lumi's free movement).
  void HandBack(CharacterControllerWidget& controller, bool on_percent, double percent, MovementKind before);
  bool carrying_ = false;
  bool carries_lumi_ = false;
};

}  // namespace lumi
