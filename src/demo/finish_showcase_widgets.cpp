#include "demo/finish_showcase_widgets.h"

#include "platform/log.h"

namespace lumi::demo {

LUMI_REGISTER_COMPONENT(ConversationShowcaseWidget)

void ConversationShowcaseWidget::OnFirstFrame() {
  if (!box) return;
  Ref<ConversationWidget> target = box;
  auto answered = [target](int index) {
    Log::Info("Showcase answer {}", index);
    if (target) target->CloseSystem();
  };
  if (!answer_2.empty()) {
    box->SetUp(words, portrait, answer, answer_2, answered);
  } else if (!video_answer.empty()) {
    box->SetUp(words, portrait, answer, video_answer, [answered] { answered(0); }, [answered] { answered(2); });
  } else {
    box->SetUp(words, portrait, answer, [answered] { answered(0); });
  }
}

}  // namespace lumi::demo
