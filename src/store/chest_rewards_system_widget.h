// The chests after a level: a row of closed chests, each opened by one
// chest key for a random coin prize that flies into the counter. Out of
// keys, a video gives three more; closing returns to the rewards screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"
#include "levelend/coin_particle_system.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/render/particle_emitter.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "presentation/generic_indication_widget.h"
#include "store/money_count_display_widget.h"

namespace lumi {

class ChestButtonWidget;

// One chest (paths below it):
//   "my_animation": "",       a clip player whose default clip opens it
//   "my_button": "",          taps call its "ChestClicked"
//   "main_image": "prize/picture", "main_text": "prize/text"   the prize,
//                             hidden until it is open
//   "chest_holder": "chest",  the closed chest's pictures
//   "chest_open_effect": "burst"   an optional burst when it opens
class ChestButtonWidget : public Component {
  LUMI_COMPONENT(ChestButtonWidget)
 public:
  using ChestClickedCallback = std::function<void(ChestButtonWidget& chest)>;

  int index_id = -1;
  Ref<ClipPlayer> my_animation;
  Ref<Button> my_button;
  Ref<Image> main_image;
  Ref<Label> main_text;
  Ref<GameObject> chest_holder;
  Ref<ClipPlayer> chest_open_effect;

  template <class V>
  void Fields(V& v) {
    v("index_id", index_id);
    v("my_animation", my_animation);
    v("my_button", my_button, kFieldRequired);
    v("main_image", main_image);
    v("main_text", main_text);
    v("chest_holder", chest_holder);
    v("chest_open_effect", chest_open_effect);
  }
  static void Operations(OperationTable<ChestButtonWidget>& ops);

  void SetUp(int index, ChestClickedCallback callback);
  void ChestClicked();
  // Plays the opening: the chest takes no more taps.
  void OpenChest();
  // The prize shows in the open chest.
  void IndicatePrize(const std::string& words, const std::string& sprite);
  // Opened chests stay open for the rest of the scene.
  bool is_open() const { return opened_; }

 private:
  ChestClickedCallback click_callback_;
  bool opened_ = false;
};

// The screen (paths below it):
//   "chest_buttons": ["row/chest_0", …],
//   "get_more_keys_rv_button": "more_keys", "no_thanks_button": "no_thanks",
//   "amount_of_keys_to_give": 3,            keys one video gives
//   "chest_key_count_text": "keys",
//   "my_audio_source": "prize_sound",       plays when a prize shows
//   "test_sprite": "icon_coin",             the picture in an open chest
//   "coinParticleSystem": "coin_flight", "moneyCountDisplayWidget": "counter",
//   "genericIndicationWidget": "indication", "indication_point": "keys",
//   "chest_button_holder": "row",
//   "money_values": [350, 450, 275, 250, 300, 550, 600, 375, 500, 400]
//       the prizes, one drawn uniformly per chest; at least one
// A key opens a chest at once and its prize is decided, paid and saved in
// the same moment; the lid, the prize and its coins follow after 2/3 s.
// With keys left and no chest closed, the way out shows.
class ChestRewardsSystemWidget : public RewardableBaseClass {
  LUMI_COMPONENT(ChestRewardsSystemWidget)
 public:
  static constexpr double kOpenSeconds = 0.6666667;
  static constexpr int kPrizeCoinPieces = 25;

  std::vector<Ref<ChestButtonWidget>> chest_buttons;
  Ref<RVButtonWidget> get_more_keys_rv_button;
  Ref<Button> no_thanks_button;
  int amount_of_keys_to_give = 3;
  Ref<Label> chest_key_count_text;
  Ref<SoundSource> my_audio_source;
  std::string test_sprite = "icon_coin";
  Ref<CoinParticleSystem> coinParticleSystem;
  Ref<MoneyCountDisplayWidget> moneyCountDisplayWidget;
  Ref<GenericIndicationWidget> genericIndicationWidget;
  Ref<RectLayout> indication_point;
  Ref<Transform> chest_button_holder;
  std::vector<int> money_values{350, 450, 275, 250, 300, 550, 600, 375, 500, 400};

  template <class V>
  void Fields(V& v) {
    v("chest_buttons", chest_buttons);
    v("get_more_keys_rv_button", get_more_keys_rv_button);
    v("no_thanks_button", no_thanks_button);
    v("amount_of_keys_to_give", amount_of_keys_to_give);
    v("chest_key_count_text", chest_key_count_text);
    v("my_audio_source", my_audio_source);
    v("test_sprite", test_sprite);
    v("coinParticleSystem", coinParticleSystem);
    v("moneyCountDisplayWidget", moneyCountDisplayWidget);
    v("genericIndicationWidget", genericIndicationWidget);
    v("indication_point", indication_point);
    v("chest_button_holder", chest_button_holder);
    v("money_values", money_values);
  }
  static void Operations(OperationTable<ChestRewardsSystemWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // Opens the screen; `return_to_caller_callback` runs once when it closes.
  using RewardableBaseClass::SetUp;
  void SetUp(std::function<void()> return_to_caller_callback);
  void ChestWasClicked(ChestButtonWidget& chest);
  void MoreKeysButtonClicked();
  void NoThanksButtonClicked() { CloseSystem(); }
  void CloseButtonClicked() { CloseSystem(); }
  void RefreshUI();
  void CloseSystem() override;
  void IndicateMoneyAdded(float amount);
  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;

  // "<sprite=5> x 6" above five keys, else one key icon per key.
  static std::string KeysText(int keys);
  // The prize at a draw: the table's entry, 0 for an empty table.
  static int PrizeAt(const std::vector<int>& table, int index);

  int keys() const;
  bool AnyChestClosed() const;
  bool is_open() const { return gameObject().active_self() && open_; }
  int chests_opening() const { return opening_; }

 private:
  Routine OpeningRoutine(Ref<ChestButtonWidget> chest, int prize);

  std::function<void()> return_to_caller_callback_;
  bool open_ = false;
  bool awaiting_video_ = false;
  int opening_ = 0;
  // Prizes paid whose coins have not started flying yet.
  int coins_waiting_ = 0;
};

}  // namespace lumi
