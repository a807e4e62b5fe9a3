// The continue offer after the Lumi dies on the track: the world all but
// stops, and the player may revive her for a video, skip the level for a
// video (it ends as a perfect win), or start the level again.
#pragma once

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/button.h"

namespace lumi {

// On the container's "level_continue" object (the offer's canvas), reached
// through the scene registry's `levelContinueWidget`. Fields:
//   "revive_rv_button": "panel/revive", "skip_rv_button": "panel/skip",
//   "no_thanks_button": "panel/no_thanks"
// The offer shows 0.5 s of real time after the death (the game clock is
// then all but stopped, at time scale 0.0001); no-thanks 1 s after that.
// A watched video takes every button away until the SDK has heard of the
// revive or the skip; the offer then closes. Only its first paid answer
// counts.
class LevelContinueWidget : public RewardableBaseClass {
  LUMI_COMPONENT(LevelContinueWidget)
 public:
  static constexpr double kShowDelayRealSeconds = 0.5;
  static constexpr double kNoThanksDelayRealSeconds = 1.0;
  static constexpr double kFrozenTimeScale = 0.0001;
  static constexpr float kReviveShieldSeconds = 1.0f;
  static constexpr float kSkipFinalPercentage = 200.0f;

  Ref<RVButtonWidget> revive_rv_button;
  Ref<RVButtonWidget> skip_rv_button;
  Ref<Button> no_thanks_button;

  template <class V>
  void Fields(V& v) {
    v("revive_rv_button", revive_rv_button, kFieldRequired);
    v("skip_rv_button", skip_rv_button, kFieldRequired);
    v("no_thanks_button", no_thanks_button, kFieldRequired);
  }
  static void Operations(OperationTable<LevelContinueWidget>& ops);

  // The container's offer; null (logged once) when it has none.
  static LevelContinueWidget* Find();

  // The Lumi has just died: the offer opens after its delay.
  using RewardableBaseClass::SetUp;
  void SetUp() override;
  void ReviveClicked();
  void SkipClicked();
  void NoThanksClicked();
  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;
  void CloseSystem() override;

  // Shown and taking answers (for the autoplay driver and tests).
  bool is_open() const { return open_; }
  bool no_thanks_shown() const;
  const std::string& temp_ad_name() const { return temp_ad_name_; }

 private:
  Routine ShowRoutine();
  Routine NoThanksRoutine();
  void Revive();
  void Skip();
  void ButtonsInteractable(bool interactable);

  std::string temp_ad_name_;
  bool open_ = false;
  bool answered_ = false;
  bool awaiting_video_ = false;
};

}  // namespace lumi
