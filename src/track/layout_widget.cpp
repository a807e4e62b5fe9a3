/*
 * Lays the child sections one after another by a running distance, along a path if there is one
 * and along local z if not, and stores on each section's record where it went. OnFirstFrame sets
 * the order: find the level instance, settle the section spacing, lay the track, and only then
 * copy the placed sections to the bot's lane and give the bot its list. Without an opponent the
 * bot's object is switched off instead. The lists UpdateLayout fills are the ones
 * GenerateBotChoiceListing and OffsetPositionAdjustableWidgets walk, so both need a layout to have
 * run first.
 */
#include "track/layout_widget.h"

#include <fmt/format.h>

#include <algorithm>

#include "bot/bot_controller_widget.h"
#include "flow/assets_manager.h"
#include "flow/level_index_data.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "levelend/level_complete_scenario.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"
#include "track/alerted_enemy_widget.h"
#include "track/circular_conveyor_widget.h"
#include "track/enemy_widget.h"
#include "track/gate_widget.h"
#include "track/layout_data_widget.h"
#include "track/money_gate_pair_widget.h"
#include "track/parts_item_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LayoutWidget)

namespace {

constexpr const char* kFinishTag = "LevelCompleteScenario";
constexpr const char* kSpacerTag = "EXPANDABLE_SPACER";
constexpr const char* kUnicornDropOffTag = "UNICORN_DROP_OFF_POINT";
// How far ahead of an adjustable section a ride may stretch the track.
constexpr double kExpandedDestinationDistance = 100.0;
// A unicorn's drop-off point lands this much short of the other sections,
// so the Lumi comes down onto open track.
constexpr float kUnicornDropOffShortfall = 5.0f;

// Whether the special event's pick-ups and sections may show in this level.
bool SpecialEventContentMayShow() {
  Log::Once("seam.special-event-layout",
            "Special events are not in the game yet: special-event sections give way to money gate pairs");
  // With this fixed answer, UpdateLayout swaps an active special-event section for a sliding-gate
  // pair whenever the level plays.
  return false;
}

// Whether `object` shows when its section does: it and everything between
// it and the section are switched on. (Authoring builds levels that never
// play, where a search of children sees switched-off objects too.)
bool ActiveWithin(const GameObject& object, const GameObject& section) {
  // The section itself is not tested: a component on its root counts as active, and the caller
  // checks the section's own switch.
  for (const GameObject* o = &object; o && o != &section; o = o->parent()) {
    if (!o->active_self()) return false;
  }
  return true;
}

template <class T>
std::vector<T*> ActiveInSection(const GameObject& section) {
  std::vector<T*> all;
  section.GetComponentsInChildren<T>(all, false);
  std::vector<T*> active;
  for (T* t : all) {
    if (ActiveWithin(t->gameObject(), section)) active.push_back(t);
  }
  return active;
}

// How far right of the section's middle something lies, in the section's
// own frame: a section turned by a bend gives the same offsets as a
// straight one, so the bot steers for its own options on every track.
float SidewaysInSection(const GameObject& section, const Transform& thing) {
  return section.transform().InverseTransformPoint(thing.Position()).x;
}

}  // namespace

ChoiceMetaDataWidget* SectionChoiceRecord(const GameObject& section) {
  return section.GetComponent<ChoiceMetaDataWidget>();
}

std::vector<IChoice*> SectionChoices(const GameObject& section) {
  std::vector<IChoice*> choices;
  section.GetComponentsInChildren<IChoice>(choices, false);
  return choices;
}

void LayoutWidget::Operations(OperationTable<LayoutWidget>& ops) {
  ops.Add("UpdateLayout", &LayoutWidget::UpdateLayout);
  ops.Add("MakeParallelPaths", &LayoutWidget::MakeParallelPaths);
  ops.Add("OffsetPositionAdjustableWidgets", &LayoutWidget::OffsetPositionAdjustableWidgets);
}

void LayoutWidget::CheckContent(std::vector<std::string>& problems) const {
  // The negated comparison also reports NaN, which a plain "<= 0" would let through.
  if (!(section_space > 0.0f)) problems.push_back("\"section_space\" is the track a section takes: above 0");
  // Having no path is allowed, since the sections then lie along local z; only a path that is set
  // but unusable is reported.
  if (spline_computer && !spline_computer->IsUsable()) {
    problems.push_back("\"spline_computer\" names a path without the two points it needs");
  }
}

// Gives false while my_levelInstanceManager is unset, so OnFirstFrame looks the level up before it
// asks.
bool LayoutWidget::IsMultiplayer() const {
  const LevelInstanceManager* level = my_levelInstanceManager.get();
  return level && level->multiplayer;
}

// On a path 200 long, 50 gives 0.25 and 250 is held at 1, so sections laid beyond the end gather
// at the end point. No path, or one without length, gives 0.
double LayoutWidget::PercentAtDistance(double distance) const {
  const SplinePath* path = spline_computer.get();
  const double length = path ? path->Length() : 0.0;
  if (!(length > 0.0)) return 0.0;
  return std::clamp(distance / length, 0.0, 1.0);
}

void LayoutWidget::OnFirstFrame() {
  // The level instance above this object wins; the global one is only a fallback.
  my_levelInstanceManager = gameObject().GetComponentInParent<LevelInstanceManager>(true);
  if (!my_levelInstanceManager) my_levelInstanceManager = LevelInstanceManager::instance;
  // Must come before UpdateLayout, which reads section_space for sections that bring no length of
  // their own.
  ApplyDataSetSectionSpace();
  UpdateLayout();
  BotControllerWidget* bot = BotControllerWidget::instance;
  if (IsMultiplayer()) {
    // The copies take their positions from the authored sections, so the layout has to be finished
    // by now.
    MakeParallelPaths();
    if (bot) {
      bot->SetChoiceMetaDataWidgets(choiceMetaDataWidgets);
    } else {
      Log::Write("LayoutWidget: the level has an opponent but no bot to hand its lane's choices to");
    }
  } else if (bot) {
    bot->gameObject().SetActive(false);
  }
}

// Overwrites the authored section_space with the data set's value, unless the set has no custom
// layout or this level's entry opts out through its default-space flag or its water section note.
void LayoutWidget::ApplyDataSetSectionSpace() {
  const LevelManager* catalogue = LevelManager::instance;
  const LevelIndexDataSet_SO* set = catalogue ? catalogue->levelIndexDataSet_SO.get() : nullptr;
  if (!set || !set->use_custom_level_layout_properties) return;
  const LevelInstanceManager* level = my_levelInstanceManager.get();
  const int level_ID = level ? level->level_ID : -1;
  // -1: the level is not in the list, so no entry can exempt it.
  const LevelIndexData* entry =
      level_ID >= 0 && level_ID < int(set->levelIndexDatas.size()) ? &set->levelIndexDatas[level_ID] : nullptr;
  if (entry && entry->use_default_section_space) return;
  if (entry && entry->IsNoted(NotedWidget::water_section)) return;
  section_space = set->custom_section_space;
}

// The section is switched off before the template is looked for, so a null result means nothing
// stands there. UpdateLayout then skips the section without adding its length, and the next one
// closes the gap.
GameObject* LayoutWidget::ReplaceWithMoneyGatePair(GameObject& section, bool sliding_good_gate) {
  section.SetActive(false);
  const AssetsManager* assets = AssetsManager::MyAssets;
  if (!assets || assets->moneyGatePairWidget_template.empty()) {
    Log::Info("LayoutWidget: no money gate pair template to put in place of \"{}\"; the section is left out",
              section.name());
    return nullptr;
  }
  Transform& place = section.transform();
  GameObject* pair = world().InstantiateTemplate(assets->moneyGatePairWidget_template.name, &transform());
  if (!pair) return nullptr;
  // Position and rotation come from the replaced section, but the scale stays the template's own.
  pair->transform().SetLocalPose(place.local_position(), place.local_rotation(), pair->transform().local_scale());
  // MakeParallelPaths walks the children in order, so the pair has to stand where the section
  // stood for the bot's list to stay in track order.
  pair->transform().SetSiblingIndex(place.SiblingIndex());
  if (sliding_good_gate) {
    if (MoneyGatePairWidget* gates = pair->GetComponentInChildren<MoneyGatePairWidget>()) {
      gates->ActivateGoodGateMoveMode();
    } else {
      Log::Info("LayoutWidget: the money gate pair template \"{}\" has no MoneyGatePairWidget to slide its good gate",
                assets->moneyGatePairWidget_template.name);
    }
  }
  return pair;
}

// `sum` is the track used so far: a section is placed at it, then its length is added. With
// section_space 2.5 and three sections of which the second has section_length 10, they start at 0,
// 2.5 and 12.5, and the total is 15. On a path, a run-up of 20 moves those starts to 20, 22.5 and
// 32.5.
void LayoutWidget::UpdateLayout() {
  // Authoring builds the level without playing it: no swaps, no calls into
  // the sections' own logic.
  const bool playing = !gameObject().is_prototype() && gameObject().scene() != nullptr;
  const LayoutDataWidget* own_data = GetComponent<LayoutDataWidget>();
  SplinePath* path = spline_computer.get();
  const bool on_path = path && path->IsUsable();
  double starting_offset = 0.0;
  // The three lists are emptied first, so laying the track again does not enter a section twice.
  RAW_choiceMetaDataWidgets.clear();
  POSITION_ADJUSTABLE_WIDGETS.clear();
  JUMP_POSITION_ADJUSTABLE_WIDGETS.clear();
  double sum = 0.0;
  bool adjustable = false;

  const LevelManager* catalogue = LevelManager::instance;
  const LevelIndexDataSet_SO* set = catalogue ? catalogue->levelIndexDataSet_SO.get() : nullptr;
  const bool mini_games_allowed = !set || set->mini_games_allowed;

  // A local list, so the pairs added to the children during the loop do not disturb the walk; each
  // pair is handled in the turn of the section it replaces.
  const std::vector<GameObject*> sections = gameObject().children();
  for (GameObject* authored : sections) {
    GameObject* section = authored;
    if (playing && section->active_self()) {
      const ChoiceMetaDataWidget* record = SectionChoiceRecord(*section);
      const ChoiceCategoryType category = record ? record->choiceCategoryType : ChoiceCategoryType::none;
      if (category == ChoiceCategoryType::mini_game && !mini_games_allowed) {
        section = ReplaceWithMoneyGatePair(*section, false);
      } else if (category == ChoiceCategoryType::special_event_entity && !SpecialEventContentMayShow()) {
        section = ReplaceWithMoneyGatePair(*section, true);
      }
      if (!section) continue;
    }
    // A switched-off section takes up no track: it leaves before its length is added.
    if (!section->active_self()) continue;

    // Looked up again because `section` may now be the money gate pair. A record is added where
    // none exists, as the placing below needs somewhere to store the percent.
    ChoiceMetaDataWidget* record = SectionChoiceRecord(*section);
    if (!record) record = &section->AddComponent<ChoiceMetaDataWidget>();
    // `adjustable` still holds what earlier sections set, so the marked section itself stays put
    // and only those after it are listed.
    if (adjustable) POSITION_ADJUSTABLE_WIDGETS.push_back(record);
    RAW_choiceMetaDataWidgets.push_back(record);
    std::vector<IDetectionInfo*> detection;
    section->GetComponentsInChildren<IDetectionInfo>(detection, !playing);
    for (IDetectionInfo* info : detection) info->SetChoiceMetaDataWidget(record);

    Transform& t = section->transform();
    if (on_path) {
      // The run-up counts only on a path; without one the offset stays 0 and the first section
      // lies at local z 0.
      starting_offset = own_data ? own_data->distance_from_start_on_external_spline : 0.0;
      const SplineSample sample = path->Evaluate(PercentAtDistance(sum + starting_offset));
      t.SetPositionAndRotation(sample.position, sample.rotation);
      record->percentage_pos = sample.percent;
      if (adjustable) {
        // On a path 400 long, a section at 150 is recorded at 0.375 and its expanded destination
        // at 0.625; near the end the latter is held at 1.
        record->EXPANDED_DESTINATION_PERCENTAGE_POSITION =
            PercentAtDistance(sum + starting_offset + kExpandedDestinationDistance);
      }
    } else {
      t.SetLocalPosition({0.0f, 0.0f, float(sum)});
    }

    double space = section_space;
    if (LayoutDataWidget* data = section->GetComponent<LayoutDataWidget>()) {
      // The marked section's own jump already counts as adjustable, because it lands on track that
      // will move, while the section joins no list.
      const bool adjustable_from_here = adjustable || data->MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE;
      if (!on_path) {
        // The authored x and y offsets apply only without a path; on a path the sample alone
        // decides the place.
        t.SetLocalPosition({data->position_offset.x, data->position_offset.y, float(sum)});
      } else {
        data->external_spline_computer = path;
        data->distance_from_start_on_external_spline = float(sum + starting_offset);
        data->percentage_position_on_external_spline = PercentAtDistance(sum + starting_offset);
      }
      if (JumpItemWidget* jump = section->GetComponentInChildren<JumpItemWidget>()) {
        if (adjustable_from_here) JUMP_POSITION_ADJUSTABLE_WIDGETS.push_back(jump);
        if (on_path && jump->position_go_to_pos_on_spline) {
          // The landing is measured from the path's start: a section at 50 with a forward distance
          // of 30 lands its jump at 80.
          PlaceJumpLanding(*jump, sum + starting_offset + jump->go_to_pos_forward_distance_on_main_spline);
        }
      }
      space = data->section_length;
      // Once true this stays true for the rest of the track, whatever later sections say.
      adjustable = adjustable_from_here;
    }
    sum += space;

    if (playing && section->active_in_hierarchy()) {
      // Comes after the section's own placing and jump landing, but inside the loop, so sections
      // further on may not be placed yet when a choice hears of it.
      for (IChoice* choice : SectionChoices(*section)) choice->LayoutComplete();
    }
  }
  // The run-up is not part of `sum`: 15 units at speed 2.5 give 6 seconds, whatever the starting
  // offset. A speed of 0 or less gives 0 instead of a division.
  estimated_time = estimtated_speed > 0.0f ? float(sum / estimtated_speed) : 0.0f;
}

void LayoutWidget::MakeParallelPaths() {
  choiceMetaDataWidgets.clear();
  int index = -1;
  // The copies become children of this same object. Walking a list taken beforehand keeps them
  // from being copied in turn.
  const std::vector<GameObject*> sections = gameObject().children();
  for (GameObject* section : sections) {
    // Counts each child, also the switched-off and uncopied ones, so an id follows the child's
    // place in the hierarchy: if child 1 is off, child 2 is still "choice_id-2".
    index += 1;
    ChoiceMetaDataWidget* record = SectionChoiceRecord(*section);
    bool copyable = true;
    if (record) {
      record->choice_id = fmt::format("choice_id-{}", index);
      copyable = !record->MARK_AS_DO_NOT_COPY;
    }
    if (!section->active_self() || !copyable) continue;
    if (section->CompareTag(kFinishTag)) {
      // The lanes end here: the finish's trigger is the level's, and the
      // rival runs into the same one.
      if (LevelCompleteTrigger* trigger = section->GetComponentInChildren<LevelCompleteTrigger>()) {
        LevelCompleteTrigger::instance = trigger;
      } else {
        Log::Write(fmt::format("LayoutWidget: the finish \"{}\" has no LevelCompleteTrigger", section->name()));
      }
      continue;
    }
    if (section->CompareTag(kSpacerTag)) continue;

    Transform& t = section->transform();
    // The shift runs along the section's own right axis, not the world's, so the lanes stay side
    // by side through bends.
    GameObject* copy =
        world().Instantiate(*section, t.Position() - t.Right() * kBotLaneOffset, t.Rotation(), &transform());
    if (!copy) continue;
    copy->SetName(section->name() + "_bot");
    // Done before Init and LayoutComplete are called on the copy, so its choices start with the
    // lane's rules in place.
    ApplyBotLaneRules(*copy);

    ChoiceMetaDataWidget* twin = SectionChoiceRecord(*copy);
    if (record && twin) {
      twin->SetChoiceMetaDataWidget(twin);
      if (twin->mark_as_useable_choice_by_bot && twin->botChoicePair.botChoiceDatas.empty()) {
        // Marked for the bot but listing nothing to choose: the bot would
        // have no option to steer for, so it is left out of her plan.
        Log::Info("LayoutWidget: \"{}\" is marked for the bot but has no options; it is left out of her plan",
                  section->name());
      } else if (twin->mark_as_useable_choice_by_bot) {
        choiceMetaDataWidgets.push_back(twin);
      }
      // Both records are linked before the Init calls and pairing_complete callbacks below, so
      // those can reach the twin. CopyComplete runs in between: the copy knows its partner by
      // then, while the authored record gets its link just after.
      twin->my_choice_pair = record;
      twin->is_bot_choice = true;
      twin->CopyComplete();
      record->my_choice_pair = twin;
    }
    if (const std::vector<IChoice*> choices = SectionChoices(*section); !choices.empty()) {
      // Each choice of the section is initialised before the callback reports the pairing, so a
      // listener does not meet a half-prepared section.
      for (IChoice* choice : choices) choice->Init();
      if (record && record->choiceStatusCallback) record->choiceStatusCallback(ChoiceStatus::pairing_complete);
    }
    if (const std::vector<IChoice*> choices = SectionChoices(*copy); !choices.empty()) {
      for (IChoice* choice : choices) choice->Init();
      if (twin && twin->choiceStatusCallback) twin->choiceStatusCallback(ChoiceStatus::pairing_complete);
      // The copy is placed by now: it is set going like the authored
      // section was, so her lane's movers move too.
      if (copy->active_in_hierarchy()) {
        for (IChoice* choice : choices) choice->LayoutComplete();
      }
    }
  }
}

// A section is listed as one kind only, with jumps before gates and gates before parts: one
// holding a jump and two gates yields a single "jump" option. The percent comes from the last
// layout, and MakeParallelPaths later reads the resulting mark and options from the copies to
// choose what the bot plans with.
void LayoutWidget::GenerateBotChoiceListing(const CharacterStructureBuildData_SO* required_build) {
  for (const auto& entry : RAW_choiceMetaDataWidgets) {
    ChoiceMetaDataWidget* record = entry.get();
    if (!record) continue;
    GameObject& section = record->gameObject();
    if (!section.active_self()) continue;
    BotChoicePair pair;
    pair.percentage_pos_along_spline = record->percentage_pos;
    if (const std::vector<JumpItemWidget*> jumps = ActiveInSection<JumpItemWidget>(section); !jumps.empty()) {
      // She runs for the jump's start: the one option, and a good one.
      pair.name = "jump";
      // Only the first active jump is used; further ones in the same section add no option.
      Transform& start = jumps.front()->StartPoint();
      BotChoiceData option;
      option.is_good_choice = true;
      option.choice_point = &start;
      option.horizontal_offset = SidewaysInSection(section, start);
      option.choiceMetaDataWidget = record;
      pair.botChoiceDatas.push_back(std::move(option));
    } else if (const std::vector<GateWidget*> gates = ActiveInSection<GateWidget>(section); !gates.empty()) {
      pair.name = "Gates";
      for (GateWidget* gate : gates) {
        // Has to come before IsGood, which takes no build itself: the required build reaches the
        // gate through this call.
        gate->UpdateGateVisual(required_build);
        BotChoiceData option;
        option.is_good_choice = gate->IsGood();
        option.choice_point = &gate->transform();
        option.horizontal_offset = SidewaysInSection(section, gate->transform());
        option.choiceMetaDataWidget = record;
        pair.botChoiceDatas.push_back(std::move(option));
      }
    } else if (const std::vector<PartsItemWidget*> items = ActiveInSection<PartsItemWidget>(section); !items.empty()) {
      pair.name = "PartsItemWidgets";
      for (PartsItemWidget* item : items) {
        BotChoiceData option;
        // Without a required build no part counts as good, though the parts are still listed as
        // options.
        option.is_good_choice = required_build && item->isGood(*required_build);
        option.choice_point = &item->transform();
        option.horizontal_offset = SidewaysInSection(section, item->transform());
        option.choiceMetaDataWidget = record;
        pair.botChoiceDatas.push_back(std::move(option));
      }
    }
    // A section with nothing to choose (the finish, scenery) gets no pair
    // and is left out of the bot's plan.
    record->mark_as_useable_choice_by_bot = !pair.botChoiceDatas.empty();
    // Resets the percent set above too, so a section without options stores a plain default pair
    // over whatever an earlier run left.
    if (pair.botChoiceDatas.empty()) pair = BotChoicePair{};
    record->botChoicePair = std::move(pair);
  }
}

// Sections are moved from their recorded percentage_pos, which stays as it was, so a second call
// measures from the laid place again. Jumps are moved from their current distance and percent,
// which this call updates, so for them repeated offsets add up.
void LayoutWidget::OffsetPositionAdjustableWidgets(float pos_offset) {
  SplinePath* path = spline_computer.get();
  const double length = path && path->IsUsable() ? path->Length() : 0.0;
  if (!(length > 0.0)) {
    Log::Write("LayoutWidget: no path to move the adjustable sections along");
    return;
  }
  const double a = pos_offset / length;
  for (const auto& record : POSITION_ADJUSTABLE_WIDGETS) {
    ChoiceMetaDataWidget* choice = record.get();
    if (!choice) continue;
    GameObject& section = choice->gameObject();
    // On a path 400 long, an offset of 40 is a shift of 0.1, taking a section from 0.375 to 0.475.
    // A drop-off point gets (40 - 5) / 400 = 0.0875 and stops at 0.4625.
    const double shift = section.CompareTag(kUnicornDropOffTag) ? (pos_offset - kUnicornDropOffShortfall) / length : a;
    const SplineSample sample = path->Evaluate(std::clamp(choice->percentage_pos + shift, 0.0, 1.0));
    section.transform().SetPositionAndRotation(sample.position, sample.rotation);
  }
  for (const auto& entry : JUMP_POSITION_ADJUSTABLE_WIDGETS) {
    JumpItemWidget* jump = entry.get();
    if (!jump) continue;
    jump->go_to_pos_forward_distance_on_main_spline += pos_offset;
    const SplineSample landing =
        path->Evaluate(std::clamp(jump->go_to_pos_percentage_on_main_spline + a, 0.0, 1.0));
    jump->go_to_pos_percentage_on_main_spline = landing.percent;
    // A landing the layout placed on the track moves with it, so she comes
    // down where she joins the track rather than sliding there.
    if (jump->position_go_to_pos_on_spline && jump->go_to_point &&
        (!jump->destination_spline || jump->destination_spline.get() == path)) {
      // The sideways displacement is applied again along the new sample's right axis, so the
      // landing keeps its lateral place where the track turns.
      jump->go_to_point->SetPosition(landing.position + landing.right * jump->go_to_pos_x_displacement_on_main_spline);
    }
  }
}

// `distance` counts only when the landing is on the main path. A separate destination path is
// measured from its own start: a forward distance of 15 on one 60 long gives 0.25. The main path
// must be usable, which UpdateLayout checks before calling.
void LayoutWidget::PlaceJumpLanding(JumpItemWidget& jump, double distance) const {
  SplinePath* main = spline_computer.get();
  SplinePath* own = jump.destination_spline.get();
  SplineSample landing;
  if (!own || own == main) {
    landing = main->Evaluate(PercentAtDistance(distance));
  } else if (own->IsUsable() && own->Length() > 0.0) {
    landing = own->Evaluate(std::clamp(jump.go_to_pos_forward_distance_on_main_spline / own->Length(), 0.0, 1.0));
  } else {
    Log::Info("LayoutWidget: the jump \"{}\" lands on a path without the two points it needs; its landing stays",
              jump.gameObject().Path());
    // Leaves before anything is written, so both the landing point and the stored percent keep
    // their earlier values.
    return;
  }
  if (Transform* go_to = jump.go_to_point.get()) {
    go_to->SetPosition(landing.position + landing.right * jump.go_to_pos_x_displacement_on_main_spline);
  }
  // Stored even when there is no landing point to move. The percent belongs to whichever path was
  // sampled above.
  jump.go_to_pos_percentage_on_main_spline = landing.percent;
}

void LayoutWidget::ApplyBotLaneRules(GameObject& copy) const {
  std::vector<EnemyWidget*> obstacles;
  copy.GetComponentsInChildren<EnemyWidget>(obstacles, true);
  for (EnemyWidget* obstacle : obstacles) obstacle->EnableBotMode();
  // A creature of her lane chases her, never the Lumi across the lanes.
  std::vector<AlertedEnemyWidget*> creatures;
  copy.GetComponentsInChildren<AlertedEnemyWidget>(creatures, true);
  for (AlertedEnemyWidget* creature : creatures) creature->SetTargetToBot();
  std::vector<CircularConveyorWidget*> turntables;
  copy.GetComponentsInChildren<CircularConveyorWidget>(turntables, true);
  for (CircularConveyorWidget* turntable : turntables) turntable->MakeBotLaneCopy();
}

}  // namespace lumi
