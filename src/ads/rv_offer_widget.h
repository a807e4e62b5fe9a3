// The start screen's time-limited offer: a helper or a bonus for one video,
// with a ring that empties over ten seconds; untouched, it closes itself.
#pragma once

#include <functional>

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace lumi {

// The countdown runs on the game clock, from when a video is first there to
// watch; tapping the button stops it and asks for the video; a paid answer
// calls the acceptance action and closes the offer, a failed one leaves it
// open with its countdown stopped. Switched off and on again mid-countdown,
// the offer sets itself up again and the ring starts full.
//   "rVButtonWidget": "button",
//   "offer_progress_image": "ring",          a radial fill: the time left
//   "offer_display_image": "picture", "offer_text": "text",
//   "offer_details_canvas_group": "details",  dimmed while no video is there
//   "ad_placement_name": "Mini_Dragon_Helper"
class RVOfferWidget : public RewardableBaseClass {
  LUMI_COMPONENT(RVOfferWidget)
 public:
  Ref<RVButtonWidget> rVButtonWidget;
  Ref<Image> offer_progress_image;
  Ref<Image> offer_display_image;
  Ref<Label> offer_text;
  Ref<CanvasGroup> offer_details_canvas_group;
  AdPlacementName ad_placement_name = AdPlacementName::Default;

  template <class V>
  void Fields(V& v) {
    v("rVButtonWidget", rVButtonWidget);
    v("offer_progress_image", offer_progress_image);
    v("offer_display_image", offer_display_image);
    v("offer_text", offer_text);
    v("offer_details_canvas_group", offer_details_canvas_group);
    v("ad_placement_name", ad_placement_name);
  }
  static void Operations(OperationTable<RVOfferWidget>& ops);

  using RewardableBaseClass::SetUp;
  void SetUp(std::function<void()> offer_accepted_callback);
  void RVButtonClicked();
  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;
  void CloseSystem() override;

  bool count_down_has_started() const { return count_down_has_started_; }
  bool count_down_completed() const { return count_down_completed_; }
  bool count_down_running() const { return count_down_routine_.IsRunning(); }
  float count_down_durartion = 10.0f;

  void OnEnable() override;

 private:
  void StartCountDown();
  Routine CountDownRoutine(float duration);

  bool count_down_has_started_ = false;
  bool count_down_completed_ = false;
  std::function<void()> offer_accepted_callback_;
  RoutineHandle count_down_routine_;
};

}  // namespace lumi
