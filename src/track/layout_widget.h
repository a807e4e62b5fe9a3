// A level's track: its sections (gate pairs, pick-up rows, the finish) laid
// one after another along the level's path, each section's choice recorded
// where it lies, and in levels with an opponent a copy of every section
// three units to the left, the bot's lane.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "player/jump_item_widget.h"
#include "track/choice_meta_data_widget.h"

namespace lumi {

class CharacterStructureBuildData_SO;
class GameObject;
class LayoutDataWidget;
class LevelInstanceManager;
class SplinePath;

// On the object whose direct children are the level's sections, in track
// order (the finish last). Authored fields:
//   "spline_computer": "meadow_run/track",   the path; none lays the
//                                           sections along local z
//   "section_space": 2.5     the track a section takes unless its own
//                            LayoutDataWidget says otherwise; a level data
//                            set with custom layout properties replaces it
// A LayoutDataWidget on the layout's own object gives the run-up: its
// `distance_from_start_on_external_spline` is where the first section goes.
// Sections tagged "LevelCompleteScenario" (the finish) and
// "EXPANDABLE_SPACER" get no copy on the bot's lane, nor those whose choice
// record is marked `MARK_AS_DO_NOT_COPY`. A section whose record says
// `mini_game` is replaced by a money gate pair when the data set allows no
// mini-games, one that says `special_event_entity` by a pair with a sliding
// good gate when no special event may show.
class LayoutWidget : public Component {
  LUMI_COMPONENT(LayoutWidget)
 public:
  Ref<SplinePath> spline_computer;
  float section_space = 2.5f;

  template <class V>
  void Fields(V& v) {
    v("spline_computer", spline_computer);
    v("section_space", section_space);
    v("estimtated_speed", estimtated_speed, kFieldWriteOnly);
    v("estimated_time", estimated_time, kFieldWriteOnly);
    v("RAW_choiceMetaDataWidgets", RAW_choiceMetaDataWidgets, kFieldWriteOnly);
    v("choiceMetaDataWidgets", choiceMetaDataWidgets, kFieldWriteOnly);
    v("POSITION_ADJUSTABLE_WIDGETS", POSITION_ADJUSTABLE_WIDGETS, kFieldWriteOnly);
    v("JUMP_POSITION_ADJUSTABLE_WIDGETS", JUMP_POSITION_ADJUSTABLE_WIDGETS, kFieldWriteOnly);
    v("my_levelInstanceManager", my_levelInstanceManager, kFieldWriteOnly);
  }
  static void Operations(OperationTable<LayoutWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // The speed the track's playing time is estimated at.
  float estimtated_speed = 2.5f;
  // The length of track laid out ÷ `estimtated_speed`.
  float estimated_time = 0.0f;
  // Every placed section's choice record, in track order.
  std::vector<Ref<ChoiceMetaDataWidget>> RAW_choiceMetaDataWidgets;
  // The bot lane's records the bot plans with, in track order.
  std::vector<Ref<ChoiceMetaDataWidget>> choiceMetaDataWidgets;
  // The records a ride's extension moves (those after the first section
  // marked with MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE).
  std::vector<Ref<ChoiceMetaDataWidget>> POSITION_ADJUSTABLE_WIDGETS;
  // The jump items whose jumps a ride's extension stretches (those of the
  // adjustable sections, and of the first marked one itself).
  std::vector<Ref<JumpItemWidget>> JUMP_POSITION_ADJUSTABLE_WIDGETS;
  Ref<LevelInstanceManager> my_levelInstanceManager;

  // Places every active section; while the level plays it first swaps the
  // sections the level may not show for money gate pairs.
  void UpdateLayout();
  // Copies every active, copyable section to the bot's lane, names every
  // choice "choice_id-{index}", pairs the twins, and lists the bot's
  // usable choices in `choiceMetaDataWidgets`. The lanes stop at the finish,
  // whose LevelCompleteTrigger becomes the level's. In a copy, obstacles
  // harm nobody (saw blades play their short clip), creatures chase the
  // rival, turntables hand her a pick-up through their choice volume, and
  // its sections are set going like the authored ones.
  void MakeParallelPaths();
  // Works out the bot's options at every placed section from the level's
  // required build: a jump item's start (one good option, "jump"), else the
  // gates (good when blue or green) or the part pick-ups (good when they
  // suit it), each with its sideways place in the section. `lumi bake`
  // stores the result with the level.
  void GenerateBotChoiceListing(const CharacterStructureBuildData_SO* required_build);
  // A ride made the track longer: every adjustable section moves
  // `pos_offset` further along the path (a unicorn's drop-off point 5 units
  // less), without changing its recorded place, and every adjustable jump
  // lands that much further on.
  void OffsetPositionAdjustableWidgets(float pos_offset);

  // How far along the path section `distance` lies, within 0..1.
  double PercentAtDistance(double distance) const;
  // Whether the section copies are made (the level has an opponent).
  bool IsMultiplayer() const;

  void OnFirstFrame() override;

 private:
  // Replaces `section` by a copy of the money gate pair template at its
  // place and sibling index; the copy, or null when there is no template.
  GameObject* ReplaceWithMoneyGatePair(GameObject& section, bool sliding_good_gate);
  // A jump item placed by the layout lands on the path: its landing point
  // and the percent it joins the track at, `distance` from the path's start
  // (on the main path; on its own destination path, its forward distance).
  void PlaceJumpLanding(JumpItemWidget& jump, double distance) const;
  // The copy of a section on the bot's lane takes the lane's rules.
  void ApplyBotLaneRules(GameObject& copy) const;
  void ApplyDataSetSectionSpace();
};

// The choice record of a section (its root's), or null.
ChoiceMetaDataWidget* SectionChoiceRecord(const GameObject& section);
// Every IChoice of a section, in hierarchy order: a section may hold a mover
// beside a gate pair, and each hears of the layout.
std::vector<IChoice*> SectionChoices(const GameObject& section);

// The lateral distance the bot's lane lies to the left of the Lumi's.
inline constexpr float kBotLaneOffset = 3.0f;

}  // namespace lumi
