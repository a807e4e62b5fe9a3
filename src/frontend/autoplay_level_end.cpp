// The screens after a run, for `lumi sim --autoplay`: what a player does on
// the continue offer, the chests, the reward reveal, the rewards screen and
// after a loss. Each level's end (the next-level tap, or a loss's retry)
// counts towards the levels the run plays.
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "flow/assets_manager.h"
#include "flow/level_continue_widget.h"
#include "flow/level_fail_manager.h"
#include "flow/level_instance_manager.h"
#include "frontend/autoplay.h"
#include "levelend/level_complete_manager.h"
#include "levelend/object_reveal_progression_ui_widget.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "store/chest_rewards_system_widget.h"

namespace lumi {

namespace {

// The button of an offer, when a tap on it would reach it and it takes taps.
Button* Offered(AutoplayContext& c, Button* button) {
  return button && button->IsInteractable() && c.hands.IsPressable(*button) ? button : nullptr;
}
Button* Offered(AutoplayContext& c, const Ref<Button>& button) { return Offered(c, button.get()); }
Button* Offered(AutoplayContext& c, const Ref<RVButtonWidget>& video) {
  return video ? Offered(c, video->my_button.get()) : nullptr;
}

bool Tap(AutoplayContext& c, Button* button) {
  if (!button || !c.hands.Tap(*button)) return false;
  c.Say(fmt::format("taps {}", button->gameObject().name()));
  return true;
}

void LevelOver(AutoplayContext& c, const char* how) {
  c.levels_finished += 1;
  c.Say(fmt::format("level {} of {} is over ({})", c.levels_finished, c.options.levels, how));
}

// ------------------------------------------------------------ continue --

// The Lumi died: no thanks once it shows, unless told to revive or skip
// (which it does as soon as the video button takes taps). A video that
// ends without its reward is not tried again: the player takes no thanks.
class ContinueOfferScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the continue offer"; }
  bool Showing(AutoplayContext&) override {
    const AssetsManager* assets = AssetsManager::MyAssets;
    LevelContinueWidget* offer = assets && assets->levelContinueWidget
                                     ? assets->levelContinueWidget->GetComponent<LevelContinueWidget>()
                                     : nullptr;
    offer_ = offer;
    const bool open = offer && offer->is_open();
    if (!open) video_tried_ = false;
    return open;
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.tapping()) return;
    LevelContinueWidget* offer = offer_;
    if (!video_tried_) {
      Button* video = c.options.continue_choice == AutoplayContinue::revive ? Offered(c, offer->revive_rv_button)
                      : c.options.continue_choice == AutoplayContinue::skip ? Offered(c, offer->skip_rv_button)
                                                                            : nullptr;
      if (Tap(c, video)) {
        video_tried_ = true;
        return;
      }
    }
    // No thanks plays the level again from its start: playing badly, that
    // is the lost level's retry.
    if (Tap(c, Offered(c, offer->no_thanks_button)) && c.mode == AutoplayMode::bad) LevelOver(c, "lost");
  }

 private:
  LevelContinueWidget* offer_ = nullptr;
  bool video_tried_ = false;
};

// -------------------------------------------------------------- chests --

// Every key opens a chest; out of keys it takes the video for more while
// videos are there and chests are closed (but not again after one that
// gave no keys), then leaves once the lids are up.
class ChestScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the chests"; }
  bool Showing(AutoplayContext&) override {
    const AssetsManager* assets = AssetsManager::MyAssets;
    chests_ = assets && assets->chestRewardsSystemWidget
                  ? assets->chestRewardsSystemWidget->GetComponent<ChestRewardsSystemWidget>()
                  : nullptr;
    const bool open = chests_ && chests_->is_open();
    if (!open) video_pending_ = video_failed_ = false;
    return open;
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.tapping()) return;
    if (chests_->keys() > 0) {
      video_pending_ = false;
      for (const Ref<ChestButtonWidget>& chest : chests_->chest_buttons) {
        if (chest && !chest->is_open() && Tap(c, Offered(c, chest->my_button))) return;
      }
    }
    Button* more_keys = Offered(c, chests_->get_more_keys_rv_button);
    // Offered again with no keys come of the last video: it did not pay.
    if (more_keys && video_pending_) video_failed_ = true;
    if (!video_failed_ && Tap(c, more_keys)) {
      video_pending_ = true;
      return;
    }
    if (chests_->chests_opening() > 0) return;
    Tap(c, Offered(c, chests_->no_thanks_button));
  }

 private:
  ChestRewardsSystemWidget* chests_ = nullptr;
  bool video_pending_ = false;
  bool video_failed_ = false;
};

// -------------------------------------------------------- reward reveal --

// The reward's bar fills; then the buttons its kind offers: a video that
// claims or boosts the reward when one takes taps (once: one that ends
// without its reward is not tried again), else the way on.
class RewardRevealScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the reward reveal"; }
  bool Showing(AutoplayContext&) override {
    const LevelCompleteManager* rewards = LevelCompleteManager::Find();
    reveal_ = rewards ? rewards->objectRevealProgressionUIWidget.get() : nullptr;
    const bool showing = reveal_ && reveal_->gameObject().active_in_hierarchy() && !reveal_->completed();
    if (!showing) videos_tried_.clear();
    return showing;
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.tapping() || reveal_->revealing()) return;
    for (Button* video : {Offered(c, reveal_->claim_unlocked_rv_button), Offered(c, reveal_->progress_boost_rv_button)}) {
      if (video && videos_tried_.insert(video).second && Tap(c, video)) return;
    }
    for (Button* b : {Offered(c, reveal_->get_button), Offered(c, reveal_->ok_button),
                      Offered(c, reveal_->no_thanks_button), Offered(c, reveal_->ok_for_progress_boost)}) {
      if (Tap(c, b)) return;
    }
  }

 private:
  ObjectRevealProgressionUIWidget* reveal_ = nullptr;
  std::set<const Button*> videos_tried_;
};

// ------------------------------------------------------- rewards screen --

// The coins: the multiplier once, when its video button takes taps (the
// SDK has a video) and the pointer is over its best section (or after a
// couple of seconds of trying), else the plain collect; then, once the
// steps after the coins are done, the next level.
class RewardsScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the rewards screen"; }
  bool Showing(AutoplayContext&) override {
    rewards_ = LevelCompleteManager::Find();
    if (rewards_ != seen_) {
      seen_ = rewards_;
      multiplier_tried_ = false;
      watching_since_ = -1.0;
    }
    return rewards_ && rewards_->is_shown();
  }
  // The boyfriend's level-end words end the level too: their answer opens
  // the next one with no next-level tap. A level whose next one was opened
  // before this player first looked (a driver started as the last one
  // left) is not theirs to count.
  void Notice(AutoplayContext& c) override {
    const AssetsManager* assets = AssetsManager::MyAssets;
    LevelCompleteManager* rewards =
        assets && assets->levelCompleteManager ? assets->levelCompleteManager->GetComponent<LevelCompleteManager>()
                                               : nullptr;
    if (rewards && rewards != noticed_) {
      noticed_ = rewards;
      if (rewards->next_level_pressed()) counted_ = rewards;
    }
    if (!rewards || !rewards->next_level_pressed() || counted_ == rewards) return;
    counted_ = rewards;
    LevelOver(c, "won, his words opened the next level");
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.tapping()) return;
    if (Tap(c, Offered(c, rewards_->next_level_button))) {
      counted_ = rewards_;
      LevelOver(c, "won");
      return;
    }
    if (rewards_->collected()) return;
    DynamicCoinMultiplierWidget* multiplier = rewards_->active_multiplier();
    if (rewards_->bonus_system()) multiplier = rewards_->BONUS_dynamicCoinMultiplierWidget.get();
    if (!multiplier_tried_ && multiplier && Offered(c, multiplier->claim_multiply_rv_button)) {
      const double now = c.world.time().GameClock();
      if (watching_since_ < 0) watching_since_ = now;
      float best = 1.0f;
      for (const Ref<MultiplierSectionWidget>& section : multiplier->multiplierSectionWidgets) {
        if (section) best = std::max(best, section->multiplier_amount);
      }
      const bool at_best = multiplier->calc_multiplier >= best;
      if ((at_best || now - watching_since_ >= kPatienceSeconds) &&
          Tap(c, Offered(c, multiplier->claim_multiply_rv_button))) {
        multiplier_tried_ = true;
      }
      return;
    }
    if (multiplier && multiplier->awaiting_answer()) return;
    for (Button* b : {Offered(c, rewards_->NOAdsAvailableNormalCollectButton),
                      Offered(c, rewards_->bonus_collect_reward_button), Offered(c, rewards_->normal_reward_button)}) {
      if (Tap(c, b)) return;
    }
  }

 private:
  static constexpr double kPatienceSeconds = 2.5;
  LevelCompleteManager* rewards_ = nullptr;
  const LevelCompleteManager* seen_ = nullptr;
  // The screen whose level end is counted already.
  Ref<LevelCompleteManager> counted_;
  Ref<LevelCompleteManager> noticed_;
  bool multiplier_tried_ = false;
  double watching_since_ = -1.0;
};

// ---------------------------------------------------------------- loss --

// A lost judgement against the rival: the level again.
class FailureScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the failure screen"; }
  bool Showing(AutoplayContext&) override {
    failure_ = LevelFailManager::Find();
    return failure_ && failure_->is_shown();
  }
  void Act(AutoplayContext& c) override {
    if (!c.hands.tapping() && Tap(c, Offered(c, failure_->retry_level_button))) LevelOver(c, "lost");
  }

 private:
  LevelFailManager* failure_ = nullptr;
};

// A lost level without a rival has no failure screen: the level's own retry
// button is the way on.
class LostAloneScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "a lost level's retry"; }
  bool Showing(AutoplayContext& c) override {
    const LevelFailManager* failure = LevelFailManager::Find();
    const LevelInstanceManager* level = LevelInstanceManager::instance;
    const AssetsManager* assets = AssetsManager::MyAssets;
    retry_ = assets ? assets->retry_button.get() : nullptr;
    return failure && failure->times_opened() > 0 && level && !level->multiplayer && Offered(c, retry_);
  }
  void Act(AutoplayContext& c) override {
    if (!c.hands.tapping() && Tap(c, Offered(c, retry_))) LevelOver(c, "lost");
  }

 private:
  Button* retry_ = nullptr;
};

}  // namespace

void AddLevelEndScreens(std::vector<std::unique_ptr<AutoplayScreen>>& screens) {
  screens.push_back(std::make_unique<ContinueOfferScreen>());
  screens.push_back(std::make_unique<ChestScreen>());
  screens.push_back(std::make_unique<RewardRevealScreen>());
  screens.push_back(std::make_unique<RewardsScreen>());
  screens.push_back(std::make_unique<FailureScreen>());
  screens.push_back(std::make_unique<LostAloneScreen>());
}

}  // namespace lumi
