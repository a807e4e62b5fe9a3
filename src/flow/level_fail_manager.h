// The failure screen after a lost judgement: try the level again, or watch
// a video to spoil the rival's outfit with mud — the judges look again, and
// the Lumi may win after all.
#pragma once

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/button.h"

namespace lumi {

// On the container's "level_fail" object, which stays active; the screen is
// its child. Fields:
//   "my_canvas": "screen",
//   "ruin_opponents_outfit_button": "screen/panel/spoil",
//   "retry_level_button": "screen/panel/retry"
// Only levels with a rival have the screen (elsewhere the scene's own
// retry button is the way on), and the spoil offer only where the judges
// of a judge podium can look again; a level lost otherwise offers the
// retry alone. Retry and a paid spoil each count once per showing.
class LevelFailManager : public RewardableBaseClass {
  LUMI_COMPONENT(LevelFailManager)
 public:
  static constexpr double kSpoilStepSeconds = 0.3;
  static constexpr float kStickerSeconds = 0.15f;
  static constexpr float kSpoilSwing = 20.0f;

  Ref<GameObject> my_canvas;
  Ref<RVButtonWidget> ruin_opponents_outfit_button;
  Ref<Button> retry_level_button;

  template <class V>
  void Fields(V& v) {
    v("my_canvas", my_canvas, kFieldRequired);
    v("ruin_opponents_outfit_button", ruin_opponents_outfit_button);
    v("retry_level_button", retry_level_button);
  }
  static void Operations(OperationTable<LevelFailManager>& ops);

  // Opens the screen for a lost judgement.
  using RewardableBaseClass::SetUp;
  void SetUp() override;
  static LevelFailManager* Find();
  // Times the judges handed a loss over (the screen opens only in rival
  // levels).
  int times_opened() const { return opened_; }
  bool is_shown() const { return my_canvas && my_canvas->active_in_hierarchy(); }
  bool spoil_offered() const { return spoil_offered_; }

  void RetryLevel();
  void RuinOpponentsOutfitClicked();
  // A handler the screen's layout may wire; it does nothing.
  void CollectNormalRewardClicked() {}
  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;

  // The scores after a spoil: the Lumi's up and the rival's down by 20,
  // each within 0..200.
  static float SpoiledPlayerScore(float noted);
  static float SpoiledBotScore(float noted);

 private:
  void Show();
  Routine SpoilRoutine();

  int opened_ = 0;
  bool spoil_offered_ = false;
  bool retried_ = false;
  bool awaiting_video_ = false;
};

}  // namespace lumi
