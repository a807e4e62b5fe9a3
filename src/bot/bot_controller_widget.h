// The rival who runs the bot's lane beside the Lumi in levels with an
// opponent: her own character, dressed like the Lumi's start, changed by the
// gates and pick-ups of her lane, and judged beside the Lumi at the finish.
#pragma once

#include <memory>
#include <vector>

#include "player/character_controller_widget.h"
#include "track/choice_meta_data_widget.h"

namespace lumi {

class SplinePath;

// On the bot's object in a level, over her character (the "lumi_bot"
// template: the Lumi's rig, told it is the bot, its body tagged "Bot").
// Authored fields:
//   "characterStructureWidget": "bot/character",
//   "start_distance_offset": 3,    the head start along the path
//   "horizontal_offset": -3        her lane's place right of the path's middle
// In a level without an opponent she switches herself off. Otherwise, in
// her first frame, she stands at the start of her lane and is dressed from
// the level's starting build (no mount, no key item) with the level's
// catalogue and the rival's appearance record. Her run along the lane and
// the plan of which option to take at each choice come with the bot's own
// part of the game: until then she waits at the start.
class BotControllerWidget : public CharacterControllerWidget {
  LUMI_COMPONENT(BotControllerWidget)
 public:
  static BotControllerWidget* instance;

  float start_distance_offset = 3.0f;
  float horizontal_offset = -3.0f;

  template <class V>
  void Fields(V& v) {
    CharacterControllerWidget::Fields(v);
    v("start_distance_offset", start_distance_offset);
    v("horizontal_offset", horizontal_offset);
    v("pos_percentage", pos_percentage, kFieldWriteOnly);
  }

  // Where along the path she is, 0..1.
  double pos_percentage = 0.0;
  // The bot lane's choices the layout handed over, in track order.
  std::vector<Ref<ChoiceMetaDataWidget>> choice_points;
  // The working copy of the level's starting build she is dressed from.
  std::shared_ptr<CharacterStructureBuildData_SO> characterStructureBuildData_SO;

  // The layout's list of the bot lane's usable choices, in track order.
  void SetChoiceMetaDataWidgets(const std::vector<Ref<ChoiceMetaDataWidget>>& points);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Routine SetUpRoutine();
};

}  // namespace lumi
