/*
 * Carries a runner through one authored move and gives her back to the track. Triggered finds the
 * controller of whoever arrived and starts one of two routines: the loop for the Lumi on a spiral,
 * the plain arc otherwise. Both stop her own movement, place her by hand each frame against the
 * game clock and finish in HandBack, which starts her along the following path or, without a
 * usable one, on her own way. One file-wide pointer names the item holding the Lumi, from the
 * take-over to the hand-back or destruction. Separately, a delayed routine lines the arc with
 * template copies.
 */
#include "player/jump_item_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "bot/bot_controller_widget.h"
#include "character/body_structure_widget.h"
#include "character/mount_widget.h"
#include "platform/animation/animator_controller.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/camera_controller.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(JumpItemWidget)

namespace {

// Copies of the arc's things wait this long, so the layout has placed the
// section and its landing before they are laid.
constexpr double kPlaceThingsDelay = 0.25;

// Indexed by JumpType's numeric value, so the rows must stay in the enum's order. A row without
// fixed_seconds keeps -1 and is timed by distance.
const JumpMove kMoves[] = {
    {.take_off_trigger = "jump", .lands = true},
    {.take_off_trigger = "side_air_jump", .lands = true, .fixed_seconds = kFlipSideJumpSeconds},
    {.take_off_trigger = "left_run_on_wall", .collider_off = true},
    {.take_off_trigger = "slide", .lands = true, .lies_down = true},
    // The spiral is the Lumi's loop; anyone else gets a plain jump (below).
    {},
};

JumpItemWidget* g_carrying_lumi = nullptr;

}  // namespace

JumpMove MoveOf(JumpType type) {
  const auto i = std::size_t(type);
  return i < std::size(kMoves) ? kMoves[i] : JumpMove{};
}

float JumpSeconds(JumpType type, float distance) {
  const JumpMove move = MoveOf(type);
  // Only a negative value means "by distance". At 0.3 s per unit a 10 unit slide takes 3 s, while
  // the side flip takes 1.13 s over any gap.
  return move.fixed_seconds >= 0.0f ? move.fixed_seconds : distance * kJumpSecondsPerUnit;
}

JumpItemWidget* JumpItemWidget::CarryingLumi() { return g_carrying_lumi; }

void JumpItemWidget::Operations(OperationTable<JumpItemWidget>& ops) {
  ops.Add("PlaceThingsAlongPath", &JumpItemWidget::PlaceThingsAlongPath);
}

void JumpItemWidget::CheckContent(std::vector<std::string>& problems) const {
  if (jumpType == JumpType::spiral_run && (!rotation_axis || !target_ref_point)) {
    problems.push_back("a spiral needs its tube (\"rotation_axis\") and the point she is held at (\"target_ref_point\")");
  }
  if (line_resolution < 0) problems.push_back("\"line_resolution\" is a count: 0 or more");
}

void JumpItemWidget::OnFirstFrame() { StartRoutine(PlaceThingsRoutine()); }

void JumpItemWidget::OnDestroy() {
  // Another item may have taken the Lumi since, so the pointer is cleared only while it names this
  // one. Left set, it would dangle.
  if (g_carrying_lumi == this) g_carrying_lumi = nullptr;
}

Routine JumpItemWidget::PlaceThingsRoutine() {
  co_await WaitSeconds(kPlaceThingsDelay);
  PlaceThingsAlongPath();
}

void JumpItemWidget::PlaceThingsAlongPath() {
  if (thing_to_place_along_path.empty() || !go_to_point) return;
  const glm::vec3 start = StartPoint().Position();
  const glm::vec3 end = go_to_point->Position();
  for (int i = 0; i < line_resolution; ++i) {
    // The share stops short of 1: with 10 copies t is 0, 0.1 and so on to 0.9, so the first sits
    // at the start and none on the landing. A count of 0 skips the loop and so never divides by
    // it.
    const float t = float(i) / float(line_resolution);
    // JumpRoutine raises the runner by the same curve and multiplier, so the copies follow her
    // arc, thing_y_offset higher. A curve value of 2, multiplier 1 and offset 1 put a copy 3 above
    // the straight line.
    const float raise = jump_curve.Evaluate(t) * jump_multiplier + thing_y_offset;
    GameObject* copy = world().InstantiateTemplate(thing_to_place_along_path.name, &transform());
    if (!copy) return;
    copy->SetName(fmt::format("{}_{}", copy->name(), i + 1));
    copy->transform().SetPositionAndRotation(start + (end - start) * t + glm::vec3(0.0f, raise, 0.0f),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->SetActive(true);
  }
}

void JumpItemWidget::Triggered(Collider& other, Passer passer) {
  const GameObject& body = other.body_object();
  CharacterControllerWidget* controller = nullptr;
  if (passer == Passer::lumi) {
    controller = RunnerOf(body);
  } else if (passer == Passer::bot) {
    controller = body.GetComponentInParent<BotControllerWidget>();
    if (!controller) controller = BotControllerWidget::instance;
  }
  if (!controller) {
    Log::Info("{}: reached by a runner with no controller to carry", gameObject().Path());
    return;
  }
  if (ClipPlayer* animation = jump_animation.get()) animation->Play("jump");
  // The controller's actual type, not the passer, decides whether this counts as carrying the
  // Lumi, and so whether the spiral may run and the shared pointer is set.
  auto* lumi = dynamic_cast<LumiCharacterControllerWidget*>(controller);
  Log::Info("{}: carries the {} ({})", gameObject().Path(), lumi ? "Lumi" : "rival", EnumText(jumpType));
  carrying_ = true;
  carries_lumi_ = lumi != nullptr;
  if (carries_lumi_) g_carrying_lumi = this;
  // Only the Lumi loops the spiral: the camera and the tube are hers. The
  // rival jumps it plainly on her own lane.
  if (jumpType == JumpType::spiral_run && lumi) {
    StartRoutine(SpiralRunRoutine(lumi));
  } else {
    StartRoutine(JumpRoutine(controller, passer == Passer::lumi));
  }
}

void JumpItemWidget::HandBack(CharacterControllerWidget& controller, bool on_percent, double percent,
                              MovementKind before) {
  carrying_ = false;
  if (g_carrying_lumi == this && carries_lumi_) g_carrying_lumi = nullptr;
  const LayoutDataWidget* data = layoutDataWidget.get();
  SplinePath* path = data ? data->external_spline_computer.get() : nullptr;
  if (!path || !path->IsUsable()) {
    Log::Write("layoutDataWidget.external_spline_computer == null");
    // With no track to join, the runner who jumped goes on by herself: the
    // Lumi in free movement, the rival on her own run.
    if (auto* lumi = dynamic_cast<LumiCharacterControllerWidget*>(&controller)) {
      lumi->StartAutoMovement();
    } else {
      controller.RestartMovement(before == MovementKind::none ? MovementKind::path : before);
    }
    return;
  }
  // The spiral brings a percentage it has worked out; the plain jump brings none and uses the
  // authored field.
  const double start = on_percent ? percent : go_to_pos_percentage_on_main_spline;
  // The landing's x within its parent becomes her sideways distance on the path, so a landing at
  // 1.5 lets her run on 1.5 off the line instead of on it.
  const float x = go_to_point ? go_to_point->local_position().x : 0.0f;
  controller.MoveCharacterAlongSpline(path, start, x);
}

Routine JumpItemWidget::JumpRoutine(Ref<CharacterControllerWidget> controller, bool play_sound) {
  CharacterControllerWidget* runner = controller.get();
  if (!runner || !go_to_point) co_return;
  CharacterStructureWidget* character = runner->characterStructureWidget.get();
  if (play_sound && my_audiosource && jump_sound) my_audiosource->PlayOneShot(jump_sound);

  // Off her mount: the mount stays behind and her body, put back on her
  // holder where it was in the saddle, comes down to its place on the way.
  bool unmounted = false;
  glm::vec3 body_from_position{0.0f};
  glm::quat body_from_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<Transform> body;
  if (UNMOUNT && character && character->active_mount()) {
    BodyStructureWidget* rig = character->body.get();
    const glm::vec3 was_at = rig ? rig->transform().Position() : glm::vec3(0.0f);
    const glm::quat was_turned = rig ? rig->transform().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    character->UnMount();
    if (rig) {
      body = &rig->transform();
      body->SetPositionAndRotation(was_at, was_turned);
      // Read only after the world pose is restored, so these are the offsets from her holder that
      // the loop shrinks to nothing: a local height of 1.2 is 0.9 a quarter of the way along.
      body_from_position = body->local_position();
      body_from_rotation = body->local_rotation();
    }
    unmounted = true;
  }

  // Read before the stop, since HandBack needs the kind that was running to restart a rival when
  // there is no path.
  const MovementKind before = runner->RunningMovementKind();
  runner->StopActiveMovementRoutine();

  // The rival's plain jump over a spiral is a crouched spin's.
  const JumpType type = jumpType == JumpType::spiral_run ? JumpType::crouched_spin : jumpType;
  const JumpMove move = MoveOf(type);
  const glm::vec3 start = runner->transform().Position();
  const glm::vec3 go_to = go_to_point->Position();
  // She travels from where she stands, but the time comes from the authored start point, so
  // arriving early or to one side changes her pace and not the length of the move.
  const float duration = JumpSeconds(type, glm::distance(StartPoint().Position(), go_to));
  if (move.take_off_trigger) runner->SetAnimation(AnimatorParameterId(move.take_off_trigger));
  Collider* collider = character ? character->main_collider.get() : nullptr;
  if (move.collider_off && collider) collider->SetEnabled(false);
  float upright_x = 0.0f;
  if (move.lies_down && character) {
    upright_x = character->proportions().upright_rotation.x;
    character->proportions().upright_rotation.x = -90.0f;
  }

  const double started = world().time().GameClock();
  // Counting as landed from the start is how a move that doesn't land keeps the loop from sending
  // "land".
  bool landed = !move.lands;
  for (;;) {
    const double elapsed = world().time().GameClock() - started;
    // A jump of no length is over as soon as it starts: she stands at the
    // landing and is handed on at once.
    const float r = duration > 0.0f ? float(elapsed / duration) : 1.0f;
    // The pose uses the clamped share and the exit the raw one, so a late last frame, say r =
    // 1.08, still puts her on the landing before the loop ends.
    const float c = std::clamp(r, 0.0f, 1.0f);
    runner->SetMaxMoveBlend();
    glm::vec3 pos = start + (go_to - start) * c;
    // World x runs ahead of the rest: after 0.05 s she is half way across and from 0.1 s on the
    // wall, while z keeps the pace of the whole move.
    if (type == JumpType::left_run_on_wall) {
      pos.x = start.x + float(std::clamp(elapsed / kWallRunSidewaysSeconds, 0.0, 1.0)) * (go_to.x - start.x);
    }
    pos.y += jump_curve.Evaluate(c) * jump_multiplier;
    if (unmounted && body) {
      body->SetLocalPosition(body_from_position * (1.0f - c));
      body->SetLocalRotation(glm::slerp(body_from_rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), c));
    }
    runner->SetPositionManually(pos, Upright());
    // The side flip sends it at 1.13 - 0.3 = 0.83 s. A move shorter than the lead has a negative
    // threshold and sends it on the first frame.
    if (!landed && elapsed >= double(duration - kLandingLead)) {
      landed = true;
      if (!set_end_anim_state) {
        runner->SetAnimation(AnimatorParameterId("land"));
        Log::Info("{}: \"land\" after {:.2f} s", gameObject().Path(), elapsed);
      }
    }
    if (r >= 1.0f) break;
    co_await NextFrame();
  }

  // Undone under the same conditions as it was set, and before the hand-back, so she rejoins the
  // track upright and with her collider on.
  if (move.lies_down && character) character->proportions().upright_rotation.x = upright_x;
  if (move.collider_off && collider) collider->SetEnabled(true);
  if (character) {
    if (set_end_anim_state) {
      character->SetAnimatorState(end_animation_state);
    } else if (unmounted) {
      character->SetAnimatorState(CharacterMovementState::walk);
    }
  }
  HandBack(*runner, false, 0.0, before);
}

Routine JumpItemWidget::SpiralRunRoutine(Ref<LumiCharacterControllerWidget> lumi) {
  LumiCharacterControllerWidget* runner = lumi.get();
  if (!runner || !go_to_point) co_return;
  CharacterStructureWidget* character = runner->characterStructureWidget.get();
  if (my_audiosource && jump_sound) my_audiosource->PlayOneShot(jump_sound);
  const MovementKind before = runner->RunningMovementKind();
  runner->StopActiveMovementRoutine();

  // A camera of her own for the loop: a copy of her behind-camera, left
  // upright as she turns over inside the tube.
  Ref<VirtualCamera> camera;
  const VirtualCamera* behind = character ? character->behind_virtual_camera.get() : nullptr;
  CameraController* rig = CameraController::instance;
  if (behind) {
    const Transform& b = behind->transform();
    if (GameObject* copy = world().Instantiate(behind->gameObject(), b.Position(), b.Rotation(), nullptr)) {
      copy->SetName("spiral_camera");
      camera = copy->GetComponent<VirtualCamera>();
      if (rig && camera) {
        rig->TakeOverWith(*camera);
      } else if (camera) {
        camera->SetEnabled(true);
      }
    }
  }

  co_await StartRoutine(EnterSpiralRoutine(runner, camera));

  runner->SetPositionManually(StartPoint().Position(), Upright());
  const float speed = runner->GetMovementSpeed();
  const glm::vec3 start = runner->transform().Position();
  const glm::vec3 go_to = go_to_point->Position();
  // At speed 10 a 20 unit tube would take 2 s and is looped in 1.5 s. Speed 0 gives 0, which the
  // loop takes as finished instead of dividing by it.
  const float duration = speed > 0.0f ? glm::distance(start, go_to) / speed * kSpiralRunTimeShare : 0.0f;
  Transform* tube = rotation_axis.get();
  const Transform* held_at = target_ref_point.get();
  // Each frame turns from this rest pose and not from the last frame's, so errors don't add up and
  // the full turn ends where it began.
  const glm::quat tube_rest = tube ? tube->local_rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Her place along the tube's axis goes from the mouth to the landing; the
  // rest of her place is where the turning tube holds her.
  const glm::vec3 axis = tube ? glm::normalize(tube->Forward()) : transform().Forward();
  const glm::vec3 origin = tube ? tube->Position() : transform().Position();
  const float along_from = glm::dot(start - origin, axis);
  const float along_to = glm::dot(go_to - origin, axis);
  const double started = world().time().GameClock();
  for (;;) {
    const float r = duration > 0.0f ? float((world().time().GameClock() - started) / duration) : 1.0f;
    const float c = std::clamp(r, 0.0f, 1.0f);
    runner->SetMaxMoveBlend();
    if (VirtualCamera* cam = camera.get(); cam && behind) cam->transform().SetPosition(behind->transform().Position());
    // The tube turns before held_at is read, because a point that hangs under the tube moves with
    // it. At c = 0.25 the tube stands at -90°.
    if (tube) tube->SetLocalRotation(tube_rest * EulerDegrees({0.0f, 0.0f, -360.0f * c}));
    glm::vec3 pos = start + (go_to - start) * c;
    glm::quat turn = Upright();
    if (tube && held_at) {
      const glm::vec3 held = held_at->Position();
      // Takes the held point's own distance along the axis out and puts hers in. Going from -5 to
      // 5, at c = 0.5 she should be at 0, so a held point at 2 is moved back by 2 and keeps its
      // place across the axis.
      pos = held + axis * (along_from + c * (along_to - along_from) - glm::dot(held - origin, axis));
      turn = tube->Rotation();
    }
    runner->SetPositionManually(pos, turn);
    if (r >= 1.0f) break;
    co_await NextFrame();
  }

  const LayoutDataWidget* data = layoutDataWidget.get();
  const SplinePath* path = data ? data->external_spline_computer.get() : nullptr;
  double percent = 0.0;
  if (path && path->IsUsable()) {
    // Counts on from the section's place on the path by the straight distance between item and
    // landing.
    percent = path->Travel(data->percentage_position_on_external_spline,
                           glm::distance(transform().Position(), go_to_point->Position()));
  }
  HandBack(*runner, true, percent, before);
  if (VirtualCamera* cam = camera.get()) {
    if (rig) {
      rig->HandBackFrom(*cam);
    } else {
      cam->SetEnabled(false);
    }
  }
}

Routine JumpItemWidget::EnterSpiralRoutine(Ref<LumiCharacterControllerWidget> lumi, Ref<VirtualCamera> camera) {
  LumiCharacterControllerWidget* runner = lumi.get();
  if (!runner) co_return;
  CharacterStructureWidget* character = runner->characterStructureWidget.get();
  const VirtualCamera* behind = character ? character->behind_virtual_camera.get() : nullptr;
  const glm::vec3 start = runner->transform().Position();
  const glm::quat start_turn = character ? character->transform().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 mouth = StartPoint().Position();
  const float speed = runner->GetMovementSpeed();
  // Standing still (or at the mouth already) she is there at once.
  const float duration = speed > 0.0f ? glm::distance(start, mouth) / speed : 0.0f;
  const double started = world().time().GameClock();
  for (;;) {
    // With a duration of 0 the first pass has a share of 1, places her on the mouth and returns
    // without waiting a frame.
    const float r = duration > 0.0f ? float((world().time().GameClock() - started) / duration) : 1.0f;
    const float c = std::clamp(r, 0.0f, 1.0f);
    if (VirtualCamera* cam = camera.get(); cam && behind) cam->transform().SetPosition(behind->transform().Position());
    runner->SetPositionManually(start + (mouth - start) * c, glm::slerp(start_turn, Upright(), c));
    if (r >= 1.0f) co_return;
    co_await NextFrame();
  }
}

}  // namespace lumi
