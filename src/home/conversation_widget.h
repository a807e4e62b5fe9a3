// The dialogue box every short scripted conversation with the boy uses (the
// photo at a level's end, the house intro, thanks after a helping section):
// a speech bubble with the speaker's portrait whose words type themselves
// out, then one or two answers fade in; one answer may instead be paid for
// with a rewarded video. Callers supply every text and decide what the
// answers do; the box never closes itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "home/chat_bubble_ui_widget.h"
#include "platform/animation/animator.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"

namespace lumi {

// One conversation's life: hidden → opening (the open animation) → typing
// → answering (the answers fade in and take taps) → closing (the close
// animation) → hidden. `SetUp` starts a new one from any phase, so a caller
// chains conversations by setting the box up again from an answer.
//
// The box takes one answer per set-up: the first tap on an answer (or a
// video answer that paid) is handed on, and every later tap is ignored until
// the next set-up, also while it closes. A set-up during the close calls
// the close off; closing a closed box does nothing; an open or close
// animation's end that belongs to an earlier conversation changes nothing.
// The animator keeps its state while the box is switched off, so each
// set-up puts it back to the start of the open animation itself.
//
// Fields (paths below the box):
//   "main_chatBubbleUIWidget": "speaker",       the boy's bubble
//   "response_chatBubbleUIWidget": "reply",     the Lumi's answer bubble
//   "response_canvas_group": "answers",          faded in after the typing
//   "my_animator": "",                           states "opening" and
//       "closing" whose ends call OpenAnimComplete / CloseAnimComplete;
//       trigger "close"
//   "response_button": "answers/row/response_button",
//   "response_button_text": "answers/row/response_button/label",
//   "response_2_button": ..., "response_2_button_text": ...,
//   "response_instructions_text": "answers/instructions",
//   "rv_button": "answers/row/rv_button"
// The answer buttons call "ResposeButtonClicked" with their own ids (0 the
// first, 1 the second), the video button "RVButtonClicked".
class ConversationWidget : public RewardableBaseClass {
  LUMI_COMPONENT(ConversationWidget)
 public:
  using Action = std::function<void()>;
  using IndexCallback = std::function<void(int index)>;

  // One character more every this many seconds of game clock.
  static constexpr double kSecondsPerCharacter = 0.02;
  // The answers fade in over this long once every character shows.
  static constexpr double kAnswerFadeSeconds = 0.25;

  Ref<ChatBubbleUIWidget> main_chatBubbleUIWidget;
  Ref<ChatBubbleUIWidget> response_chatBubbleUIWidget;
  Ref<CanvasGroup> response_canvas_group;
  Ref<Animator> my_animator;
  Ref<Button> response_button;
  Ref<Label> response_button_text;
  Ref<Button> response_2_button;
  Ref<Label> response_2_button_text;
  Ref<Label> response_instructions_text;
  Ref<RVButtonWidget> rv_button;

  template <class V>
  void Fields(V& v) {
    v("main_chatBubbleUIWidget", main_chatBubbleUIWidget);
    v("response_chatBubbleUIWidget", response_chatBubbleUIWidget);
    v("response_canvas_group", response_canvas_group);
    v("my_animator", my_animator);
    v("response_button", response_button);
    v("response_button_text", response_button_text);
    v("response_2_button", response_2_button);
    v("response_2_button_text", response_2_button_text);
    v("response_instructions_text", response_instructions_text);
    v("rv_button", rv_button);
  }
  static void Operations(OperationTable<ConversationWidget>& ops);

  // One answer. `display_sprite` is the speaker's portrait by picture name
  // (empty: the portrait shown stays).
  void SetUp(const std::string& words, const std::string& display_sprite, const std::string& action_words,
             Action callback);
  // One answer, and beside it a video answer with `rv_action_words` on it;
  // when that text is empty the box is exactly the one-answer form.
  void SetUp(const std::string& words, const std::string& display_sprite, const std::string& action_words,
             const std::string& rv_action_words, Action callback, Action RV_USED_callback);
  // Two answers, reported by their buttons' ids (0 the first, 1 the second).
  void SetUp(const std::string& words, const std::string& display_sprite, const std::string& action_words,
             const std::string& action_2_words, IndexCallback index_callback);

  // An answer button's tap.
  void ResposeButtonClicked(int response_id);
  // The video answer's tap: a rewarded video for "Dialog_Choice".
  void RVButtonClicked();
  // Plays the close animation; its end switches the box off.
  void CloseSystem() override;
  // The animations' ends.
  void OpenAnimComplete();
  void CloseAnimComplete();

  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;

  enum class Phase { hidden, opening, typing, answering, closing };
  Phase phase() const { return phase_; }
  // The answers have faded in (or are fading) and no answer was taken yet:
  // what a player, or the autoplay driver, waits for before tapping.
  bool AwaitingAnswer() const { return phase_ == Phase::answering && !answered_; }
  // The characters of the speaker's words showing now, and in all.
  int VisibleCharacters() const;
  int TotalCharacters() const { return total_characters_; }

 private:
  // The steps every form shares; `callback` may be empty (two answers).
  void SetUpConversation(const std::string& words, const std::string& display_sprite,
                         const std::string& action_words, Action callback);
  void ShowAnswerBubble(const std::string& text);
  void SetAnswersTakeTaps(bool take);
  Routine TypeOutRoutine();

  Phase phase_ = Phase::hidden;
  bool answered_ = false;
  bool video_offered_ = false;
  bool video_pending_ = false;
  // Each set-up is a new conversation; a video's answer names the one it
  // was asked for, so an answer that comes after a new set-up is dropped.
  std::uint64_t conversation_ = 0;
  std::uint64_t video_conversation_ = 0;
  int total_characters_ = 0;
  Action callback_;
  IndexCallback index_callback_;
  Action rv_used_callback_;
  RoutineHandle typing_;
};

}  // namespace lumi
