// Workbench pieces for the finish's cast: a conversation set up as a scene
// asks, so the box, the boyfriends and the crowd can be looked at, and
// photographed, without playing a level to its end.
#pragma once

#include <string>

#include "home/conversation_widget.h"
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

}  // namespace lumi::demo
