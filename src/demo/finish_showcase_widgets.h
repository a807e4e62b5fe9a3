// Workbench pieces for the finish's cast: a conversation set up as a scene
// asks, so the box, the boyfriends and the crowd can be looked at, and
// photographed, without playing a level to its end.
#pragma once

#include <string>

#include "character/boyfriend_character_structure_widget.h"
#include "home/conversation_widget.h"
#include "levelend/cheer_section_widget.h"
#include "platform/component.h"

namespace lumi::demo {

// Sets up a conversation box in the scene's first frame: two answers when
// `answer_2` is given, a video answer when `video_answer` is, else one. An
// answer is logged ("Showcase answer 0") and closes the box.
//   "box": "ui/conversation_box", "words": "...", "portrait": "convo/boyfriend",
//   "answer": "Yes!", "answer_2": "", "video_answer": ""
class ConversationShowcaseWidget : public Component {
  LUMI_COMPONENT(ConversationShowcaseWidget)
 public:
  Ref<ConversationWidget> box;
  std::string words;
  std::string portrait;
  std::string answer;
  std::string answer_2;
  std::string video_answer;

  template <class V>
  void Fields(V& v) {
    v("box", box, kFieldRequired);
    v("words", words);
    v("portrait", portrait);
    v("answer", answer);
    v("answer_2", answer_2);
    v("video_answer", video_answer);
  }

  void OnFirstFrame() override;
};

// Stages the finish's cast in the scene's first frame: the boyfriend shown
// as a given boyfriend, reacting; the cheering crowd set up, cheering, and
// its camera circling when asked.
//   "boyfriend": "boyfriend", "boyfriend_item": "santa_boyfriend",
//   "boyfriend_reaction": "hug_victory", "boyfriend_particles": "happy",
//   "crowd": "cheer_section", "crowd_cheers": true, "orbit": false
class FinishCastShowcaseWidget : public Component {
  LUMI_COMPONENT(FinishCastShowcaseWidget)
 public:
  Ref<BoyfriendCharacterStructureWidget> boyfriend;
  ItemID boyfriend_item = ItemID::none;
  std::string boyfriend_reaction;
  ReactionParticlesType boyfriend_particles = ReactionParticlesType::none;
  Ref<CheerSectionWidget> crowd;
  bool crowd_cheers = false;
  bool orbit = false;

  template <class V>
  void Fields(V& v) {
    v("boyfriend", boyfriend);
    v("boyfriend_item", boyfriend_item);
    v("boyfriend_reaction", boyfriend_reaction);
    v("boyfriend_particles", boyfriend_particles);
    v("crowd", crowd);
    v("crowd_cheers", crowd_cheers);
    v("orbit", orbit);
  }

  void OnFirstFrame() override;
};

}  // namespace lumi::demo
