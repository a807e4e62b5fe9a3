// The coin multiplier on the rewards screen: a pointer swings over a row of
// sections ("X2", "X3", "X5" …); the section under it lights up and the
// video button offers that many times the coins. Pressing the button stops
// the pointer; a watched video grants the multiplier it stopped on. Each
// look (the dial, the gift boxes) is one widget with its own sections.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "levelend/dynamic_coin_multiplier_id.h"
#include "platform/animation/clip_player.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace lumi {

// One section of the swing. The plain look: its text grows while the
// pointer is over it.
//   "max_angle": 30            the upper end of its band of |angle|
//   "display_text": "text", "multiplier_amount": 2,
//   "normal_scale": [1, 1, 1], "highlighted_scale": [1.2, 1.2, 1.2],
//   "interaction_point": ""    where a walking pointer would land
class MultiplierSectionWidget : public Component {
  LUMI_COMPONENT(MultiplierSectionWidget)
 public:
  float max_angle = 0.0f;
  Ref<Label> display_text;
  float multiplier_amount = 1.0f;
  glm::vec3 normal_scale{1.0f};
  glm::vec3 highlighted_scale{1.2f};
  Ref<Transform> interaction_point;

  template <class V>
  void Fields(V& v) {
    v("max_angle", max_angle);
    v("display_text", display_text);
    v("multiplier_amount", multiplier_amount);
    v("normal_scale", normal_scale);
    v("highlighted_scale", highlighted_scale);
    v("interaction_point", interaction_point);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  virtual void SetUp(const std::string& text);
  virtual void Highlight();
  virtual void UnHighlight();
  bool highlighted() const { return highlighted_; }

 protected:
  void ScaleText(const glm::vec3& scale);
  bool highlighted_ = false;
};

// A gift box: highlighted, its lid pops ("highlighted_legacy" on its clip
// player), its pictures take the highlighted colour and its extras show.
//   "things_to_show_when_highlighted": ["glow"],
//   "renderers": ["box", "lid"]   the pictures tinted
//   "highlighted_color": "#FFD600", "unhighlighted_color": "#F57CB0",
//   "legacy_animation": ""        a clip player with "highlighted_legacy"
//                                 and "unhighlighted_legacy"
class GiftMultiplierSectionWidget : public MultiplierSectionWidget {
  LUMI_COMPONENT(GiftMultiplierSectionWidget)
 public:
  std::vector<Ref<GameObject>> things_to_show_when_highlighted;
  std::vector<Ref<Image>> renderers;
  Color highlighted_color{1.0f, 0.84f, 0.0f, 1.0f};
  Color unhighlighted_color = Color::White();
  Ref<ClipPlayer> legacy_animation;

  template <class V>
  void Fields(V& v) {
    MultiplierSectionWidget::Fields(v);
    v("things_to_show_when_highlighted", things_to_show_when_highlighted);
    v("renderers", renderers);
    v("highlighted_color", highlighted_color);
    v("unhighlighted_color", unhighlighted_color);
    v("legacy_animation", legacy_animation);
  }

  void SetUp(const std::string& text) override;
  void Highlight() override;
  void UnHighlight() override;

 private:
  void Show(bool highlighted);
};

// The offer. Fields (paths below it):
//   "dynamicCoinMultiplierID": "normal"     which look this is
//   "claim_multiply_rv_button": "claim",    its title shows "GET X3", its
//                                           text "<sprite=0>300"
//   "multiplierSectionWidgets": ["sections/a", …]   in order along the swing
//   "cursors": ["cursors/a", …]             one marker per section, the one
//                                           under the pointer shown (the
//                                           progress choice)
//   "use_multiplier_rv_backgrounds": true   the rewards screen shows its
//                                           video backgrounds with this look
//   "rotating_section": "dial/needle"       the swinging node; its children
//                                           turn about its middle with it
//   "rotation_axis": [0, 0, 1], "begin_rot": 0, "end_rot": -175   degrees
//   "time_to_complete_one_traversal": 1     seconds of game clock, above 0
//   "only_postive_deterministic_algo": true by angle bands (true) or by
//                                           progress along the swing (false)
//   "animate": true
// The section under the pointer: by bands, the first whose [previous
// `max_angle`, own `max_angle`) holds |angle| (none past the last: X1); by
// progress, p = (angle − begin) / (end − begin) picks the section at
// round(p × (sections − 1)), halves to even.
//
// One press per set-up: the press stops the swing, greys the button and
// asks for an "End_Level_Winning" video; the button stays grey (whatever the
// availability says) until the answer, and comes back only after a failed
// one. A watched video calls the callback once with the multiplier under
// the pointer and the base, then the offer closes.
class DynamicCoinMultiplierWidget : public RewardableBaseClass {
  LUMI_COMPONENT(DynamicCoinMultiplierWidget)
 public:
  using DynamicCoinMultiplierCallback = std::function<void(float multiplier, float base_amount)>;
  // Hears the offer's press (true) and a failed answer (false), so the
  // screen around it can take its own collect buttons away meanwhile.
  using PressListener = std::function<void(bool waiting)>;

  DynamicCoinMultiplierID dynamicCoinMultiplierID = DynamicCoinMultiplierID::normal;
  float base_reward = 100.0f;
  Ref<RVButtonWidget> claim_multiply_rv_button;
  std::vector<Ref<MultiplierSectionWidget>> multiplierSectionWidgets;
  std::vector<Ref<GameObject>> cursors;
  bool use_multiplier_rv_backgrounds = false;
  Ref<Transform> rotating_section;
  glm::vec3 rotation_axis{0.0f, 0.0f, 1.0f};
  float begin_rot = 0.0f;
  float end_rot = -175.0f;
  float time_to_complete_one_traversal = 1.0f;
  bool only_postive_deterministic_algo = true;
  bool move_forward = true;
  float calc_adjusted_angle = 0.0f;
  float calc_multiplier = 1.0f;
  bool animate = true;

  template <class V>
  void Fields(V& v) {
    v("dynamicCoinMultiplierID", dynamicCoinMultiplierID);
    v("base_reward", base_reward);
    v("claim_multiply_rv_button", claim_multiply_rv_button, kFieldRequired);
    v("multiplierSectionWidgets", multiplierSectionWidgets);
    v("cursors", cursors);
    v("use_multiplier_rv_backgrounds", use_multiplier_rv_backgrounds);
    v("rotating_section", rotating_section);
    v("rotation_axis", rotation_axis);
    v("begin_rot", begin_rot);
    v("end_rot", end_rot);
    v("time_to_complete_one_traversal", time_to_complete_one_traversal);
    v("only_postive_deterministic_algo", only_postive_deterministic_algo);
    v("move_forward", move_forward);
    v("calc_adjusted_angle", calc_adjusted_angle, kFieldWriteOnly);
    v("calc_multiplier", calc_multiplier, kFieldWriteOnly);
    v("animate", animate);
  }
  static void Operations(OperationTable<DynamicCoinMultiplierWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  static constexpr const char* kSectionText = "<SIZE=70%>X</size>{0}";
  static constexpr const char* kTitleText = "GET <size=70%>X</size>{0}";
  static constexpr const char* kMainText = "<sprite=0>{0}";

  using RewardableBaseClass::SetUp;
  void SetUp(float the_base_reward, DynamicCoinMultiplierCallback callback);
  void SetPressListener(PressListener listener) { press_listener_ = std::move(listener); }
  void MultiplyClicked();
  // Kept for the screen's wiring; the plain collect lives on the rewards
  // screen.
  void GrantReward() {}
  void NormalRewardClicked() {}
  // Takes the offer's button away (another collect was chosen).
  void DisableOffer();

  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;
  void CloseSystem() override;

  // ---- the rules, for the swing and for tests.
  // The angle at eased share `e` of a swing.
  static float SwingAngle(float begin, float end, bool forward, float e);
  // The section index whose band holds |angle|; -1 when none does.
  static int SectionByBands(const std::vector<float>& max_angles, float angle);
  // The section index at progress `p` over `count` sections; -1 with none.
  static int SectionByProgress(float p, int count);
  // Progress of `angle` from `begin` to `end`, within 0..1 (0 when equal).
  static float SwingProgress(float angle, float begin, float end);

  MultiplierSectionWidget* current_section() const { return CURRENT_SECTION.get(); }
  bool swinging() const { return rotation_routine.IsRunning(); }
  bool awaiting_answer() const { return awaiting_answer_; }

 private:
  Routine RotationRoutine();
  // One step of the swing at eased share `e`.
  void ApplyAngle(float angle);
  void ChooseSection(float angle);
  void ShowButtonTexts();
  void PlaceTurningChildren(float angle);
  void MultiplyComplete();

  Ref<MultiplierSectionWidget> CURRENT_SECTION;
  DynamicCoinMultiplierCallback action_complete_callback;
  PressListener press_listener_;
  RoutineHandle rotation_routine;
  bool awaiting_answer_ = false;
  bool answered_ = false;
  float shown_multiplier_ = -1.0f;
  std::vector<float> max_angles_;
  // The turning children's authored offsets from the node's middle.
  std::vector<std::pair<Ref<Transform>, glm::vec2>> turning_;
};

}  // namespace lumi
