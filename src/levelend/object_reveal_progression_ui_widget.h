// The reward reveal after a won level: the next reward's silhouette fills
// up with each win ("REWARD 68%"); at 100 % it is shown as a turning model
// and handed over — at once when free, for a video when it is to be
// claimed — and a video can also buy extra progress.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "character/boyfriend_character_structure_widget.h"
#include "character/character_structure_build_data.h"
#include "levelend/reward_item_so.h"
#include "platform/animation/animator.h"
#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/render/texture.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace lumi {

LUMI_ENUM(RevealStatus, reward_progress_increased = 0, reward_claimed = 1)

// Fields (paths below the screen):
//   "percentage_reveal_text": "panel/title",
//   "object_hidden_image": "panel/picture/silhouette",   the item's picture
//       tinted dark
//   "object_reveal_image": "panel/picture/reveal",       the same picture in
//       colour, filled upwards with the progress
//   "shine_effect": "panel/picture/shine",               grows in at 100 %
//   "ok_button", "get_button", "ok_for_progress_boost", "no_thanks_button",
//   "progress_boost_rv_button", "claim_unlocked_rv_button": the buttons
//   "model_holder": "../stage/turntable"   where the 3D model turns (a stage
//       far below the level, filmed for the picture)
//   "model_camera": "../stage/camera", "picture_size": 512   its camera and
//       the picture's side in pixels
//   "model_view": "panel/picture/model"   the image that shows the picture
//   "alpaca_template": "mounts/alpaca", "dancer_template": "lumi",
//   "dancer_build": "builds/lumi_default", "boyfriend_template":
//       "boyfriend/boyfriend"   the models, made on the stage the first time
//       one is shown (`alpaca_mount`, `character_animator` — the dancing
//       figure's — and `boyfriendCharacterStructureWidget` then point at them)
//   "continue_rotation": true, "rotation_vectorm": [0, 180, 0]   degrees a
//       second the turntable turns
// Buttons by the reward's type, below 100 % and at 100 %:
//   free: OK / GET; rewarded_video_claim: OK and the boost video / the claim
//   video and NO THANKS; make_available_in_store: OK / OK.
// Each set-up completes once: the first button that closes the screen (or
// the claim video that paid) hands the player on; later taps do nothing.
// While a video is asked for, the screen's buttons take no taps.
class ObjectRevealProgressionUIWidget : public RewardableBaseClass {
  LUMI_COMPONENT(ObjectRevealProgressionUIWidget)
 public:
  using RevealCallback = std::function<void(const RewardItem_SO& reward, RevealStatus status, float reveal_progress)>;

  static constexpr float kRevealSeconds = 1.0f;
  static constexpr float kShineSeconds = 0.3f;
  static constexpr float kBoost = 0.2f;

  Ref<Label> percentage_reveal_text;
  Ref<Image> object_hidden_image;
  Ref<Image> object_reveal_image;
  Ref<Transform> shine_effect;
  Ref<Button> ok_button;
  Ref<Button> get_button;
  Ref<Button> ok_for_progress_boost;
  Ref<Button> no_thanks_button;
  Ref<RVButtonWidget> progress_boost_rv_button;
  Ref<RVButtonWidget> claim_unlocked_rv_button;
  Ref<Transform> model_holder;
  Ref<Camera> model_camera;
  int picture_size = 512;
  Ref<Image> model_view;
  TemplateRef alpaca_template;
  TemplateRef dancer_template;
  Asset<CharacterStructureBuildData_SO> dancer_build;
  TemplateRef boyfriend_template;
  // The models, once made.
  Ref<GameObject> alpaca_mount;
  Ref<Animator> character_animator;
  Ref<BoyfriendCharacterStructureWidget> boyfriendCharacterStructureWidget;
  bool continue_rotation = true;
  glm::vec3 rotation_vectorm{0.0f, 180.0f, 0.0f};

  template <class V>
  void Fields(V& v) {
    v("percentage_reveal_text", percentage_reveal_text, kFieldRequired);
    v("object_hidden_image", object_hidden_image);
    v("object_reveal_image", object_reveal_image);
    v("shine_effect", shine_effect);
    v("ok_button", ok_button);
    v("get_button", get_button);
    v("ok_for_progress_boost", ok_for_progress_boost);
    v("no_thanks_button", no_thanks_button);
    v("progress_boost_rv_button", progress_boost_rv_button);
    v("claim_unlocked_rv_button", claim_unlocked_rv_button);
    v("model_holder", model_holder);
    v("model_camera", model_camera);
    v("picture_size", picture_size);
    v("model_view", model_view);
    v("alpaca_template", alpaca_template);
    v("dancer_template", dancer_template);
    v("dancer_build", dancer_build);
    v("boyfriend_template", boyfriend_template);
    v("continue_rotation", continue_rotation);
    v("rotation_vectorm", rotation_vectorm);
    v("target_percentage_fill", target_percentage_fill, kFieldWriteOnly);
    v("percentage_fill", percentage_fill, kFieldWriteOnly);
  }
  static void Operations(OperationTable<ObjectRevealProgressionUIWidget>& ops);

  // Opens the screen for `reward` at progress `percentage_fill` (a fraction;
  // 1 or more reveals it). `reveal_callback` hears progress bought with a
  // video and the claim; `completion` runs once when the screen closes.
  using RewardableBaseClass::SetUp;
  void SetUp(const RewardItem_SO& reward, float percentage_fill, RevealCallback reveal_callback,
             std::function<void()> completion);

  void OkClicked();
  void GetClicked();
  void ProgressBoostRVClicked();
  void ClaimRewardRVClicked();
  void NoThanksButtonClicked();
  void OKForRVProgressClicked();
  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;
  void CloseSystem() override;

  void OnCreate() override;
  void Tick() override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // The headline at 100 %: "REWARD<br><uppercase><color=#FFD600>NEW "
  // + the item's name ("Pet", a home object's own name, else its category's).
  static std::string RevealedTitle(const StoreItemMetaData_SO& item);
  static std::string ProgressTitle(float progress);

  float target_percentage_fill = 0.0f;
  float percentage_fill = 0.0f;
  const RewardItem_SO* reward_item() const { return reward_item_; }
  // The reveal is running (its buttons are not shown yet).
  bool revealing() const { return reveal_routine_.IsRunning(); }
  bool completed() const { return completed_; }

 private:
  Routine RevealRoutine(float start, float target);
  Routine ShowDanceRoutine(int dance);
  void HideButtons();
  void ShowButtons(float progress);
  void ShowModel(const StoreItemMetaData_SO& item);
  // A model of `name` on the turntable, made once; null when it cannot be.
  GameObject* MakeModel(const TemplateRef& name, const char* what);
  void HideModels();
  void Complete(bool stop_routines);
  void SetButtonsInteractable(bool interactable);
  static void Show(const Ref<Button>& button, bool show);

  // Data assets are loaded once and live for the whole run.
  const RewardItem_SO* reward_item_ = nullptr;
  RevealCallback reveal_callback;
  std::function<void()> action_complete_callback;
  RoutineHandle reveal_routine_;
  std::string REVEALED_UNLOCKABLE_OBJECT;
  std::shared_ptr<RenderTexture> picture_;
  bool completed_ = true;
  bool awaiting_video_ = false;
  bool claim_reported_ = false;
};

}  // namespace lumi
