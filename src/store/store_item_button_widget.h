// One item of the store's grid: its picture, its price or "FREE" badge, the
// frame round the one in use, and how it looks while it cannot be bought.
#pragma once

#include <functional>

#include "platform/callback.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "store/store_items_data_set.h"

namespace lumi {

// On the button template the store copies once per item (paths below it):
//   "main_image": "picture",          the item's picture beside its price
//   "icon_only_image": "owned_picture",   the picture alone, once owned
//   "item_selected_image": "frame",   shown round the item in use
//   "price_text": "price",
//   "my_button": ""
// Its look follows the item asset's `purchased`, `selected` and
// `default_display_state`, and `BUTTON_ENABLED_STATE` (whether a video is
// there to buy a free item with).
class StoreItemButtonWidget : public Component {
  LUMI_COMPONENT(StoreItemButtonWidget)
 public:
  using ItemCallback = std::function<void(StoreItemButtonWidget&)>;

  Ref<Image> main_image;
  Ref<Image> item_selected_image;
  Ref<Label> price_text;
  Ref<Image> icon_only_image;
  Ref<Button> my_button;

  template <class V>
  void Fields(V& v) {
    v("main_image", main_image);
    v("item_selected_image", item_selected_image);
    v("price_text", price_text);
    v("icon_only_image", icon_only_image);
    v("my_button", my_button);
  }
  static void Operations(OperationTable<StoreItemButtonWidget>& ops);

  static constexpr Color NORMAL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color DISABLED_COLOR{1.0f, 1.0f, 1.0f, 0.5f};
  static constexpr const char* kFreeText = "<color=#ffb700><sprite=4> FREE";

  // ---- run time.
  std::shared_ptr<StoreItemMetaData_SO> meta_data;
  // Heard at the end of every redraw (a 3D insert following the state).
  SimpleCallback ButtonStateChangedCallback;
  bool BUTTON_ENABLED_STATE = true;
  bool last_known_enable_state = false;

  // Stores the item and the click callback, and redraws.
  void SetUp(std::shared_ptr<StoreItemMetaData_SO> item, ItemCallback callback);
  void RefreshUI();
  // The item's `selected` on or off, and a redraw.
  void Select();
  void UnSelect();
  // The button's tap: the click callback hears of it.
  void Clicked();
  // Whether a free item can be bought now; redraws only when that changed.
  void EnableButton(bool enable);

  // "${price}  <sprite=0>": the price in its shortest form.
  static std::string PriceText(float price);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  ItemCallback click_callback_;
  int click_listener_ = 0;
};

}  // namespace lumi
