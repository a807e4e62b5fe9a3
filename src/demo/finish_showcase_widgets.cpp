/*
 * Stages a conversation box and the finish's cast from scene fields, once, in the first frame.
 */
#include "demo/finish_showcase_widgets.h"

#include "platform/log.h"

namespace lumi::demo {

LUMI_REGISTER_COMPONENT(ConversationShowcaseWidget)
LUMI_REGISTER_COMPONENT(FinishCastShowcaseWidget)

void ConversationShowcaseWidget::OnFirstFrame() {
  if (!box) return;
  // The callbacks hold their own reference to the box, not this component, and test it before
  // closing because an answer comes later.
  Ref<ConversationWidget> target = box;
  auto answered = [target](int index) {
    Log::Info("Showcase answer {}", index);
    if (target) target->CloseSystem();
  };
  // A second answer wins over a video answer when both are given. In the video form the plain
  // answer logs 0 and the video 2.
  if (!answer_2.empty()) {
    box->SetUp(words, portrait, answer, answer_2, answered);
  } else if (!video_answer.empty()) {
    box->SetUp(words, portrait, answer, video_answer, [answered] { answered(0); }, [answered] { answered(2); });
  } else {
    box->SetUp(words, portrait, answer, [answered] { answered(0); });
  }
}

void FinishCastShowcaseWidget::OnFirstFrame() {
  if (boyfriend) {
    if (boyfriend_item != ItemID::none) boyfriend->Refresh(boyfriend_item);
    if (!boyfriend_reaction.empty()) boyfriend->SetTrigger(boyfriend_reaction);
    boyfriend->SetReactionParticles(boyfriend_particles);
  }
  if (crowd) {
    crowd->SetUp();
    if (crowd_cheers) crowd->ActivateLevelCompleteRoutine();
    if (orbit) crowd->RotateCamera();
  }
}

}  // namespace lumi::demo
