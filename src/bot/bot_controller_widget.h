// The rival who runs the bot's lane beside the Lumi in levels with an
// opponent: her own character, dressed like the Lumi's start, steering at
// each choice for the option her plan picked, changed by the gates and
// pick-ups of her lane, and judged beside the Lumi at the finish.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/random.h"
#include "player/character_controller_widget.h"
#include "track/choice_meta_data_widget.h"

namespace lumi {

class BotChoiceWidget;
class LumiCharacterControllerWidget;
class SplineFollower;
class SplinePath;

// How many of a level's choice points the rival plans to get right: a
// quarter on the first levels (`level_ID` 0 to 2), half from then on, so a
// player who chooses well normally beats her.
int PlannedGoodChoices(int choice_points, int level_ID);

// The rival's plan: one flag a choice point, in track order, true where she
// takes a good option. The flags are inserted one after another, the good
// ones first, each at a uniformly drawn place before the end of the list
// built so far (the first at the front of the empty list). Nothing is ever
// inserted after the last flag, so the first one inserted stays last: the
// last choice point is a good one whenever any is, and the rival finishes
// on a right choice the player sees just before the judge.
std::vector<bool> PlanBotCorrectness(int choice_points, int level_ID, RandomStream& random);

// The option she takes at one choice point: the first of its kind (good or
// bad as planned), else the first there is; null for a point with none.
const BotChoiceData* ChooseBotOption(const BotChoicePair& pair, bool good);

// On the bot's object in a level, over her character (the "lumi_bot"
// template: the Lumi's rig, told it is the bot, its body tagged "Bot").
// Authored fields:
//   "characterStructureWidget": "bot/character",
//   "direct_lumi_character_controller_reference": ""   the Lumi's runner
//       (whose walk she plays); the level's Lumi when empty
//   "splineFollower": ""          a follower kept at her place on the path,
//                                 for whatever wants to ride beside her
//   "start_distance_offset": 3    her head start along the path, so the
//                                 player sees her choose before she does
//   "horizontal_offset": -3       her lane right of the path's middle: the
//                                 layout copies her lane 3 units to the left
//   "smooth_time": 4              how fast she eases after her lane point
//                                 (a share of the gap per second)
//   "movement_speed": 2.5         the level's start speed replaces it
// In a level without an opponent she switches herself off. Otherwise she
// stands at the start of her lane, is dressed 0.1 s later from the level's
// starting build (no mount, no key item) with the level's catalogue and the
// rival's appearance record, and from the start of play runs her lane at
// full speed, steering for the planned option of each choice point ahead.
// The run-time state ("pos_percentage", "calc_local_x",
// "TARGET_X_OFFSET_POS", "target_index", "calc_bot_choice_path",
// "more_choices_ahead", "track_bot_choices_bad", ...) shows in dumps.
class BotControllerWidget : public CharacterControllerWidget {
  LUMI_COMPONENT(BotControllerWidget)
 public:
  static BotControllerWidget* instance;

  Ref<LumiCharacterControllerWidget> direct_lumi_character_controller_reference;
  Ref<SplineFollower> splineFollower;
  float start_distance_offset = 3.0f;
  std::string wait_for_player_event_to_complete_id;
  float covered_distance = 0.0f;
  float horizontal_offset = -1.0f;
  float smooth_time = 4.0f;
  float movement_speed = 2.5f;

  template <class V>
  void Fields(V& v) {
    CharacterControllerWidget::Fields(v);
    v("direct_lumi_character_controller_reference", direct_lumi_character_controller_reference);
    v("splineFollower", splineFollower);
    v("start_distance_offset", start_distance_offset);
    v("horizontal_offset", horizontal_offset);
    v("smooth_time", smooth_time);
    v("movement_speed", movement_speed);
    v("wait_for_player_event_to_complete_id", wait_for_player_event_to_complete_id, kFieldWriteOnly);
    v("covered_distance", covered_distance, kFieldWriteOnly);
    v("pos_percentage", pos_percentage, kFieldWriteOnly);
    v("calc_speed", calc_speed, kFieldWriteOnly);
    v("calc_local_x", calc_local_x, kFieldWriteOnly);
    v("TARGET_X_OFFSET_POS", TARGET_X_OFFSET_POS, kFieldWriteOnly);
    v("calc_bot_choice_path", calc_bot_choice_path, kFieldWriteOnly);
    v("number_of_allowed_bad_choices", number_of_allowed_bad_choices, kFieldWriteOnly);
    v("track_bot_choices_bad", track_bot_choices_bad, kFieldWriteOnly);
    v("target_index", target_index, kFieldWriteOnly);
    v("more_choices_ahead", more_choices_ahead, kFieldWriteOnly);
  }
  static void Operations(OperationTable<BotControllerWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // ------------------------------------------------------------ state --
  // Where along the path she is, 0..1.
  double pos_percentage = 0.0;
  // The speed she ran at this frame (a mount's when she rides one).
  float calc_speed = 1.0f;
  // How far right of her lane's middle she is heading now, easing towards
  // `TARGET_X_OFFSET_POS`.
  float calc_local_x = 0.0f;
  // The sideways place of the option she is heading for.
  float TARGET_X_OFFSET_POS = 0.0f;
  // The option she takes at each choice point, in track order (an option
  // with no choice point where a point offered none).
  std::vector<BotChoiceData> calc_bot_choice_path;
  // Her plan: good or bad at each choice point.
  std::vector<bool> correctness;
  // The turntables of her lane the layout registered.
  std::vector<Ref<BotChoiceWidget>> total_botChoiceWidgets_in_level;
  int number_of_allowed_bad_choices = 1;
  int track_bot_choices_bad = 0;
  // Which entry of `calc_bot_choice_path` she is heading for (-1: none yet).
  int target_index = -1;
  // False once the plan is used up: she keeps her last line.
  bool more_choices_ahead = true;
  // The path she runs (the level's track, or one a section put her on).
  Ref<SplinePath> current_path;
  // The working copy of the level's starting build she is dressed from.
  std::shared_ptr<CharacterStructureBuildData_SO> characterStructureBuildData_SO;

  // ---------------------------------------------------- the layout's --
  // The bot lane's usable choice points, in track order: her plan is drawn
  // and her option at each point chosen.
  void SetChoiceMetaDataWidgets(const std::vector<Ref<ChoiceMetaDataWidget>>& points);
  // A turntable copied into her lane.
  void RegisterBotChoiceWidget(BotChoiceWidget* widget);
  // She entered a turntable's choice volume: she takes a bad pick-up from it
  // until she has had her share of bad ones, then good ones.
  void BotChoiceWidgetCollected(BotChoiceWidget* widget);

  // -------------------------------------------------------- the run --
  // Her run along the path, every frame while she may move.
  Routine MoveCharacterAlongSplineRoutine();
  // Gives her the run (the level flow calls it when play starts).
  void StartSplineMovement();
  void SetMovementRoutine(Routine routine) override;
  void SetPositionManually(const glm::vec3& pos, const glm::quat& rotation) override;
  void SetMaxMoveBlend() override;
  // Puts her on another path at a percent, `x_distance` right of its
  // middle, and runs it from there.
  void MoveCharacterAlongSpline(SplinePath* path, double starting_percentage, float x_distance) override;
  // Her run from her kept place on the path (she has no free movement).
  void RestartMovement(MovementKind kind) override;
  // The speed she runs at: her mount's when she rides one.
  float GetMovementSpeed() const;

  // ---------------------------------------------- the player's events --
  // She stops until the player event `event_id` completes (at once on,
  // when the player has already completed it).
  void WaitForPlayerEventToComplete(const std::string& event_id, bool was_it_successful);
  // A player event of the level finished: she goes on when it is the one
  // she waits for.
  void PlayerEventCompleteCallback(const std::string& event_id, bool success);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Routine SetUpRoutine();
  // Picks the option she heads for at path position `p`.
  void DetermineHorizontalTarget(double p);
  // One frame of her run.
  void MoveAlong(float frame_time);
  void WaitOperation(const std::string& event_id) { WaitForPlayerEventToComplete(event_id, true); }

  int player_events_id_ = 0;
  // The player events completed so far this level, so she never waits for
  // one the player finished before she got there.
  std::vector<std::string> completed_player_events_;
  int walk_trigger_ = 0;
};

}  // namespace lumi
