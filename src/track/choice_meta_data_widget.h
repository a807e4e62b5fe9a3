// Every section of the track is a choice: a gate pair, a row of pick-ups, a
// jump, a mini-game. Its choice record says where it lies on the path, how the
// rival bot chooses there, and which record is its twin on the other lane.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/event_list.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace lumi {

class ChoiceMetaDataWidget;

// What kind of section a choice is, for the layout's swaps: a mini-game or
// special-event section the level may not show becomes a money gate pair.
LUMI_ENUM(ChoiceCategoryType, none = 0, mini_game = 1, special_event_entity = 2)

// What a section's own logic hears about its choice: the player finished it,
// or the layout paired it with its twin on the bot's lane.
LUMI_ENUM(ChoiceStatus, none = 0, complete = 1, pairing_complete = 2)

// Sections that need to know when the layout has placed them and when their
// bot-lane twin exists.
class IChoice {
 public:
  virtual ~IChoice() = default;
  // The section and its twin are paired (both lanes exist).
  virtual void Init() = 0;
  // The layout has placed every section.
  virtual void LayoutComplete() = 0;
};

// Everything that can be chosen on the track answers whether it is a good
// choice: the Lumi's shield and the dragon helper clear bad ones out of her
// way. Gates, part pick-ups, key item rings and hazards implement it.
class IDetectionInfo {
 public:
  virtual ~IDetectionInfo() = default;
  virtual bool IsGood() const = 0;
  // The choice record of the section this object belongs to (the layout
  // hands it out; nothing before that).
  virtual void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) = 0;
  virtual ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const = 0;
  virtual GameObject& GetBaseObject() = 0;
  // Destroyed by the dragon helper: gone for the rest of the level.
  virtual void Die() = 0;
};

// One option the bot may steer for at a choice point.
//   {"is_good_choice": true, "choice_point": "gates/gate_L", "horizontal_offset": -0.9,
//    "is_moving": false, "choiceMetaDataWidget": "."}
struct BotChoiceData {
  bool is_good_choice = false;
  // The scene node of the option (a gate, a pick-up, a jump's start).
  Ref<Transform> choice_point;
  // How far to the right of the lane's middle the option lies.
  float horizontal_offset = 0.0f;
  // A sliding option: the bot follows the node's local x every frame.
  bool is_moving = false;
  // The choice point it belongs to.
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;

  template <class V>
  void Fields(V& v) {
    v("is_good_choice", is_good_choice);
    v("choice_point", choice_point);
    v("horizontal_offset", horizontal_offset);
    v("is_moving", is_moving);
    v("choiceMetaDataWidget", choiceMetaDataWidget);
  }
};

// One choice point of the bot's plan: "jump", "Gates" or "PartsItemWidgets"
// by the section's kind, its options and where on the path it lies.
struct BotChoicePair {
  std::string name;
  std::vector<BotChoiceData> botChoiceDatas;
  double percentage_pos_along_spline = 0.0;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("botChoiceDatas", botChoiceDatas);
    v("percentage_pos_along_spline", percentage_pos_along_spline);
  }
};

// On every section's root (the layout adds one where a section has none).
//   "choiceCategoryType": "none",        | "mini_game" | "special_event_entity"
//   "choice_id": "",                     "choice_id-{index}" once the lanes exist
//   "mark_as_useable_choice_by_bot": false,   the bot plans with this choice
//   "percentage_pos": 0,                 where the section lies on the path, 0..1
//   "botChoicePair": {...},              the bot's options here (`lumi bake`)
//   "copy_complete_event": [...],        called on the bot's copy once made
//   "MARK_AS_DO_NOT_COPY": false         the section gets no bot-lane twin
// Run-time values ("is_bot_choice", "my_choice_pair",
// "choice_interaction_marked_complete",
// "EXPANDED_DESTINATION_PERCENTAGE_POSITION") show in dumps.
class ChoiceMetaDataWidget : public Component {
  LUMI_COMPONENT(ChoiceMetaDataWidget)
 public:
  ChoiceCategoryType choiceCategoryType = ChoiceCategoryType::none;
  std::string choice_id;
  bool is_bot_choice = false;
  bool mark_as_useable_choice_by_bot = false;
  double percentage_pos = 0.0;
  BotChoicePair botChoicePair;
  EventList copy_complete_event;
  Ref<ChoiceMetaDataWidget> my_choice_pair;
  bool choice_interaction_marked_complete = false;
  double EXPANDED_DESTINATION_PERCENTAGE_POSITION = 0.0;
  bool MARK_AS_DO_NOT_COPY = false;
  // Set by the section's own logic; not authored.
  std::function<void(ChoiceStatus)> choiceStatusCallback;

  template <class V>
  void Fields(V& v) {
    v("choiceCategoryType", choiceCategoryType);
    v("choice_id", choice_id);
    v("is_bot_choice", is_bot_choice, kFieldWriteOnly);
    v("mark_as_useable_choice_by_bot", mark_as_useable_choice_by_bot);
    v("percentage_pos", percentage_pos);
    v("botChoicePair", botChoicePair);
    v("copy_complete_event", copy_complete_event);
    v("my_choice_pair", my_choice_pair, kFieldWriteOnly);
    v("choice_interaction_marked_complete", choice_interaction_marked_complete, kFieldWriteOnly);
    v("EXPANDED_DESTINATION_PERCENTAGE_POSITION", EXPANDED_DESTINATION_PERCENTAGE_POSITION, kFieldWriteOnly);
    v("MARK_AS_DO_NOT_COPY", MARK_AS_DO_NOT_COPY);
  }
  static void Operations(OperationTable<ChoiceMetaDataWidget>& ops);

  // Every option of `botChoicePair` now belongs to `choice`: a section
  // copied for the bot's lane points its copied options at the copy.
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice);
  // The bot's copy of the section is made.
  void CopyComplete();
  // The player finished the section's interaction.
  void ChoiceComplete();
};

}  // namespace lumi
