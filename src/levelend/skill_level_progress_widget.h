// The relationship bar at the end of a won level: the name of the Lumi's
// relationship level with the boyfriend on its colour, and a bar that fills
// from the progress she had to the progress she has now. A full bar plays
// the level-up, which turns to the next level's name and colour.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace lumi {

// One relationship level: its title, the bar's colour, what the boyfriend
// says when she reaches it, and the answer a rewarded video buys (a boost
// of the bar).
//   {"name": "Sweethearts", "color": "#FF9EC4",
//    "reaction_words": "You make my heart skip a beat!",
//    "response_to_reaction_words": "<sprite=3> KISS"}
struct SkillLevelData {
  std::string name;
  Color color = Color::White();
  std::string reaction_words;
  std::string response_to_reaction_words;

  template <class V>
  void Fields(V& v) {
    v("name", name, kFieldRequired);
    v("color", color);
    v("reaction_words", reaction_words);
    v("response_to_reaction_words", response_to_reaction_words);
  }
};

// On the bar ("ui/relationship_bar", on the level's main canvas). Fields:
//   "title": "panel/title", "sub_title": "panel/level_name",
//   "base_progress_image": "panel/bar/base",      the progress before the level
//   "additional_image": "panel/bar/added",        filled up to the new progress
//   "main_bkg_image": "panel",                    takes the level's colour
//   "skillLevelDatas": [{...}, ...]               the relationship levels in
//                                                 order, at least one
//   "my_animator": "",  triggers "show", "close", "new_level"; the level-up's
//       turning point calls LevelUpTransitionPointReached
//   "audioSource": "", "personal_level_up_sound": "sounds/level_up"
//
// A level beyond the table shows its last entry; an empty table (which
// `lumi check` refuses) keeps the bar hidden.
class SkillLevelProgressWidget : public Component {
  LUMI_COMPONENT(SkillLevelProgressWidget)
 public:
  // The bar waits this long before filling, then fills over this long.
  static constexpr double kFillDelaySeconds = 0.5;
  static constexpr double kFillSeconds = 0.5;
  // What both fills drop to at the level-up: a sliver, so the empty bar
  // still reads as a bar.
  static constexpr float kLevelUpFill = 0.01f;
  static constexpr float kLevelUpVolume = 0.3f;

  Ref<Label> title;
  Ref<Label> sub_title;
  Ref<Image> base_progress_image;
  Ref<Image> additional_image;
  Ref<Image> main_bkg_image;
  std::vector<SkillLevelData> skillLevelDatas;
  Ref<Animator> my_animator;
  Ref<SoundSource> audioSource;
  Asset<SoundClip_SO> personal_level_up_sound;

  template <class V>
  void Fields(V& v) {
    v("title", title);
    v("sub_title", sub_title);
    v("base_progress_image", base_progress_image);
    v("additional_image", additional_image);
    v("main_bkg_image", main_bkg_image);
    v("skillLevelDatas", skillLevelDatas);
    v("my_animator", my_animator);
    v("audioSource", audioSource);
    v("personal_level_up_sound", personal_level_up_sound);
    v("target_progress", target_progress, kFieldWriteOnly);
    v("current_personal_level", current_personal_level, kFieldWriteOnly);
  }
  static void Operations(OperationTable<SkillLevelProgressWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  float target_progress = 0.0f;
  int current_personal_level = 0;

  // Shows the bar at relationship level `level` (held to the table) moving
  // from `old_progress` to `new_progress` (0..1; 1 or more levels up).
  void SetUp(int level, float old_progress, float new_progress);
  // The table's entry at `index` held to the table; an empty table answers
  // a neutral entry (no name, white, no words).
  const SkillLevelData& GetSkillLevelData(int index) const;
  // The level-up animation's turning point: the next level's name and
  // colour (the last level keeps its own), both fills to a sliver, the
  // level-up sound.
  void LevelUpTransitionPointReached();
  // The bar's animator triggers, from the scenes that show it.
  void Show();
  void Close();
  // The close animation's end: the bar is switched off.
  void CloseAnimComplete();

  // `index` held to a table of `count` entries (0 for an empty one).
  static int ClampLevel(int index, int count);

 private:
  Routine FillRoutine(float old_progress, float new_progress);
  void ShowLevel(const SkillLevelData& data);

  RoutineHandle fill_;
  bool closing_ = false;
};

}  // namespace lumi
