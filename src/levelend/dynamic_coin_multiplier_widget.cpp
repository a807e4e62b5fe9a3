/*
 * Swings a pointer back and forth over a row of multiplier sections, and hands the chosen
 * multiplier and the base reward to a callback once a rewarded video succeeds. SetUp arms the
 * offer and starts the routine; each frame turns the elapsed time into an angle, the angle into a
 * section, and the section into a highlight, a multiplier and the button texts. A press stops the
 * swing, so the multiplier stays fixed while the video answer is pending. Two flags,
 * awaiting_answer_ and answered_, decide which presses, answers and button refreshes still count.
 * The static rule functions hold the arithmetic and touch no widget state.
 */
#include "levelend/dynamic_coin_multiplier_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/rect_layout.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MultiplierSectionWidget)
LUMI_REGISTER_COMPONENT(GiftMultiplierSectionWidget)
LUMI_REGISTER_COMPONENT(DynamicCoinMultiplierWidget)

// ------------------------------------------------------------- sections --

void MultiplierSectionWidget::CheckContent(std::vector<std::string>& problems) const {
  if (multiplier_amount <= 0.0f) problems.push_back("multiplier_amount must be above 0");
}

// Ends in the unhighlighted state, so a section left lit by an earlier offer starts again at its
// normal scale.
void MultiplierSectionWidget::SetUp(const std::string& text) {
  if (display_text) display_text->SetText(text);
  UnHighlight();
}

void MultiplierSectionWidget::ScaleText(const glm::vec3& scale) {
  if (display_text) display_text->transform().SetLocalScale(scale);
}

void MultiplierSectionWidget::Highlight() {
  highlighted_ = true;
  ScaleText(highlighted_scale);
}

void MultiplierSectionWidget::UnHighlight() {
  highlighted_ = false;
  ScaleText(normal_scale);
}

void GiftMultiplierSectionWidget::SetUp(const std::string& text) {
  if (display_text) display_text->SetText(text);
  Show(false);
}

void GiftMultiplierSectionWidget::Highlight() { Show(true); }

void GiftMultiplierSectionWidget::UnHighlight() { Show(false); }

// Both directions go through here, so the flag, text scale, extra objects, picture colours and
// animation change together. Empty references are skipped, and the animation plays only while its
// component is active and enabled.
void GiftMultiplierSectionWidget::Show(bool highlighted) {
  highlighted_ = highlighted;
  ScaleText(highlighted ? highlighted_scale : normal_scale);
  for (const Ref<GameObject>& thing : things_to_show_when_highlighted) {
    if (thing) thing->SetActive(highlighted);
  }
  for (const Ref<Image>& picture : renderers) {
    if (picture) picture->color = highlighted ? highlighted_color : unhighlighted_color;
  }
  if (legacy_animation && legacy_animation->IsActiveAndEnabled()) {
    legacy_animation->Play(highlighted ? "highlighted_legacy" : "unhighlighted_legacy");
  }
}

// ---------------------------------------------------------------- rules --

float DynamicCoinMultiplierWidget::SwingAngle(float begin, float end, bool forward, float e) {
  // The way back mirrors the way out: from -60 to 60 with e = 0.25, forward gives -30 and backward
  // gives 30. At e = 1 one direction ends exactly where the other begins, so the turn-round has no
  // jump.
  return forward ? begin + e * (end - begin) : end + e * (begin - end);
}

// Bands are measured from the centre and mirrored on both sides; each includes its lower edge but
// not its upper. With maxima {10, 25, 45}, an angle of -12 falls in section 1, while 45 is past
// the last band and gives -1. An entry equal to the one before it makes a band no angle can hit.
int DynamicCoinMultiplierWidget::SectionByBands(const std::vector<float>& max_angles, float angle) {
  const float a = std::abs(angle);
  float low = 0.0f;
  for (std::size_t i = 0; i < max_angles.size(); ++i) {
    if (a >= low && a < max_angles[i]) return int(i);
    low = max_angles[i];
  }
  return -1;
}

float DynamicCoinMultiplierWidget::SwingProgress(float angle, float begin, float end) {
  if (end == begin) return 0.0f;
  const float p = (angle - begin) / (end - begin);
  // A value that is not finite would pass through the clamp or reach the integer conversion later,
  // so it counts as the start of the swing.
  return std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
}

// Rounding to the nearest index gives the two end sections half the width of the inner ones: with
// six sections, index 0 covers p up to 0.1 and index 1 runs from there to just under 0.3.
int DynamicCoinMultiplierWidget::SectionByProgress(float p, int count) {
  if (count <= 0) return -1;
  // Halves go to the even neighbour: over six sections the middle of the
  // swing (2.5) is the third.
  const int index = int(std::nearbyint(double(p) * double(count - 1)));
  return std::clamp(index, 0, count - 1);
}

// ---------------------------------------------------------------- offer --

void DynamicCoinMultiplierWidget::Operations(OperationTable<DynamicCoinMultiplierWidget>& ops) {
  AddRewardableOperations(ops);
  ops.Add("MultiplyClicked", &DynamicCoinMultiplierWidget::MultiplyClicked);
  ops.Add("GrantReward", &DynamicCoinMultiplierWidget::GrantReward);
  ops.Add("NormalRewardClicked", &DynamicCoinMultiplierWidget::NormalRewardClicked);
}

void DynamicCoinMultiplierWidget::CheckContent(std::vector<std::string>& problems) const {
  if (multiplierSectionWidgets.empty()) {
    problems.push_back("multiplierSectionWidgets is empty: the offer would only ever give X1");
  }
  // Written as a negated comparison so that NaN is reported too.
  if (!(time_to_complete_one_traversal > 0.0f)) {
    problems.push_back("time_to_complete_one_traversal must be above 0 seconds");
  }
  if (!only_postive_deterministic_algo && begin_rot == end_rot) {
    problems.push_back("begin_rot and end_rot are equal: the progress choice would never leave the first section");
  }
  const float axis_sum = rotation_axis.x + rotation_axis.y + rotation_axis.z;
  // ApplyAngle compares each component with exactly 1 to pick the axis, so a value such as 0.5
  // would turn nothing.
  if (rotation_axis.x != 1.0f && rotation_axis.y != 1.0f && rotation_axis.z != 1.0f) {
    problems.push_back(fmt::format("rotation_axis needs one component equal to 1 (its sum is {})", axis_sum));
  }
}

void DynamicCoinMultiplierWidget::SetUp(float the_base_reward, DynamicCoinMultiplierCallback callback) {
  base_reward = the_base_reward;
  action_complete_callback = std::move(callback);
  awaiting_answer_ = false;
  answered_ = false;
  // No valid section has a negative multiplier, so this value forces the button texts to be
  // written on the first ApplyAngle, even if the multiplier matches that of the last offer.
  shown_multiplier_ = -1.0f;
  CURRENT_SECTION = nullptr;
  calc_multiplier = 1.0f;
  move_forward = true;
  max_angles_.clear();
  for (const Ref<MultiplierSectionWidget>& section : multiplierSectionWidgets) {
    if (section) section->SetUp(fmt::format(kSectionText, section->multiplier_amount));
    // A missing section keeps the band of the one before it empty.
    max_angles_.push_back(section ? section->max_angle : (max_angles_.empty() ? 0.0f : max_angles_.back()));
  }
  // The rest positions are taken only once. PlaceTurningChildren overwrites anchored_position, so
  // reading it again on a later SetUp would take already turned positions as the new rest.
  if (rotating_section && turning_.empty()) {
    Transform& node = *rotating_section;
    for (int i = 0; i < node.ChildCount(); ++i) {
      Transform* child = node.Child(i);
      const RectLayout* rect = child ? child->gameObject().GetComponent<RectLayout>() : nullptr;
      if (rect) turning_.emplace_back(Ref<Transform>(child), rect->anchored_position);
    }
  }
  gameObject().SetActive(true);
  if (claim_multiply_rv_button) claim_multiply_rv_button->SetUp(CurrentAvailability());
  RewardableBaseClass::SetUp();
  // Needs max_angles_ and turning_ filled above. It also gives the offer a section and texts when
  // animate is off and no routine runs.
  ApplyAngle(begin_rot);
  // Stopping the old routine first keeps a repeated SetUp from leaving two swings driving the same
  // pointer.
  StopRoutine(rotation_routine);
  if (animate) rotation_routine = StartRoutine(RotationRoutine());
}

Routine DynamicCoinMultiplierWidget::RotationRoutine() {
  double start = world().time().GameClock();
  for (;;) {
    const double span = double(time_to_complete_one_traversal);
    const double t = span > 0.0 ? std::clamp((world().time().GameClock() - start) / span, 0.0, 1.0) : 1.0;
    // Smoothstep easing: the pointer is slow at both ends and fastest in the middle. A quarter of
    // the time covers about 0.16 of the way, half the time exactly 0.5.
    const float e = float(t * t * (3.0 - 2.0 * t));
    ApplyAngle(SwingAngle(begin_rot, end_rot, move_forward, e));
    if (e >= 1.0f) {
      move_forward = !move_forward;
      // Re-armed by its own length, so the swing keeps time over a long
      // wait; an empty length starts again from now.
      start = span > 0.0 ? start + span : world().time().GameClock();
    }
    co_await NextFrame();
  }
}

// The order matters: ChooseSection sets calc_multiplier, which ShowButtonTexts then reads.
void DynamicCoinMultiplierWidget::ApplyAngle(float angle) {
  calc_adjusted_angle = angle;
  if (rotating_section) {
    // The current angles are read back so that only the chosen axis is replaced. If several
    // components equal 1, x wins over y and y over z.
    glm::vec3 euler = glm::degrees(glm::eulerAngles(rotating_section->local_rotation()));
    if (rotation_axis.x == 1.0f) {
      euler.x = angle;
    } else if (rotation_axis.y == 1.0f) {
      euler.y = angle;
    } else if (rotation_axis.z == 1.0f) {
      euler.z = angle;
    }
    rotating_section->SetLocalRotation(glm::quat(glm::radians(euler)));
    PlaceTurningChildren(angle);
  }
  ChooseSection(angle);
  ShowButtonTexts();
}

void DynamicCoinMultiplierWidget::PlaceTurningChildren(float angle) {
  // The interface draws no rotation: the node's children are carried round
  // its middle instead, so a needle of dots swings as the node turns.
  const float c = std::cos(glm::radians(angle)), s = std::sin(glm::radians(angle));
  for (auto& [child, offset] : turning_) {
    if (!child) continue;
    if (RectLayout* rect = child->gameObject().GetComponent<RectLayout>()) {
      // A plane rotation of the stored rest offset, never of the current position, so rounding
      // errors don't build up over many frames. At 90 degrees an offset of (0, 100) becomes (-100,
      // 0).
      rect->anchored_position = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    }
  }
}

void DynamicCoinMultiplierWidget::ChooseSection(float angle) {
  int index = -1;
  if (only_postive_deterministic_algo) {
    index = SectionByBands(max_angles_, angle);
  } else {
    const float p = SwingProgress(angle, begin_rot, end_rot);
    index = SectionByProgress(p, int(multiplierSectionWidgets.size()));
    for (std::size_t i = 0; i < cursors.size(); ++i) {
      // The index is clamped to the cursors, so with fewer cursors than sections the last one
      // stands for all the remaining sections.
      if (cursors[i]) cursors[i]->SetActive(int(i) == std::clamp(index, 0, int(cursors.size()) - 1));
    }
  }
  MultiplierSectionWidget* now = index >= 0 ? multiplierSectionWidgets[std::size_t(index)].get() : nullptr;
  // Highlighting happens only on a change of section, so scales and animations aren't restarted
  // every frame. The old section is dimmed before the new one lights up.
  if (now != CURRENT_SECTION.get()) {
    if (MultiplierSectionWidget* before = CURRENT_SECTION.get()) before->UnHighlight();
    CURRENT_SECTION = now;
    if (now) now->Highlight();
  }
  // With no section under the pointer, or an empty reference in the list, the offer falls back to
  // X1.
  calc_multiplier = now ? now->multiplier_amount : 1.0f;
}

void DynamicCoinMultiplierWidget::ShowButtonTexts() {
  // Written when the multiplier changes, not every frame, and in place: the
  // swing makes no new strings.
  if (calc_multiplier == shown_multiplier_ || !claim_multiply_rv_button) return;
  shown_multiplier_ = calc_multiplier;
  fmt::memory_buffer buffer;
  if (Label* title = claim_multiply_rv_button->title_text.get()) {
    fmt::format_to(std::back_inserter(buffer), kTitleText, calc_multiplier);
    title->text.assign(buffer.data(), buffer.size());
  }
  if (Label* text = claim_multiply_rv_button->main_text.get()) {
    // The buffer still holds the title, which would otherwise be prefixed to the main text.
    buffer.clear();
    fmt::format_to(std::back_inserter(buffer), kMainText, base_reward * calc_multiplier);
    text->text.assign(buffer.data(), buffer.size());
  }
}

void DynamicCoinMultiplierWidget::MultiplyClicked() {
  if (awaiting_answer_ || answered_) return;
  // Set before the video is requested, because the listener drops any answer that arrives while
  // this is false. It also blocks a second press.
  awaiting_answer_ = true;
  StopRoutine(rotation_routine);
  if (claim_multiply_rv_button) claim_multiply_rv_button->EnableButton(false);
  Log::Info("DynamicCoinMultiplierWidget: X{0} chosen, asking for the video", calc_multiplier);
  if (press_listener_) press_listener_(true);
  WatchAd(AdPlacementName::End_Level_Winning);
}

void DynamicCoinMultiplierWidget::DisableOffer() {
  StopRoutine(rotation_routine);
  // Marking the offer answered makes later presses do nothing and keeps RefreshAdVisuals from
  // enabling the button again.
  answered_ = true;
  if (claim_multiply_rv_button) claim_multiply_rv_button->EnableButton(false);
}

void DynamicCoinMultiplierWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  // Answers for other placements, or ones this widget didn't ask for, are ignored.
  if (!awaiting_answer_ || response_data.placement_name != EnumText(AdPlacementName::End_Level_Winning)) return;
  awaiting_answer_ = false;
  if (response_data.adResponseType != AdResponseType::SUCCESS) {
    // The pointer stays where it stopped; the player may try again or
    // collect plainly.
    if (claim_multiply_rv_button) claim_multiply_rv_button->EnableButton(CurrentAvailability());
    if (press_listener_) press_listener_(false);
    return;
  }
  answered_ = true;
  MultiplyComplete();
}

void DynamicCoinMultiplierWidget::MultiplyComplete() {
  // The callback is taken out of the member before it runs, so one SetUp can pay out at most once.
  // The explicit null is needed because a moved-from std::function has an unspecified state.
  DynamicCoinMultiplierCallback callback = std::move(action_complete_callback);
  action_complete_callback = nullptr;
  const float multiplier = CURRENT_SECTION ? CURRENT_SECTION->multiplier_amount : 1.0f;
  // The two factors are passed separately, not as a product: a base of 50 on an X3 section arrives
  // as (3, 50).
  if (callback) callback(multiplier, base_reward);
  CloseSystem();
}

void DynamicCoinMultiplierWidget::RefreshAdVisuals(bool ad_available) {
  // From the press until its answer the button stays grey.
  if (awaiting_answer_ || answered_) return;
  if (claim_multiply_rv_button) claim_multiply_rv_button->EnableButton(ad_available);
}

void DynamicCoinMultiplierWidget::CloseSystem() {
  StopRoutine(rotation_routine);
  RewardableBaseClass::CloseSystem();
  gameObject().SetActive(false);
}

}  // namespace lumi
