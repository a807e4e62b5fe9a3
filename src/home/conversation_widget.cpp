/*
 * Runs a conversation box through its phases: opening, typing, answering, closing and hidden. A
 * SetUp overload resets everything through SetUpConversation and then adds its own extras;
 * OpenAnimComplete starts the routine that types the words and then fades the answers in. A click
 * or a rewarded video calls the stored callback at most once per conversation, and the box stays
 * up until CloseSystem is called. The phase, `answered_` and the conversation number let calls
 * that arrive late or twice be ignored.
 */
#include "home/conversation_widget.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ConversationWidget)

namespace {
// Both times are kept in game ticks because they divide differences of GameTicks, so neither may
// come out as zero.
const std::int64_t kCharacterTicks = Time::SecondsToTicks(ConversationWidget::kSecondsPerCharacter);
const std::int64_t kFadeTicks = Time::SecondsToTicks(ConversationWidget::kAnswerFadeSeconds);

// Takes null, so parts a scene leaves unlinked are simply skipped.
void ShowObject(Component* c, bool show) {
  if (c) c->gameObject().SetActive(show);
}
}  // namespace

void ConversationWidget::Operations(OperationTable<ConversationWidget>& ops) {
  ops.Add("ResposeButtonClicked", &ConversationWidget::ResposeButtonClicked);
  ops.Add("RVButtonClicked", &ConversationWidget::RVButtonClicked);
  // The cast picks the CloseSystem that takes no arguments.
  ops.Add("CloseSystem", static_cast<void (ConversationWidget::*)()>(&ConversationWidget::CloseSystem));
  ops.Add("OpenAnimComplete", &ConversationWidget::OpenAnimComplete);
  ops.Add("CloseAnimComplete", &ConversationWidget::CloseAnimComplete);
}

// ------------------------------------------------------------- set-ups --

void ConversationWidget::SetUp(const std::string& words, const std::string& display_sprite,
                               const std::string& action_words, Action callback) {
  SetUpConversation(words, display_sprite, action_words, std::move(callback));
}

void ConversationWidget::SetUp(const std::string& words, const std::string& display_sprite,
                               const std::string& action_words, const std::string& rv_action_words, Action callback,
                               Action RV_USED_callback) {
  SetUpConversation(words, display_sprite, action_words, std::move(callback));
  // Stored only now because SetUpConversation clears this callback, hides the video button and
  // withdraws the video offer. Anything an overload adds must follow that call.
  rv_used_callback_ = std::move(RV_USED_callback);
  if (rv_action_words.empty()) return;  // as the one-answer form: no video, no hint
  video_offered_ = true;
  if (rv_button) rv_button->SetUp(rv_action_words, CurrentAvailability());
  RewardableBaseClass::SetUp();
  ShowObject(response_instructions_text.get(), true);
}

void ConversationWidget::SetUp(const std::string& words, const std::string& display_sprite,
                               const std::string& action_words, const std::string& action_2_words,
                               IndexCallback index_callback) {
  // The plain callback is left empty on purpose: ResposeButtonClicked prefers it, and would
  // otherwise never reach the index callback that learns which answer was chosen.
  SetUpConversation(words, display_sprite, action_words, {});
  index_callback_ = std::move(index_callback);
  if (response_2_button_text) response_2_button_text->SetText(action_2_words);
  ShowObject(response_2_button.get(), true);
  ShowObject(response_instructions_text.get(), true);
}

void ConversationWidget::SetUpConversation(const std::string& words, const std::string& display_sprite,
                                           const std::string& action_words, Action callback) {
  // Gives each conversation its own number, so a video asked for in number 3 is not taken as an
  // answer to number 4.
  ++conversation_;
  typing_.Stop();
  // Whatever the last conversation was doing (typing, waiting for a video,
  // closing) is over: this one starts unanswered.
  answered_ = false;
  video_offered_ = false;
  video_pending_ = false;
  UnSubscribeToAdAvailability();
  callback_ = std::move(callback);
  index_callback_ = nullptr;
  rv_used_callback_ = nullptr;

  if (main_chatBubbleUIWidget) {
    main_chatBubbleUIWidget->SetSpeaker(display_sprite);
    main_chatBubbleUIWidget->SetText(words);
    // Hidden right after the words are set, so the full text does not show while the box is still
    // opening.
    if (main_chatBubbleUIWidget->main_text) main_chatBubbleUIWidget->main_text->SetMaxVisibleCharacters(0);
  }
  // The length is counted when typing starts; until then VisibleCharacters reports 0.
  total_characters_ = 0;
  if (response_button_text) response_button_text->SetText(action_words);
  ShowObject(response_button.get(), true);
  ShowAnswerBubble({});

  // Switching the box off and on would not restart its animation (the
  // animator keeps its state), so the open animation is started afresh and
  // a close asked for earlier is forgotten.
  gameObject().SetActive(true);
  // Set before the animation starts, as OpenAnimComplete ignores calls in any other phase. The
  // call at the end of this method depends on it too.
  phase_ = Phase::opening;
  if (my_animator) {
    my_animator->ResetTrigger("close");
    my_animator->Play("opening");
  }

  if (response_canvas_group) response_canvas_group->SetAlpha(0.0f);
  SetAnswersTakeTaps(false);
  // Every optional part starts hidden, so a one-answer conversation does not inherit the second
  // button or the hint of the one before.
  ShowObject(response_instructions_text.get(), false);
  ShowObject(rv_button.get(), false);
  ShowObject(response_2_button.get(), false);

  // With no open animation to wait for, the words type out at once.
  if (!my_animator) OpenAnimComplete();
}

// The bubble is shown exactly when it has words, so an empty text is the way to hide it.
void ConversationWidget::ShowAnswerBubble(const std::string& text) {
  if (!response_chatBubbleUIWidget) return;
  response_chatBubbleUIWidget->SetText(text);
  response_chatBubbleUIWidget->gameObject().SetActive(!text.empty());
}

void ConversationWidget::SetAnswersTakeTaps(bool take) {
  if (response_canvas_group) response_canvas_group->interactable = take;
}

// -------------------------------------------------------------- typing --

void ConversationWidget::OpenAnimComplete() {
  if (phase_ != Phase::opening) return;  // an open that belongs to no conversation
  phase_ = Phase::typing;
  // The handle is kept so that a new set-up or the end of closing can stop the routine midway.
  typing_ = StartRoutine(TypeOutRoutine());
}

int ConversationWidget::VisibleCharacters() const {
  if (!main_chatBubbleUIWidget || !main_chatBubbleUIWidget->main_text) return 0;
  int shown = main_chatBubbleUIWidget->main_text->max_visible_characters;
  // A negative limit on the label counts as no limit, so the whole length is reported.
  return shown < 0 ? total_characters_ : std::min(shown, total_characters_);
}

Routine ConversationWidget::TypeOutRoutine() {
  const Time& time = world().time();
  Label* text = main_chatBubbleUIWidget ? main_chatBubbleUIWidget->main_text.get() : nullptr;
  total_characters_ = text ? text->CharacterCount() : 0;
  Log::Info("total_visible_chars:{}", total_characters_);

  // The count comes from the time since typing began, so a slow frame
  // shows several characters at once and the words take as long at any
  // frame rate.
  const std::int64_t start = time.GameTicks();
  for (;;) {
    // Whole characters only: after 7.5 character times 7 are shown, and never more than there are.
    // An empty or missing text ends the loop on its first pass, without waiting a frame.
    const std::int64_t shown = std::min<std::int64_t>(total_characters_, (time.GameTicks() - start) / kCharacterTicks);
    if (text) text->SetMaxVisibleCharacters(int(shown));
    if (shown >= total_characters_) break;
    co_await NextFrame();
  }

  phase_ = Phase::answering;
  // Taps count from the start of the fade, not its end. The click methods do not test for the
  // typing phase themselves; the canvas group holds taps back until here.
  SetAnswersTakeTaps(true);
  Log::Info("Conversation answers shown");
  // Fades from the present alpha, so there is no jump: from 0.2, halfway through gives 0.6.
  const float from = response_canvas_group ? response_canvas_group->alpha : 1.0f;
  const std::int64_t fade_start = time.GameTicks();
  for (;;) {
    const double share = std::min(1.0, double(time.GameTicks() - fade_start) / double(kFadeTicks));
    if (response_canvas_group) response_canvas_group->SetAlpha(from + (1.0f - from) * float(share));
    if (share >= 1.0) break;
    co_await NextFrame();
  }
}

// ------------------------------------------------------------- answers --

void ConversationWidget::ResposeButtonClicked(int response_id) {
  if (answered_ || video_pending_ || phase_ == Phase::hidden || phase_ == Phase::closing) return;
  // Must come before the callback: a chained set-up inside it clears the flag for the new
  // conversation, and setting it afterwards would mark that one as answered.
  answered_ = true;
  // The answer may set the box up again (a chained conversation), which
  // replaces the callbacks: call a copy.
  if (callback_) {
    Action answer = callback_;
    answer();
  } else if (index_callback_) {
    IndexCallback answer = index_callback_;
    answer(response_id);
  }
}

void ConversationWidget::RVButtonClicked() {
  if (answered_ || video_pending_ || !video_offered_ || phase_ == Phase::hidden || phase_ == Phase::closing) return;
  // Recorded before the advert is requested, so the listener can match its answer. While the video
  // is pending, both kinds of answer are refused.
  video_pending_ = true;
  video_conversation_ = conversation_;
  WatchAd(AdPlacementName::Dialog_Choice);
}

void ConversationWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  // An answer for a conversation that has since been replaced, or closed.
  if (!video_pending_ || video_conversation_ != conversation_) return;
  // Cleared whatever the outcome, since a failed or abandoned video would otherwise keep both
  // buttons refusing clicks.
  video_pending_ = false;
  if (response_data.adResponseType != AdResponseType::SUCCESS) return;  // the player may answer again
  if (phase_ == Phase::hidden || phase_ == Phase::closing) return;
  // A rewarded video is the conversation's answer: the video button's words move to the player's
  // bubble, and the buttons go. As with a plain answer, the flag is set before the callback, which
  // may start another conversation.
  answered_ = true;
  ShowObject(response_instructions_text.get(), false);
  ShowAnswerBubble(rv_button && rv_button->main_text ? rv_button->main_text->text : std::string());
  ShowObject(rv_button.get(), false);
  ShowObject(response_button.get(), false);
  if (rv_used_callback_) {
    Action answer = rv_used_callback_;
    answer();
  }
}

void ConversationWidget::RefreshAdVisuals(bool ad_available) {
  // Availability news can arrive when no video is on offer or its button is hidden; it is ignored
  // then.
  if (!video_offered_ || !rv_button || !rv_button->gameObject().active_self()) return;
  rv_button->EnableButton(ad_available);
}

// ------------------------------------------------------------- closing --

void ConversationWidget::CloseSystem() {
  if (phase_ == Phase::hidden || phase_ == Phase::closing) return;
  // Set before the animation is triggered, because CloseAnimComplete acts only in this phase.
  phase_ = Phase::closing;
  RewardableBaseClass::CloseSystem();
  SetAnswersTakeTaps(false);
  // An animator that is missing or inactive would never report the end of the animation, so the
  // box is then closed at once.
  if (my_animator && my_animator->IsActiveAndEnabled()) {
    my_animator->SetTrigger("close");
  } else {
    CloseAnimComplete();
  }
}

void ConversationWidget::CloseAnimComplete() {
  if (phase_ != Phase::closing) return;  // a close that a new set-up called off
  phase_ = Phase::hidden;
  typing_.Stop();
  // Switches off the whole box; SetUpConversation switches it on again for the next conversation.
  gameObject().SetActive(false);
}

}  // namespace lumi
