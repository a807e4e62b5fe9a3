// The rewards screen after a won level: the pass and its stars are saved at
// once, then the coins (multiplied for a video if the player likes) fly into
// the counter, and the steps after them follow one by one — the reward
// item, the boyfriend's scenes, the chests — until the next-level button
// opens the next level.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "ads/rv_button_widget.h"
#include "flow/game_mode.h"
#include "flow/level_index_data.h"
#include "keyitems/key_item_ids.h"
#include "levelend/coin_particle_system.h"
#include "levelend/convo_scenario.h"
#include "levelend/dynamic_coin_multiplier_widget.h"
#include "levelend/object_reveal_progression_ui_widget.h"
#include "levelend/reward_item_so.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "presentation/generic_indication_widget.h"

namespace lumi {

class BoyfriendCharacterStructureWidget;
class VirtualCamera;

// On the container's "level_complete" object, which stays active so its
// routines run while the screen is hidden. Fields (paths below it):
//   "my_main_transform": "screen", "my_canvas": "screen",
//   "level_text", "normal_reward_text", "coinParticleSystem",
//   "rewards_dataset": "rewards/reward_items",
//   "objectRevealProgressionUIWidget",
//   "normal_reward_button", "next_level_button", "bonus_collect_reward_button"
//   (+ "_text"), "NOAdsAvailableNormalCollectButton" (+ "_text"),
//   "coin_rewards_panel", "bonus_sticker", "bonus_amount_text", "bonus_text",
//   "you_win_animator": the win banner's clip player (rival levels),
//   "dynamicCoinMultiplierWidget", "BONUS_dynamicCoinMultiplierWidget",
//   "alternative_dynamicCoinMultiplierWidgets": the other looks; a level data
//   set allowing a custom multiplier picks one by its id,
//   "NOAdsAvailableNormal_bonus_sticker", "NOAdsAvailableNormal_bonus_amount_text",
//   "genericIndicationWidget", "multiplier_rv_backgrounds",
//   "star_images": ["screen/stars/a", …]   lit for the stars won
//   "coins_sound": "screen/coins_sound"    plays as the coins take off
//   "normal_reward": 100        coins of a level before its percentage
//
// A screen is collected once: the first collect or multiplier press takes
// every collect control away; the coins are credited and `DoNext` starts
// the steps once, whatever else is tapped before the SDK answers. Only a
// multiplier video that failed gives the controls back.
//
// Every credit is logged "Coins granted: {amount} ({why})", so a run's log
// adds up to the coins in the save. Scripts hand the Lumi chest keys (as
// the track's keys would) with the test hook "add_chest_keys" (argument:
// how many).
class LevelCompleteManager : public Component {
  LUMI_COMPONENT(LevelCompleteManager)
 public:
  static constexpr double kSetUpDelaySeconds = 2.0;
  static constexpr double kNormalButtonDelaySeconds = 1.0;
  static constexpr const char* kRewardText = "${0}";
  static constexpr const char* kLoveButtonText = "<size=120><sprite=3></size>";

  Ref<GameObject> my_main_transform;
  Ref<Canvas> my_canvas;
  Ref<Label> level_text;
  Ref<Label> normal_reward_text;
  Ref<CoinParticleSystem> coinParticleSystem;
  Asset<RewardItemsDataSet_SO> rewards_dataset;
  Ref<ObjectRevealProgressionUIWidget> objectRevealProgressionUIWidget;
  Ref<Button> normal_reward_button;
  Ref<Button> next_level_button;
  Ref<Button> bonus_collect_reward_button;
  Ref<Label> bonus_collect_reward_button_text;
  Ref<Button> NOAdsAvailableNormalCollectButton;
  Ref<Label> NOAdsAvailableNormalCollectButton_text;
  Ref<GameObject> coin_rewards_panel;
  Ref<GameObject> bonus_sticker;
  Ref<Label> bonus_amount_text;
  Ref<GameObject> bonus_text;
  Ref<ClipPlayer> you_win_animator;
  Ref<GameObject> snowball_gift;
  Ref<DynamicCoinMultiplierWidget> dynamicCoinMultiplierWidget;
  Ref<DynamicCoinMultiplierWidget> BONUS_dynamicCoinMultiplierWidget;
  std::vector<Ref<DynamicCoinMultiplierWidget>> alternative_dynamicCoinMultiplierWidgets;
  Ref<GameObject> NOAdsAvailableNormal_bonus_sticker;
  Ref<Label> NOAdsAvailableNormal_bonus_amount_text;
  Ref<GenericIndicationWidget> genericIndicationWidget;
  std::vector<Ref<GameObject>> multiplier_rv_backgrounds;
  std::vector<Ref<Image>> star_images;
  Ref<SoundSource> coins_sound;
  float normal_reward = 100.0f;

  template <class V>
  void Fields(V& v) {
    v("my_main_transform", my_main_transform, kFieldRequired);
    v("my_canvas", my_canvas);
    v("level_text", level_text);
    v("normal_reward_text", normal_reward_text);
    v("coinParticleSystem", coinParticleSystem);
    v("rewards_dataset", rewards_dataset);
    v("objectRevealProgressionUIWidget", objectRevealProgressionUIWidget);
    v("normal_reward_button", normal_reward_button);
    v("next_level_button", next_level_button);
    v("bonus_collect_reward_button", bonus_collect_reward_button);
    v("bonus_collect_reward_button_text", bonus_collect_reward_button_text);
    v("NOAdsAvailableNormalCollectButton", NOAdsAvailableNormalCollectButton);
    v("NOAdsAvailableNormalCollectButton_text", NOAdsAvailableNormalCollectButton_text);
    v("coin_rewards_panel", coin_rewards_panel);
    v("bonus_sticker", bonus_sticker);
    v("bonus_amount_text", bonus_amount_text);
    v("bonus_text", bonus_text);
    v("you_win_animator", you_win_animator);
    v("snowball_gift", snowball_gift);
    v("dynamicCoinMultiplierWidget", dynamicCoinMultiplierWidget);
    v("BONUS_dynamicCoinMultiplierWidget", BONUS_dynamicCoinMultiplierWidget);
    v("alternative_dynamicCoinMultiplierWidgets", alternative_dynamicCoinMultiplierWidgets);
    v("NOAdsAvailableNormal_bonus_sticker", NOAdsAvailableNormal_bonus_sticker);
    v("NOAdsAvailableNormal_bonus_amount_text", NOAdsAvailableNormal_bonus_amount_text);
    v("genericIndicationWidget", genericIndicationWidget);
    v("multiplier_rv_backgrounds", multiplier_rv_backgrounds);
    v("star_images", star_images);
    v("coins_sound", coins_sound);
    v("normal_reward", normal_reward);
    v("calculated_reward", calculated_reward, kFieldWriteOnly);
    v("track_state", track_state, kFieldWriteOnly);
  }
  static void Operations(OperationTable<LevelCompleteManager>& ops);

  // ---- state.
  float calculated_reward = 0.0f;
  bool WAS_PET_UNLOCKED_THIS_LEVEL = false;
  const LevelIndexData* NOTED_NEXT_LEVEL_INDEX_DATA = nullptr;
  ConvoScenario REQUIRED_CONVO_SCENARIO = ConvoScenario::none;
  int track_state = -2;
  const RewardItem_SO* active_reward_meta = nullptr;
  std::string LOVE_BUTTON_TEXT = kLoveButtonText;

  // Opens the screen for a won level scored `percentage` (a fraction: 1 is a
  // perfect match; above 1 when the level forced it). Only the first call of
  // a level counts.
  void SetUp(float percentage);
  // The screen the level's container carries; null (logged) when none.
  static LevelCompleteManager* Find();
  // What the first `SetUp` was handed; negative before any.
  float received_percentage() const { return received_; }

  // ---- the screen's buttons.
  void NormalRewardClicked();
  void BonusRewardClicked();
  void NoAdsAvailableNormalRewardClicked();
  void NextLevelClicked();
  void GoToLevelSelectClicked();

  // The next step after the coins.
  void DoNext();
  // Credits base × multiplier and flies it in; once per screen.
  void GrantCoinRewards(float base_reward, float multiplier);

  // ---- the reward item step.
  void CheckRewards();
  void UpdateRewardsSystemProgress(float new_progress);
  void RevealCallback(const RewardItem_SO& reward, RevealStatus status, float progress);

  // ---- the boyfriend's scenes after the coins (relationship_scenes.cpp).
  // Chooses `REQUIRED_CONVO_SCENARIO`; on the home's introduction level it
  // also asks the next start to open the home and play its introduction.
  void PreProcessConversationScenario();
  // The first level's question (step 0): "Yes!" or "No!", and after "No!"
  // a second chance: "Wait! I change my mind!" or "Bye!" (no boyfriend
  // content from then on).
  void HandleRelationshipRequestScenario();
  // The relationship bar (step 1): this level's progress, or
  // `manual_progress_increment` when not 0 (a watched boost); a full bar
  // levels up and the couple reacts.
  Routine RelationshipProgressRountine(float manual_progress_increment);
  // The level-end conversation (step 2); its answer opens the next level.
  Routine ConversationRoutine();
  // The scenes' answers; each is taken once per question.
  void IntroRelationshipConversationComplete(int response);
  void RelationshipConfirmationCallback(int response);
  void ConversationComplete();
  void RelationshipConvoComplete();
  void RelationshipConvoRVSelected();
  void RelationshipProgressCheckComplete();

  // What the level-end conversation is chosen from.
  struct ConvoScenarioFacts {
    int level_ID = -1;
    bool first_play_through = true;
    bool photo_and_gift_scenario = true;  // the data set's do_photo_capture_and_gifting_scenario
    bool house_intro_made = false;
    KeyItemID gift = KeyItemID::none;  // the level's GRANT_KEY_ITEM_AS_GIFT
    GameMode game_mode = GameMode::quillora;
    bool pet_unlocked = false;
  };
  static ConvoScenario ChooseConvoScenario(const ConvoScenarioFacts& facts);
  // The level that invites her into the home: 3, or 2 without the photo
  // and gift scenario.
  static int HomeIntroductionLevel(bool photo_and_gift_scenario);
  // The bar's step on a level: 0.35 on the first three, 0.21 after them.
  static float RelationshipProgressIncrement(int level_ID);
  // The first pass through the level list: fewer levels passed than it has.
  static bool FirstPlayThrough();
  // The shot while he speaks, from the camera at `camera_position`, of the
  // two inside the box `bounds_min`..`bounds_max`: turned and zoomed so they
  // stand in the picture's upper half, above the conversation's bubble.
  struct CouplePose {
    glm::vec3 position{0.0f};
    glm::vec3 look_at{0.0f};
    float field_of_view = 60.0f;
  };
  static CouplePose CoupleFraming(const glm::vec3& bounds_min, const glm::vec3& bounds_max,
                                  const glm::vec3& camera_position, float aspect);

  // ---- the rules, for the screen and for tests.
  static int StarsFor(float percentage);
  // Pieces a grant flies in: 20 at X1 up to 60 at X5, 50 for any other.
  static int CoinPiecesFor(float multiplier);
  // The container to open after level `level_ID` of `max_level_index`.
  static int NextLevelIndex(int level_ID, int max_level_index);
  // truncate(percentage × base), 0 for a percentage that is not a number.
  static float CalculatedReward(float percentage, float base);

  // Where the screen stands (for the autoplay driver and tests).
  bool is_shown() const;
  bool collected() const { return collect_chosen_; }
  bool coins_granted() const { return coins_granted_; }
  bool bonus_system() const { return bonus_system_; }
  bool next_level_pressed() const { return next_level_pressed_; }
  int stars() const { return stars_; }
  // The multiplier look in use.
  DynamicCoinMultiplierWidget* active_multiplier() const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine SetUpRoutine(float percentage);
  void ActuallySetUp(float percentage);
  Routine ShowNormalButtonLaterRoutine();
  void ChooseCollect();
  void MultiplierWaiting(bool waiting);
  void ShowCollectControls(bool interactable);
  void RunStep(int step);
  void OpenChests();
  void ShowFinalButtons();
  void HideMultiplierBackgrounds();
  void ShowMainCanvas(bool show);
  void GoToNextLevel();
  void ReportMissedOpportunity(std::function<void()> then);
  const LevelIndexDataSet_SO* DataSet() const;

  // ---- the boyfriend's scenes.
  // The answer a scene waits for; an answer of another (or of none) is one
  // already taken.
  enum class SceneAnswer { none, request, confirmation, couple_reaction, conversation };
  bool TakeAnswer(SceneAnswer answer);
  void OpenSceneCanvas();
  // The shot of the two while he speaks; the finish's own shot again once
  // a scene is done (`SceneDone` then goes on with the steps).
  void FrameTheCouple();
  void SceneDone();
  Routine AskForConfirmationRoutine();
  void SetGameGoal(int goal);
  void ReactToRelationshipProgress();
  void StageFacingEachOther();
  void StageGift();
  void TakeOverLumi();
  BoyfriendCharacterStructureWidget* SceneBoyfriend();

  float received_ = -1.0f;
  bool set_up_started_ = false;
  bool collect_chosen_ = false;
  bool coins_granted_ = false;
  bool bonus_system_ = false;
  bool next_level_pressed_ = false;
  bool multiplier_waiting_ = false;
  int stars_ = 0;
  int coins_at_level_start_ = 0;
  Ref<DynamicCoinMultiplierWidget> multiplier_;
  SceneAnswer scene_waits_for_ = SceneAnswer::none;
  Ref<GameObject> gift_model_;
  Ref<VirtualCamera> scene_camera_;
};

// ---- the level's end hands over to the screens of its container.
// The screen component `T` on a container object (`AssetsManager`'s
// reference); null, said once, when the container has none.
void LogNoHandOver(const char* what);
template <class T>
T* FindHandOver(const Ref<GameObject>& object, const char* what) {
  T* found = object ? object->GetComponent<T>() : nullptr;
  if (!found) LogNoHandOver(what);
  return found;
}
// The level starts again (the container's game manager restarts it).
void RestartLevelAfterHandOver();

}  // namespace lumi
