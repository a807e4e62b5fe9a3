/*
 * Drives the rival along the track beside the player. When the layout hands over the level's
 * choice points, a random plan of good and bad choices is drawn and turned into a list of sideways
 * targets. Once movement is started, a routine calls MoveAlong each frame: it advances
 * pos_percentage, lets DetermineHorizontalTarget step through that list, and eases this object
 * towards the resulting lane point while the character turns to face it. The flag allowed_to_move
 * pauses the advance without ending the routine, which is how she waits for an event of the
 * player. Turntables follow a separate rule, counted in BotChoiceWidgetCollected.
 */
#include "bot/bot_controller_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "bot/bot_choice_widget.h"
#include "character/mount_widget.h"
#include "flow/game_play_manager.h"
#include "flow/level_instance_manager.h"
#include "platform/animation/animator_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "platform/time.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "player/runner_level.h"
#include "track/layout_widget.h"
#include "track/parts_item_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BotControllerWidget)

BotControllerWidget* BotControllerWidget::instance = nullptr;

namespace {
// She is dressed a moment after the level wakes, as the Lumi is.
constexpr double kSetUpDelaySeconds = 0.1;
// Closer than this her lane point gives no direction to face.
constexpr float kFacingEpsilon = 0.00001f;
// The first levels are the lesson: the rival gets only a quarter right.
constexpr int kLastLessonLevelId = 2;
constexpr double kLessonGoodShare = 0.25;
constexpr double kGoodShare = 0.5;
// Of a level's turntables, she may take a bad pick-up from this share.
constexpr double kBadConveyorShare = 0.7;
}  // namespace

// ------------------------------------------------------------ the plan --

int PlannedGoodChoices(int choice_points, int level_ID) {
  if (choice_points <= 0) return 0;
  // The level_ID of -1 that SetChoiceMetaDataWidgets passes when there is no level instance also
  // falls under the lesson share.
  const double share = level_ID <= kLastLessonLevelId ? kLessonGoodShare : kGoodShare;
  // The fraction is dropped: 7 points give 1 good choice on level 2 (1.75) and 3 on level 3 (3.5).
  return int(std::trunc(choice_points * share));
}

std::vector<bool> PlanBotCorrectness(int choice_points, int level_ID, RandomStream& random) {
  const int good = PlannedGoodChoices(choice_points, level_ID);
  std::vector<bool> plan;
  plan.reserve(std::size_t(std::max(choice_points, 0)));
  // The first `good` rounds insert true and the rest false, so the number of good choices is exact
  // and only their places are random. With 4 points on level 3, rounds 0 and 1 insert true, rounds
  // 2 and 3 false.
  for (int i = 0; i < choice_points; ++i) {
    // Range answers 0 for the empty list.
    const int at = random.Range(0, int(plan.size()));
    plan.insert(plan.begin() + at, i < good);
  }
  return plan;
}

// Takes the first option of the wanted kind. A pair without one yields its first option, so the
// plan's "good" or "bad" is then not what she gets; only an empty pair yields null. The pointer
// leads into `pair` and lives no longer than its options do.
const BotChoiceData* ChooseBotOption(const BotChoicePair& pair, bool good) {
  for (const BotChoiceData& option : pair.botChoiceDatas) {
    if (option.is_good_choice == good) return &option;
  }
  return pair.botChoiceDatas.empty() ? nullptr : &pair.botChoiceDatas.front();
}

// -------------------------------------------------------------- set-up --

void BotControllerWidget::Operations(OperationTable<BotControllerWidget>& ops) {
  ops.Add("StartSplineMovement", &BotControllerWidget::StartSplineMovement);
  ops.Add("StopActiveMovementRoutine", &BotControllerWidget::StopActiveMovementRoutine);
  ops.Add("SetMaxMoveBlend", &BotControllerWidget::SetMaxMoveBlend);
  ops.Add("WaitForPlayerEventToComplete", &BotControllerWidget::WaitOperation);
}

void BotControllerWidget::CheckContent(std::vector<std::string>& problems) const {
  // Her gates and pick-ups are the layout's copies, 3 units left of the
  // Lumi's: any other lane runs her past them.
  if (horizontal_offset != -kBotLaneOffset) {
    problems.push_back(
        fmt::format("\"horizontal_offset\" {} puts the rival beside her lane: the layout copies her "
                    "sections {} units to the left, so it is {}",
                    horizontal_offset, kBotLaneOffset, -kBotLaneOffset));
  }
  // MoveAlong clamps its easing share at 0, so a negative value would leave her standing where she
  // is while her path percentage runs on.
  if (smooth_time < 0.0f) problems.push_back(fmt::format("\"smooth_time\" {} is negative", smooth_time));
}

void BotControllerWidget::OnCreate() {
  // Here the newest rival wins. OnDestroy clears the pointer only if it is still its own, so an
  // older rival that goes late cannot wipe out its successor.
  instance = this;
  walk_trigger_ = AnimatorParameterId("walk");
}

void BotControllerWidget::OnDestroy() {
  if (instance == this) instance = nullptr;
  // An id of 0 means nothing was registered, as for a rival switched off in a single-player level.
  // The manager may be gone before her, hence the second test.
  if (player_events_id_ && GamePlayManager::instance) {
    GamePlayManager::instance->UnregisterFromPlayerEventCompleteUpdates(player_events_id_);
  }
  player_events_id_ = 0;
}

void BotControllerWidget::OnFirstFrame() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Only a level instance that says it is not multiplayer switches her off; with no level instance
  // at all she stays. Leaving here also skips the registration and the dressing below.
  if (level && !level->multiplayer) {
    gameObject().SetActive(false);
    return;
  }
  if (GamePlayManager* game = GamePlayManager::instance) {
    // The handler holds a Ref and tests it, so an event that arrives after she is destroyed does
    // nothing.
    player_events_id_ = game->RegisterForPlayerEventCompleteUpdates(
        [self = Ref<BotControllerWidget>(this)](const std::string& event_id, bool success) {
          if (self) self->PlayerEventCompleteCallback(event_id, success);
        });
  }
  // A reference set beforehand takes precedence over the live player. The player's walk animation
  // then replaces the "walk" id from OnCreate.
  if (!direct_lumi_character_controller_reference) {
    direct_lumi_character_controller_reference = LumiCharacterControllerWidget::instance;
  }
  if (const LumiCharacterControllerWidget* runner = direct_lumi_character_controller_reference.get()) {
    walk_trigger_ = runner->normal_walk_anim;
  }
  const RunnerLevelSetUp set_up = RunnerLevel::ReadSetUp();
  // Without a level to read from, movement_speed keeps the value it already has.
  if (set_up.from_level) movement_speed = set_up.game_start_speed;
  current_path = set_up.track_path;
  if (SplinePath* path = current_path.get(); path && path->IsUsable()) {
    pos_percentage = path->Travel(0.0, start_distance_offset);
    const SplineSample sample = path->Evaluate(pos_percentage);
    // She is put on her lane in one step here, because MoveAlong covers only a share of the gap
    // each frame and would show her sliding in from wherever she was placed.
    transform().SetPositionAndRotation(sample.position + sample.right * horizontal_offset, sample.rotation);
    if (SplineFollower* follower = splineFollower.get()) {
      // Without a parent the follower is not carried along by another object's movement; its place
      // comes from the path percentage alone.
      follower->transform().SetParent(nullptr, true);
      follower->SetPath(path, pos_percentage);
    }
  }
  if (CharacterStructureWidget* character = characterStructureWidget.get()) {
    character->IS_BOT = true;
    character->IS_ACTIVE_PLAYABLE_CHARACTER = false;
    // The character sits exactly on this object. MoveAlong relies on that: it moves this object
    // and turns only the character.
    character->transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
  }
  // This permits movement but does not start it; she runs only once StartSplineMovement or
  // MoveCharacterAlongSpline has started the routine.
  allowed_to_move = true;
  StartRoutine(SetUpRoutine());
}

Routine BotControllerWidget::SetUpRoutine() {
  const RunnerLevelSetUp set_up = RunnerLevel::ReadSetUp();
  if (set_up.starting_build) {
    // Her own copy: the rival never rides the level's mount nor carries its
    // key item, and what her lane's gates change is hers alone.
    characterStructureBuildData_SO = CloneAsset(*set_up.starting_build);
    characterStructureBuildData_SO->ACTIVATE_MOUNT = false;
    characterStructureBuildData_SO->ACTIVATE_KEYITEM = false;
  }
  co_await WaitSeconds(kSetUpDelaySeconds);
  // Looked up after the wait, since the character may have gone during it.
  CharacterStructureWidget* character = characterStructureWidget.get();
  std::shared_ptr<BodyPartsDatabase_SO> catalogue = set_up.body_parts_database;
  // Lacking any of the three she stays undressed, but her movement does not depend on this routine
  // and goes on.
  if (!character || !characterStructureBuildData_SO || !catalogue) {
    Log::Info("{}: no character, starting build or catalogue to dress the rival with", gameObject().Path());
    co_return;
  }
  character->SetUp(characterStructureBuildData_SO, catalogue);
  if (const GamePlayManager* game = GamePlayManager::instance) {
    character->ApplyCharacterSaveData(&game->bot_character_save_data);
  }
  character->RefreshVisual();
}

// ------------------------------------------------------- choice points --

void BotControllerWidget::SetChoiceMetaDataWidgets(const std::vector<Ref<ChoiceMetaDataWidget>>& points) {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const int level_ID = level ? level->level_ID : -1;
  // The plan has one entry for each point, gone ones included, which keeps correctness[i] valid in
  // the loop below.
  correctness = PlanBotCorrectness(int(points.size()), level_ID, world().random().Get("bot"));
  calc_bot_choice_path.clear();
  calc_bot_choice_path.reserve(points.size());
  std::string plan;
  for (std::size_t i = 0; i < points.size(); ++i) {
    ChoiceMetaDataWidget* point = points[i].get();
    const BotChoiceData* option = point ? ChooseBotOption(point->botChoicePair, correctness[i]) : nullptr;
    BotChoiceData chosen;
    if (option) chosen = *option;
    // Where the option is missing, the point still says where it lies.
    if (!chosen.choiceMetaDataWidget) chosen.choiceMetaDataWidget = point;
    // An entry is added even when the point is gone or has no options, so this list keeps the
    // indices of `points` and `correctness`. The option was copied, so later changes to the pair
    // do not reach the plan.
    calc_bot_choice_path.push_back(std::move(chosen));
    plan += correctness[i] ? " good" : " bad";
  }
  // -1 stands for no target yet: the next DetermineHorizontalTarget call steps to entry 0.
  target_index = -1;
  more_choices_ahead = true;
  Log::Info("Bot plan for level {}: {} of {} choice points good:{}", level_ID,
            PlannedGoodChoices(int(points.size()), level_ID), points.size(), plan);
}

void BotControllerWidget::RegisterBotChoiceWidget(BotChoiceWidget* widget) {
  // Every registration raises the total that the allowed bad share is taken from, so a turntable
  // should be registered once.
  if (widget) total_botChoiceWidgets_in_level.emplace_back(widget);
}

void BotControllerWidget::BotChoiceWidgetCollected(BotChoiceWidget* widget) {
  // Worked out anew on each call, as the total may have grown. With 3 turntables the limit is 2
  // (2.1 cut off): she is given bad pick-ups until two are counted, then good ones. With a single
  // turntable the limit is 0, so she takes a good one at once.
  number_of_allowed_bad_choices = int(std::trunc(double(total_botChoiceWidgets_in_level.size()) * kBadConveyorShare));
  if (widget) {
    CharacterStructureWidget* character = characterStructureWidget.get();
    const bool take_good = track_bot_choices_bad >= number_of_allowed_bad_choices;
    for (const auto& entry : widget->partsItemWidgets) {
      PartsItemWidget* item = entry.get();
      // Only the first pick-up of the wanted kind is handed over. If there is none she gets
      // nothing, and the bad count stays as it was.
      if (!item || item->IS_GOOD != take_good) continue;
      item->CollectedByBot(character);
      if (!take_good) track_bot_choices_bad += 1;
      break;
    }
  }
  Log::Info(
      "total_botChoiceWidgets_in_level.Count {0} , number_of_allowed_bad_choices= {1} , track_bot_choices_bad={2}",
      total_botChoiceWidgets_in_level.size(), number_of_allowed_bad_choices, track_bot_choices_bad);
}

void BotControllerWidget::DetermineHorizontalTarget(double p) {
  if (!more_choices_ahead) return;
  const BotChoiceData* current = target_index >= 0 && target_index < int(calc_bot_choice_path.size())
                                     ? &calc_bot_choice_path[target_index]
                                     : nullptr;
  const ChoiceMetaDataWidget* point = current ? current->choiceMetaDataWidget.get() : nullptr;
  // A point that has gone counts as passed.
  const bool passed = current && (!point || p > point->percentage_pos);
  // Moves on by at most one entry per call, so several points passed in one frame take as many
  // frames to clear. Entries are tried in list order, not sorted by position, so the points should
  // come in track order.
  if (!current || passed) {
    if (target_index + 1 >= int(calc_bot_choice_path.size())) {
      // The plan is used up: she keeps her last line to the finish.
      more_choices_ahead = false;
      return;
    }
    target_index += 1;
    const BotChoiceData& next = calc_bot_choice_path[target_index];
    // The index has already moved on, so she keeps her previous sideways target until this point
    // is passed.
    if (!next.choice_point) {
      Log::Info("TARGET_X_OFFSET_POS NOT SET NULL");
      return;
    }
    TARGET_X_OFFSET_POS = next.horizontal_offset;
    Log::Info("TARGET_X_OFFSET_POS SET {0}", TARGET_X_OFFSET_POS);
    return;
  }
  if (current->is_moving && current->choice_point && point) {
    // A sliding option: she follows where it is across its section now.
    TARGET_X_OFFSET_POS = point->transform().InverseTransformPoint(current->choice_point->Position()).x;
  }
}

// ------------------------------------------------------------- the run --

float BotControllerWidget::GetMovementSpeed() const {
  const CharacterStructureWidget* character = characterStructureWidget.get();
  // An active mount's speed replaces her own. MoveAlong asks every frame, so mounting or
  // dismounting takes effect on the next one.
  if (const MountWidget* mount = character ? character->active_mount() : nullptr) return mount->move_speed;
  return movement_speed;
}

void BotControllerWidget::StartSplineMovement() { StartMovement(MoveCharacterAlongSplineRoutine(), MovementKind::path); }

void BotControllerWidget::RestartMovement(MovementKind kind) {
  // The path movement needs a fresh routine of her own. It resumes from pos_percentage, which
  // StartSplineMovement does not reset.
  if (kind == MovementKind::path) {
    StartSplineMovement();
  } else {
    CharacterControllerWidget::RestartMovement(kind);
  }
}

void BotControllerWidget::SetMovementRoutine(Routine routine) {
  // Blend, state and walk animation are set before the base takes the routine, so whatever she was
  // playing before, she is walking when a movement begins.
  if (CharacterStructureWidget* character = characterStructureWidget.get()) {
    character->SetMoveBlendSpeed(1.0f);
    character->SetAnimatorState(CharacterMovementState::walk);
  }
  SetAnimation(walk_trigger_);
  CharacterControllerWidget::SetMovementRoutine(std::move(routine));
}

void BotControllerWidget::SetMaxMoveBlend() {
  if (CharacterStructureWidget* character = characterStructureWidget.get()) character->SetMoveBlendSpeed(1.0f);
}

void BotControllerWidget::SetPositionManually(const glm::vec3& pos, const glm::quat& rotation) {
  if (CharacterStructureWidget* character = characterStructureWidget.get()) {
    // Same split as in MoveAlong: the rotation goes to the character, the position to this object.
    character->transform().SetRotation(rotation);
  }
  transform().SetPosition(pos);
}

void BotControllerWidget::MoveCharacterAlongSpline(SplinePath* path, double starting_percentage, float x_distance) {
  Log::Info("MoveCharacterAlongSpline: start:{0} , x:{1}", starting_percentage, x_distance);
  // Checked before anything is assigned, so a call without a path leaves her current path, place
  // and routine untouched.
  if (!path) {
    Log::Info("{}: MoveCharacterAlongSpline was given no path; the rival stays on her way", gameObject().Path());
    return;
  }
  // This is where her sideways drift starts from; MoveAlong then pulls it towards
  // TARGET_X_OFFSET_POS. She is not placed on the new path here but eases over to it from where
  // she stands.
  calc_local_x = x_distance;
  current_path = path;
  pos_percentage = std::clamp(starting_percentage, 0.0, 1.0);
  if (SplineFollower* follower = splineFollower.get()) follower->SetPath(path, pos_percentage);
  StartSplineMovement();
}

Routine BotControllerWidget::MoveCharacterAlongSplineRoutine() {
  // The loop has no end of its own and keeps ticking while she waits for an event, so setting
  // allowed_to_move again is enough to send her on.
  for (;;) {
    if (allowed_to_move) MoveAlong(world().time().FrameTime());
    co_await NextFrame();
  }
}

void BotControllerWidget::MoveAlong(float frame_time) {
  SplinePath* path = current_path.get();
  if (!path || !path->IsUsable()) {
    Log::Once(fmt::format("bot-no-path {}", gameObject().Path()),
              fmt::format("{}: no path for the rival to run along", gameObject().Path()));
    return;
  }
  calc_speed = GetMovementSpeed();
  const double before = pos_percentage;
  pos_percentage = path->Travel(pos_percentage, double(calc_speed * frame_time));
  // Counts the share of the path really gained, not speed times time: going from 0.25 to 0.26 on a
  // path 200 long adds 2.
  covered_distance += float((pos_percentage - before) * path->Length());
  // Comes after the advance and before the drift, so a point passed in this frame already changes
  // the target she drifts to.
  DetermineHorizontalTarget(pos_percentage);
  const SplineSample on_path = path->Evaluate(pos_percentage);
  if (SplineFollower* follower = splineFollower.get()) follower->SetPercent(pos_percentage);

  // She drifts across to her option slowly, a share of the gap a second, so
  // her line looks like a runner's choice rather than a jump.
  calc_local_x += (TARGET_X_OFFSET_POS - calc_local_x) * std::min(frame_time, 1.0f);
  // The two offsets add up: with a lane at -3 and a drift of 1, her lane point lies 2 units left
  // of the path.
  const glm::vec3 lane_point = on_path.position + on_path.right * (horizontal_offset + calc_local_x);
  Transform& self = transform();
  const glm::vec3 here = self.Position();
  const glm::vec3 to_lane = lane_point - here;
  const float distance = glm::length(to_lane);
  // smooth_time acts as a rate per second: 5 at a frame of 0.02 s closes a tenth of the gap. The
  // upper limit of 1 keeps a long frame from carrying her past the lane point. As she trails that
  // point while running, to_lane mostly points ahead and can serve as her facing.
  const float ease = std::clamp(frame_time * smooth_time, 0.0f, 1.0f);
  CharacterStructureWidget* character = characterStructureWidget.get();
  if (character && distance > kFacingEpsilon) {
    // On her lane point there is no direction to face: she keeps her turn.
    Transform& body = character->transform();
    body.SetRotation(glm::slerp(body.Rotation(), LookRotation(to_lane / distance, glm::vec3(0.0f, 1.0f, 0.0f)), ease));
  }
  self.SetPosition(here + to_lane * ease);
}

// --------------------------------------------------- the player's events --

void BotControllerWidget::WaitForPlayerEventToComplete(const std::string& event_id, bool /*was_it_successful*/) {
  // Completed ids are kept for the rival's whole life, so an event that happens a second time does
  // not hold her either.
  if (std::find(completed_player_events_.begin(), completed_player_events_.end(), event_id) !=
      completed_player_events_.end()) {
    // The player was there first: waiting would keep her at the spot for
    // the rest of the level.
    Log::Info("{}: the player event \"{}\" is complete already; the rival runs on", gameObject().Path(), event_id);
    return;
  }
  // One id is held at a time: a second wait replaces the first, and only the newer event then
  // releases her.
  wait_for_player_event_to_complete_id = event_id;
  allowed_to_move = false;
}

void BotControllerWidget::PlayerEventCompleteCallback(const std::string& event_id, bool /*success*/) {
  // Recorded whether or not she is waiting and whatever the success flag says, so a failed event
  // lets her go on just as a successful one does.
  completed_player_events_.push_back(event_id);
  if (wait_for_player_event_to_complete_id.empty() || event_id != wait_for_player_event_to_complete_id) return;
  wait_for_player_event_to_complete_id.clear();
  allowed_to_move = true;
}

}  // namespace lumi
