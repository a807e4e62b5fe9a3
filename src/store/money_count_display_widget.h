// The coin counter: "<sprite=0>120" in the corner of the level screens, the
// store, the chests and the home, with a bump when coins arrive and a shake
// when the player cannot afford something.
#pragma once

#include "platform/animation/clip_player.h"
#include "platform/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"

namespace lumi {

// The clip player holds the clips "money_added_legacy" and
// "not_enough_money_legacy" (content/data/animations/).
//   "money_text_display": "counter/money_text",        the label
//   "money_text_display_animator": "counter",          its clip player
//   "canvasGroup": "counter",                          hides the counter
//   "set_as_global_static": true   this is the counter everyone reaches
//       through `instance` (the store's own may say false)
class MoneyCountDisplayWidget : public Component {
  LUMI_COMPONENT(MoneyCountDisplayWidget)
 public:
  // The global counter: the latest one created with `set_as_global_static`.
  static MoneyCountDisplayWidget* instance;

  Ref<Label> money_text_display;
  Ref<ClipPlayer> money_text_display_animator;
  Ref<CanvasGroup> canvasGroup;
  bool set_as_global_static = true;

  template <class V>
  void Fields(V& v) {
    v("money_text_display", money_text_display);
    v("money_text_display_animator", money_text_display_animator);
    v("canvasGroup", canvasGroup);
    v("set_as_global_static", set_as_global_static);
  }
  static void Operations(OperationTable<MoneyCountDisplayWidget>& ops);

  static constexpr const char* kMoneyAddedClip = "money_added_legacy";
  static constexpr const char* kNotEnoughMoneyClip = "not_enough_money_legacy";

  // Shows "<sprite=0>{money_count}", less the coins still flying in.
  void UpdateMoneyCount(int money_count);
  // A coin flight has credited `amount` coins that are still on their way:
  // the counter keeps showing the old total and counts them in as they land.
  void HoldBackArrivingCoins(int amount);
  // `amount` of the held-back coins landed: the count rises by it, with the
  // money-added bump.
  void CoinsLanded(int amount);
  // The count shown now, and the coins still held back.
  int shown_count() const { return last_count_ - coins_arriving_; }
  int coins_arriving() const { return coins_arriving_; }
  void IndicateMoneyAdded();
  void IndicateNotEnoughMoney();
  void Hide(bool hide);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Play(const char* clip);
  void Show();

  int last_count_ = 0;
  int coins_arriving_ = 0;
};

}  // namespace lumi
