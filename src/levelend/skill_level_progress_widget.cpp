/*
 * Runs the bar from one won level's old progress to its new one. SetUp places both fills at the
 * old progress and starts FillRoutine, which moves only additional_image and then, for a full bar,
 * sets off the level-up through the animator or by a direct call. Show and Close share closing_,
 * so a new showing can call off a close whose animation is still running.
 */
#include "levelend/skill_level_progress_widget.h"

#include <fmt/format.h>

#include <algorithm>

#include "flow/assets_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SkillLevelProgressWidget)

void SkillLevelProgressWidget::Operations(OperationTable<SkillLevelProgressWidget>& ops) {
  ops.Add("LevelUpTransitionPointReached", &SkillLevelProgressWidget::LevelUpTransitionPointReached);
  ops.Add("Show", &SkillLevelProgressWidget::Show);
  ops.Add("Close", &SkillLevelProgressWidget::Close);
  ops.Add("CloseAnimComplete", &SkillLevelProgressWidget::CloseAnimComplete);
}

void SkillLevelProgressWidget::CheckContent(std::vector<std::string>& problems) const {
  if (skillLevelDatas.empty()) {
    problems.push_back("skillLevelDatas is empty: the relationship bar needs at least one level to show");
  }
  for (std::size_t i = 0; i < skillLevelDatas.size(); ++i) {
    if (skillLevelDatas[i].name.empty()) problems.push_back(fmt::format("skillLevelDatas/{}: a level needs a name", i));
  }
}

int SkillLevelProgressWidget::ClampLevel(int index, int count) {
  // An empty table must leave early: std::clamp is undefined when its upper bound (here -1) lies
  // below its lower one. With 4 entries, index 7 gives 3 and index -1 gives 0.
  if (count <= 0) return 0;
  return std::clamp(index, 0, count - 1);
}

const SkillLevelData& SkillLevelProgressWidget::GetSkillLevelData(int index) const {
  // Static because the method returns a reference, which must outlive the call.
  static const SkillLevelData kNeutral;
  if (skillLevelDatas.empty()) return kNeutral;
  return skillLevelDatas[std::size_t(ClampLevel(index, int(skillLevelDatas.size())))];
}

void SkillLevelProgressWidget::ShowLevel(const SkillLevelData& data) {
  if (sub_title) sub_title->SetText(data.name);
  if (main_bkg_image) main_bkg_image->color = data.color;
}

void SkillLevelProgressWidget::SetUp(int level, float old_progress, float new_progress) {
  // An earlier fill must end first, or two routines would write the same image. It comes before
  // the empty-table return so that path leaves none running either.
  fill_.Stop();
  target_progress = new_progress;
  if (skillLevelDatas.empty()) {
    // Nothing to name the level with: the bar stays away rather than show
    // an empty title (the content check says so before a player could).
    Log::Once(fmt::format("relationship-bar:empty:{}", gameObject().Path()),
              fmt::format("{}: the relationship bar has no levels; it is not shown", gameObject().Path()));
    gameObject().SetActive(false);
    return;
  }
  Show();
  // A trigger left over from an earlier level-up would otherwise play on this showing.
  if (my_animator) my_animator->ResetTrigger("new_level");
  current_personal_level = ClampLevel(level, int(skillLevelDatas.size()));
  ShowLevel(GetSkillLevelData(current_personal_level));
  if (base_progress_image) base_progress_image->SetFillAmount(old_progress);
  if (additional_image) additional_image->SetFillAmount(old_progress);
  // The fill runs on the level's scene registry, which is always active, so
  // a close animation switching the bar off cannot cut a level-up short.
  Component* host = AssetsManager::MyAssets ? static_cast<Component*>(AssetsManager::MyAssets) : this;
  // The handle is kept so that the next SetUp can stop this fill.
  fill_ = host->StartRoutine(FillRoutine(old_progress, new_progress));
}

Routine SkillLevelProgressWidget::FillRoutine(float old_progress, float new_progress) {
  // The routine may run on another component and so outlive this one; self is tested after each
  // wait, before members are touched.
  Ref<SkillLevelProgressWidget> self = this;
  if (additional_image) additional_image->SetFillAmount(old_progress);
  co_await WaitSeconds(kFillDelaySeconds);
  if (!self) co_return;
  const Time& time = world().time();
  const double start = time.GameClock();
  for (;;) {
    // Progress comes from elapsed time, not from a frame count. At 0.25 s t is 0.5, so a fill from
    // 0.2 to 0.8 stands at 0.5; the clamp keeps a late frame from overshooting the target.
    const float t = std::clamp(float((time.GameClock() - start) / kFillSeconds), 0.0f, 1.0f);
    if (!self) co_return;
    if (additional_image) additional_image->SetFillAmount(old_progress + (new_progress - old_progress) * t);
    // Tested after drawing, so the frame with t at 1 is still shown.
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  if (additional_image && base_progress_image) additional_image->color = base_progress_image->color;
  // Progress above 1 levels up as well; the surplus is not carried over here.
  if (target_progress >= 1.0f) {
    if (my_animator) {
      my_animator->SetTrigger("new_level");
    } else {
      LevelUpTransitionPointReached();  // no animation to wait for
    }
  }
}

void SkillLevelProgressWidget::LevelUpTransitionPointReached() {
  // current_personal_level is not advanced; the next SetUp sets it. On the last of 3 levels next
  // is 3, so the look stays and the log names the last entry, because GetSkillLevelData clamps.
  const int next = current_personal_level + 1;
  if (next < int(skillLevelDatas.size())) ShowLevel(skillLevelDatas[std::size_t(next)]);
  if (base_progress_image) base_progress_image->SetFillAmount(kLevelUpFill);
  if (additional_image) additional_image->SetFillAmount(kLevelUpFill);
  Log::Info("Relationship bar: level up to {0}", GetSkillLevelData(next).name);
  if (audioSource && personal_level_up_sound) audioSource->PlayOneShot(personal_level_up_sound, kLevelUpVolume);
}

void SkillLevelProgressWidget::Show() {
  if (skillLevelDatas.empty()) return;
  closing_ = false;
  gameObject().SetActive(true);
  if (my_animator) {
    // Show and Close each clear the other's pending trigger, so an unused one cannot undo the
    // latest request.
    my_animator->ResetTrigger("close");
    my_animator->SetTrigger("show");
  }
}

void SkillLevelProgressWidget::Close() {
  if (!gameObject().active_self() || closing_) return;
  // Set before the branch, since CloseAnimComplete does nothing unless a close is pending.
  closing_ = true;
  // Without a running animator no end of animation would arrive, so the close is finished at once.
  if (my_animator && my_animator->IsActiveAndEnabled()) {
    my_animator->ResetTrigger("show");
    my_animator->SetTrigger("close");
  } else {
    CloseAnimComplete();
  }
}

void SkillLevelProgressWidget::CloseAnimComplete() {
  // A close that a new showing called off leaves the bar up.
  if (!closing_) return;
  closing_ = false;
  gameObject().SetActive(false);
}

}  // namespace lumi
