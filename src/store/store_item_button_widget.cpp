/*
 * Draws one store button from its item asset and passes taps to the callback given at set-up.
 * `RefreshUI` is the single place that decides the look: it first resets what an earlier item may
 * have left, then branches on owned, not visible or for sale. The other methods change a flag or
 * the item and then redraw through it.
 */
#include "store/store_item_button_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(StoreItemButtonWidget)

namespace {
// An unset image is skipped, so a template may leave any of them out.
void Show(const Ref<Image>& image, bool show) {
  if (image) image->gameObject().SetActive(show);
}
}  // namespace

void StoreItemButtonWidget::Operations(OperationTable<StoreItemButtonWidget>& ops) {
  ops.Add("Clicked", &StoreItemButtonWidget::Clicked);
  ops.Add("RefreshUI", &StoreItemButtonWidget::RefreshUI);
}

void StoreItemButtonWidget::OnCreate() {
  if (Button* button = my_button.get()) {
    // The listener holds a `Ref` and tests it before use, so a tap that comes after the widget is
    // gone does nothing.
    click_listener_ = button->AddClickListener([self = Ref<StoreItemButtonWidget>(this)] {
      if (self) self->Clicked();
    });
  }
}

void StoreItemButtonWidget::OnDestroy() {
  // An id of 0 means no listener was added, as when `OnCreate` found no button.
  if (Button* button = my_button.get(); button && click_listener_) button->RemoveClickListener(click_listener_);
}

std::string StoreItemButtonWidget::PriceText(float price) { return fmt::format("${}  <sprite=0>", price); }

void StoreItemButtonWidget::SetUp(std::shared_ptr<StoreItemMetaData_SO> item, ItemCallback callback) {
  meta_data = std::move(item);
  click_callback_ = std::move(callback);
  RefreshUI();
}

void StoreItemButtonWidget::RefreshUI() {
  Show(icon_only_image, false);
  Show(main_image, false);
  // An earlier redraw may have switched the whole object off for an item that was not visible, so
  // it is switched on again before the new state is judged.
  gameObject().SetActive(true);
  // A free item without a video leaves the price and picture at half opacity, and only that branch
  // sets colours again, so both start from normal here.
  if (price_text) price_text->color = NORMAL_COLOR;
  if (main_image) main_image->color = NORMAL_COLOR;
  const StoreItemMetaData_SO* item = meta_data.get();
  if (!item) {
    Log::Once(fmt::format("store.button_without_item {}", gameObject().Path()),
              fmt::format("StoreItemButtonWidget {} has no item to show", gameObject().Path()));
    return;
  }

  // Ownership is tested before the display state, so an owned item marked `hidden` still shows its
  // picture.
  if (item->purchased) {
    // An owned item is chosen with a tap, whatever a video's availability
    // did to the button while it was for sale.
    if (my_button) my_button->SetInteractable(true);
    if (icon_only_image) {
      icon_only_image->SetSprite(item->item_sprite);
      Show(icon_only_image, true);
    }
    if (price_text) price_text->gameObject().SetActive(false);
  } else if (item->default_display_state != DisplayState::visible) {
    // `blacked_out` ends here as well as `hidden`. The return skips both the frame and the state
    // callback.
    gameObject().SetActive(false);
    return;
  } else {
    if (price_text) price_text->gameObject().SetActive(true);
    switch (item->purchaseMethod) {
      case PurchaseMethod::rewarded_video: {
        if (price_text) price_text->SetText(kFreeText);
        if (my_button) my_button->SetInteractable(BUTTON_ENABLED_STATE);
        const Color look = BUTTON_ENABLED_STATE ? NORMAL_COLOR : DISABLED_COLOR;
        if (price_text) price_text->color = look;
        if (main_image) main_image->color = look;
        break;
      }
      case PurchaseMethod::game_currency:
        if (price_text) price_text->SetText(PriceText(item->price));
        // The same button may have been disabled while it showed a free item, so a priced one
        // enables it explicitly, whatever `BUTTON_ENABLED_STATE` says.
        if (my_button) my_button->SetInteractable(true);
        break;
    }
    if (main_image) {
      main_image->SetSprite(item->item_sprite);
      Show(main_image, true);
    }
  }
  Show(item_selected_image, item->selected);
  ButtonStateChangedCallback.Invoke();
}

void StoreItemButtonWidget::Select() {
  // Only this item's flag changes; the item selected before needs its own `UnSelect`.
  if (meta_data) meta_data->selected = true;
  RefreshUI();
}

void StoreItemButtonWidget::UnSelect() {
  if (meta_data) meta_data->selected = false;
  RefreshUI();
}

void StoreItemButtonWidget::Clicked() {
  // A copy, so the callback may set the button up again.
  if (ItemCallback callback = click_callback_) callback(*this);
}

void StoreItemButtonWidget::EnableButton(bool enable) {
  BUTTON_ENABLED_STATE = enable;
  if (last_known_enable_state == enable) return;
  last_known_enable_state = enable;
  RefreshUI();
}

}  // namespace lumi
