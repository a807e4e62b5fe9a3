// The screens `lumi sim --autoplay` knows, one small handler each. To teach
// it a new screen: write a handler (how the screen is told apart from the
// others, what a person does on it) and list it in `AutoplayScreens()`
// before any screen it lies over.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ads/bonus_level_offer_ui_widget.h"
#include "bot/bot_controller_widget.h"
#include "character/character_editor_widget.h"
#include "flow/assets_manager.h"
#include "flow/game_play_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/loading_screen_manager.h"
#include "flow/tutorial_guide_widget.h"
#include "frontend/autoplay.h"
#include "frontend/autoplay_track.h"
#include "home/conversation_widget.h"
#include "levelend/level_complete_scenario.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/sdk/local_sdks.h"
#include "platform/sdk/sdks.h"
#include "platform/spline/spline_path.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "store/store_manager.h"
#include "store/store_ui_widget.h"
#include "track/choice_meta_data_widget.h"
#include "track/key_item_collectable_widget.h"
#include "track/layout_widget.h"

namespace lumi {

namespace {

// ------------------------------------------------------- waiting screens --

// An advert covers the game: the player watches it to its end.
class AdvertScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "an advert is showing"; }
  bool Showing(AutoplayContext& c) override { return c.world.Service<Sdks>().local().advert_on_screen().has_value(); }
  void Act(AutoplayContext&) override {}
};

// The loading screen covers a scene change or the boot's wait.
class LoadingScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the loading screen covers the game"; }
  bool Showing(AutoplayContext&) override {
    const LoadingScreenManager* loading = LoadingScreenManager::loading_screen_manager;
    return loading && loading->phase() != LoadingScreenManager::Phase::uncovered;
  }
  void Act(AutoplayContext&) override {}
};

// ------------------------------------------------------ conversations --

// The conversation box: the player reads the boy's words and, once the
// answers have faded all the way in, taps the answer the options ask for
// (the first unless told otherwise).
class ConversationScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "a conversation"; }
  bool Showing(AutoplayContext& c) override {
    world_ = &c.world;
    const ConversationWidget* box = Box();
    return box && box->gameObject().active_in_hierarchy() && box->phase() != ConversationWidget::Phase::hidden;
  }
  void Act(AutoplayContext& c) override {
    ConversationWidget* box = Box();
    if (!box->AwaitingAnswer() || c.hands.tapping()) return;
    // A person reads the answers before tapping one: they have faded in.
    if (box->response_canvas_group && box->response_canvas_group->alpha < 1.0f) return;
    const AutoplayAnswer wanted = c.NextAnswer();
    Button* button = nullptr;
    const char* which = "the first answer";
    if (wanted == AutoplayAnswer::second && Shown(box->response_2_button.get(), c)) {
      button = box->response_2_button.get();
      which = "the second answer";
    } else if (wanted == AutoplayAnswer::video && box->rv_button && Shown(box->rv_button->my_button.get(), c)) {
      button = box->rv_button->my_button.get();
      which = "the video answer";
    } else if (Shown(box->response_button.get(), c)) {
      button = box->response_button.get();
    }
    if (button && c.hands.Tap(*button)) {
      c.conversations_answered += 1;
      c.Say(fmt::format("answers with {}", which));
    }
  }

 private:
  // The level's box; on a scene with no scene registry, the first box
  // there is.
  ConversationWidget* Box() {
    if (const AssetsManager* assets = AssetsManager::MyAssets) return assets->main_conversationWidget.get();
    if (!found_) {
      std::vector<ConversationWidget*> boxes;
      world_->FindAll<ConversationWidget>(boxes, true);
      if (!boxes.empty()) found_ = boxes.front();
    }
    return found_.get();
  }
  Ref<ConversationWidget> found_;
  static bool Shown(Button* button, AutoplayContext& c) { return button && c.hands.IsPressable(*button); }
  World* world_ = nullptr;
};

// ------------------------------------------------------ the start screen --

// A bonus level asks first whether to play it: the player watches the video
// and plays it.
class BonusLevelOfferScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the bonus level offer"; }
  bool Showing(AutoplayContext&) override {
    const AssetsManager* assets = AssetsManager::MyAssets;
    const BonusLevelOfferUIWidget* offer = assets ? assets->bonusLevelOfferUIWidget.get() : nullptr;
    return offer && offer->gameObject().active_in_hierarchy();
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.Tap("play_button")) c.Say("taps play_button");
  }
};

// The character editor, open over the start screen (by itself on the
// first level, until the player has shaped her Lumi): she keeps the shape
// and skin it shows and saves them.
class CharacterEditorScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the character editor"; }
  bool Showing(AutoplayContext&) override {
    const CharacterEditorWidget* editor = Editor();
    return editor && editor->is_open();
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.Tap("editor_save_button")) c.Say("taps editor_save_button");
  }

 private:
  static CharacterEditorWidget* Editor() {
    const AssetsManager* assets = AssetsManager::MyAssets;
    GameObject* holder = assets ? assets->characterEditorWidget.get() : nullptr;
    return holder ? holder->GetComponent<CharacterEditorWidget>() : nullptr;
  }
};

// The store, open over the start screen: the player looks and closes it.
class StoreScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the store"; }
  bool Showing(AutoplayContext& c) override {
    if (!store_) {
      // The level's store (found again once a new level has replaced it).
      std::vector<StoreManager*> stores;
      c.world.FindAll<StoreManager>(stores, true);
      if (!stores.empty()) store_ = stores.front();
    }
    return store_ && store_->is_open() && store_->gameObject().active_in_hierarchy();
  }
  void Act(AutoplayContext& c) override {
    StoreUIWidget* screen = store_ ? store_->storeUIWidget.get() : nullptr;
    Button* close = screen ? screen->close_button.get() : nullptr;
    if (close && c.hands.Tap(*close)) c.Say("closes the store");
  }

 private:
  Ref<StoreManager> store_;
};

// The first level's tutorial: read, then closed.
class TutorialScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the tutorial"; }
  bool Showing(AutoplayContext&) override {
    const LevelInstanceManager* level = LevelInstanceManager::instance;
    const TutorialGuideWidget* tutorial = level ? level->tutorialGuideWidget.get() : nullptr;
    return tutorial && tutorial->is_open();
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.Tap("tutorial_close_button")) c.Say("taps tutorial_close_button");
  }
};

// The level's start screen, before the run: the start control.
class StartScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the start screen"; }
  bool Showing(AutoplayContext&) override {
    const GamePlayManager* game = GamePlayManager::instance;
    return game && !game->run_started() && game->start_control && game->start_control->active_in_hierarchy();
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.Tap("start_button")) c.Say("taps start_button");
  }
};

// ------------------------------------------------------------- the run --

// The run: the finger held down, steering for the option each choice point
// ahead offers of the kind the mode wants, and back to the middle between.
class RunScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the run"; }
  bool Showing(AutoplayContext&) override {
    const GamePlayManager* game = GamePlayManager::instance;
    const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
    return game && game->run_started() && runner && runner->has_movement_routine();
  }

  void Act(AutoplayContext& c) override {
    LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
    if (c.hands.tapping()) return;
    const bool want_good = c.mode == AutoplayMode::good;
    const Choice next = NextChoice(*runner, want_good);
    float target = next.option ? next.option->horizontal_offset : 0.0f;
    // Hazards, turntables: what the track ahead asks beyond the choices.
    const LevelInstanceManager* level = LevelInstanceManager::instance;
    const LayoutWidget* layout = level ? level->main_layout_widget.get() : nullptr;
    const TrackSteer track = layout ? SteerOnTrack(*runner, *layout, want_good, next.record, target) : TrackSteer{};
    if (track.active && track.what != track_what_) {
      track_what_ = track.what;
      c.Say(fmt::format("{} {}", track.how, track.what->Path()));
    }
    if (track.active && track.wait) {
      if (c.hands.holding()) c.hands.Lift();
      return;
    }
    if (!c.hands.holding()) {
      c.hands.Hold(c.hands.FreePoint({0.5f, 0.3f}));
      c.Say(fmt::format("holds a finger down at ({:.0f}, {:.0f})", c.hands.finger().x, c.hands.finger().y));
      // The touch-down is this frame's; the steering starts with the next.
      return;
    }
    // Key item rings stand in sections of their own, with no choice record:
    // the nearer of the next rings and the next choice point is steered for.
    const Rings rings = NextRings(*runner, want_good);
    const double choice_ahead = ChoiceAhead(*runner, next);
    if (rings.ring && rings.ahead < choice_ahead) {
      target = rings.target;
      if (rings.ring != target_ring_) {
        target_ring_ = rings.ring;
        target_record_ = nullptr;
        c.Say(fmt::format("{} {} ({})", rings.avoids ? "steers round" : "steers for", rings.ring->gameObject().Path(),
                          rings.ring->IsGood() ? "good" : "bad"));
      }
    } else if (next.record != target_record_) {
      target_record_ = next.record;
      target_ring_ = nullptr;
      if (next.option && next.option->choice_point) {
        c.Say(fmt::format("steers for {} ({})", next.option->choice_point->gameObject().Path(),
                          next.option->is_good_choice ? "good" : "bad"));
      } else if (next.record) {
        c.Say(fmt::format("runs between the options of {}", next.record->gameObject().Path()));
      }
    }
    // A hazard or a turntable ahead decides where she runs until it is behind her.
    if (track.active) target = track.target;
    Steer(c, *runner, std::clamp(target, runner->x_lower_limit, runner->x_upper_limit));
  }

  // The Lumi stands at the end of her track with nothing more to do.
  bool Over(AutoplayContext& c) override {
    const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
    if (!runner || runner->pos_percentage < 1.0) {
      at_end_since_ = -1.0;
      return false;
    }
    const double now = c.world.time().GameClock();
    if (at_end_since_ < 0) at_end_since_ = now;
    return now - at_end_since_ >= kStandAtEndSeconds;
  }

 private:
  struct Choice {
    const ChoiceMetaDataWidget* record = nullptr;
    const BotChoiceData* option = nullptr;
  };

  // The first of the Lumi's choice points she has not yet passed, and the
  // option of it the mode wants: the same records and the same rule the
  // rival plans with.
  static Choice NextChoice(const LumiCharacterControllerWidget& runner, bool want_good) {
    const LevelInstanceManager* level = LevelInstanceManager::instance;
    const LayoutWidget* layout = level ? level->main_layout_widget.get() : nullptr;
    const SplinePath* path = runner.current_path.get();
    if (!layout || !path || !(path->Length() > 0.0)) return {};
    // She is through a choice point once her body is past it: her lead point
    // runs ahead of her by her speed over her easing rate, and a little more.
    const double behind =
        (runner.GetMovementSpeed() / std::max(runner.smooth_time, 0.5f) + kPastMargin) / path->Length();
    for (const auto& entry : layout->RAW_choiceMetaDataWidgets) {
      const ChoiceMetaDataWidget* record = entry.get();
      if (!record || record->is_bot_choice || !record->mark_as_useable_choice_by_bot) continue;
      if (record->botChoicePair.botChoiceDatas.empty()) continue;
      if (runner.pos_percentage - behind > record->percentage_pos) continue;
      return {record, Wanted(record->botChoicePair, want_good)};
    }
    return {};
  }

  // The option of the kind she wants. A point offering none of that kind
  // is run past down the middle when its options leave the middle clear
  // (gates and pick-ups stand to the sides); otherwise she takes the first,
  // as the rival would.
  static const BotChoiceData* Wanted(const BotChoicePair& pair, bool want_good) {
    bool middle_clear = true;
    for (const BotChoiceData& option : pair.botChoiceDatas) {
      if (option.is_good_choice == want_good) return &option;
      middle_clear = middle_clear && std::abs(option.horizontal_offset) >= kMiddleClearance;
    }
    return middle_clear ? nullptr : ChooseBotOption(pair, want_good);
  }

  // The nearest rings ahead of her body on her own track, and where to
  // steer for them: onto the nearest ring of the kind she wants, or, with
  // none of that kind among them, to the side of the lane farthest from
  // them.
  struct Rings {
    const KeyItemCollectableWidget* ring = nullptr;
    double ahead = 0.0;
    float target = 0.0f;
    bool avoids = false;
  };
  static Rings NextRings(const LumiCharacterControllerWidget& runner, bool want_good) {
    const LevelInstanceManager* level = LevelInstanceManager::instance;
    const LayoutWidget* layout = level ? level->main_layout_widget.get() : nullptr;
    const SplinePath* path = runner.current_path.get();
    const CharacterStructureWidget* her = runner.characterStructureWidget.get();
    if (!layout || !path || !her || !(path->Length() > 0.0)) return {};
    std::vector<KeyItemCollectableWidget*> all;
    layout->gameObject().GetComponentsInChildren<KeyItemCollectableWidget>(all, false);
    if (all.empty()) return {};
    const SplineSample here = path->Evaluate(runner.pos_percentage);
    const glm::vec3 body = her->transform().Position();
    struct Seen {
      const KeyItemCollectableWidget* ring;
      double ahead;
      float side;
    };
    std::vector<Seen> seen;
    for (const KeyItemCollectableWidget* ring : all) {
      if (ring->triggered) continue;
      const glm::vec3 at = ring->transform().Position();
      const double ahead = glm::dot(at - body, here.forward);
      if (ahead < -kRingPassed || ahead > kRingHorizon) continue;
      const double percent = std::clamp(runner.pos_percentage + (ahead / path->Length()), 0.0, 1.0);
      const SplineSample there = path->Evaluate(percent);
      const float side = glm::dot(at - there.position, there.right);
      // The rival's lane beside hers has rings of its own: out of her reach.
      if (side < runner.x_lower_limit - kRingReach || side > runner.x_upper_limit + kRingReach) continue;
      seen.push_back({ring, ahead, side});
    }
    if (seen.empty()) return {};
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.ahead < b.ahead; });
    const double first = seen.front().ahead;
    Rings out;
    out.ahead = first;
    // The rings of one section: the nearest and those just behind it.
    const Seen* wanted = nullptr;
    float unwanted_side = 0.0f;
    int unwanted = 0;
    for (const Seen& s : seen) {
      if (s.ahead - first > kRingGroupDepth) break;
      if (s.ring->IsGood() == want_good) {
        if (!wanted) wanted = &s;
      } else {
        unwanted_side += s.side;
        ++unwanted;
      }
    }
    if (wanted) {
      out.ring = wanted->ring;
      out.target = wanted->side;
      return out;
    }
    out.ring = seen.front().ring;
    out.avoids = true;
    const float middle = unwanted > 0 ? unwanted_side / float(unwanted) : 0.0f;
    out.target = middle > 0.0f ? runner.x_lower_limit : runner.x_upper_limit;
    return out;
  }

  // How far ahead of her body the next choice point lies (past the end of
  // the world when there is none).
  static double ChoiceAhead(const LumiCharacterControllerWidget& runner, const Choice& next) {
    const SplinePath* path = runner.current_path.get();
    if (!next.record || !path) return 1e9;
    return (next.record->percentage_pos - runner.pos_percentage) * path->Length();
  }

  // Slides the finger so her sideways place comes to `target`: each pixel
  // of finger moves her the runner's steering share of a unit.
  void Steer(AutoplayContext& c, const LumiCharacterControllerWidget& runner, float target) {
    const float per_pixel =
        runner.screen_to_world_sensitivity * runner.controls_horizontal_dir * runner.nerf_hor_move_speed();
    if (std::abs(per_pixel) < 1e-6f) return;
    const float pixels = (target - runner.calc_local_x) / per_pixel;
    if (std::abs(pixels) < 0.5f) return;
    const float to = c.hands.finger().x + pixels;
    const float width = c.world.input().ScreenSize().x;
    if (to < 0.0f || to > width) {
      // The finger has reached the screen's edge: lifted and put down again
      // in the middle, as a player does.
      c.hands.Lift();
      return;
    }
    c.hands.MoveTo({to, c.hands.finger().y});
  }

  // Her body this far past a point is clear of its gates (0.4 deep) and
  // pick-ups, so turning for the next one cannot take a second option here.
  static constexpr double kPastMargin = 1.0;
  static constexpr double kStandAtEndSeconds = 2.0;
  // Options at least this far to the side leave the middle of the lane
  // free: a gate's frame starts 0.35 from it and her body is 0.3 round.
  static constexpr float kMiddleClearance = 0.85f;

  // Rings are steered for while they lie within this far ahead of her
  // body, as one group when they stand within a section's depth of the
  // nearest; once she is this far past one it is behind her.
  static constexpr double kRingHorizon = 6.0;
  static constexpr double kRingGroupDepth = 1.8;
  static constexpr double kRingPassed = 0.3;
  // A ring this far outside her corridor is still within her reach.
  static constexpr float kRingReach = 0.5f;

  const ChoiceMetaDataWidget* target_record_ = nullptr;
  const GameObject* track_what_ = nullptr;
  const KeyItemCollectableWidget* target_ring_ = nullptr;
  double at_end_since_ = -1.0;
};

// ------------------------------------------------------- the level's end --

// The finish: the scenario stages the verdict while the player watches,
// until the rewards or the failure screen takes over.
class FinishScreen final : public AutoplayScreen {
 public:
  std::string_view name() const override { return "the finish"; }
  bool Showing(AutoplayContext&) override {
    const LevelCompleteScenario* scenario = LevelCompleteScenario::instance;
    return scenario && scenario->scenario_triggered();
  }
  void Act(AutoplayContext& c) override {
    if (c.hands.holding()) c.hands.Lift();
  }
};

}  // namespace

std::vector<std::unique_ptr<AutoplayScreen>> AutoplayScreens() {
  std::vector<std::unique_ptr<AutoplayScreen>> screens;
  screens.push_back(std::make_unique<AdvertScreen>());
  screens.push_back(std::make_unique<LoadingScreen>());
  screens.push_back(std::make_unique<ConversationScreen>());
  screens.push_back(std::make_unique<BonusLevelOfferScreen>());
  screens.push_back(std::make_unique<TutorialScreen>());
  screens.push_back(std::make_unique<CharacterEditorScreen>());
  screens.push_back(std::make_unique<StoreScreen>());
  AddLevelEndScreens(screens);
  screens.push_back(std::make_unique<FinishScreen>());
  screens.push_back(std::make_unique<StartScreen>());
  AddTrackScreens(screens);
  screens.push_back(std::make_unique<RunScreen>());
  return screens;
}

}  // namespace lumi
