/*
 * Shows a category's icon and name on a tab and hands taps to the callback given in SetUp; the
 * colour changes only through Select and UnSelect, so a tap alone does not recolour it here.
 */
#include "store/tab_button_widget.h"

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TabButtonWidget)

void TabButtonWidget::Operations(OperationTable<TabButtonWidget>& ops) {
  ops.Add("TabClicked", &TabButtonWidget::TabClicked);
}

void TabButtonWidget::OnCreate() {
  if (Button* button = my_button.get()) {
    click_listener_ = button->AddClickListener([self = Ref<TabButtonWidget>(this)] {
      if (self) self->TabClicked();
    });
  }
}

void TabButtonWidget::OnDestroy() {
  // The id is still 0 when OnCreate found no button, and then there is nothing to remove.
  if (Button* button = my_button.get(); button && click_listener_) button->RemoveClickListener(click_listener_);
}

void TabButtonWidget::SetUp(int index, std::shared_ptr<ItemCategoryMetaData_SO> category_asset,
                            TabButtonWidgetCallback callback) {
  tab_index = index;
  category = std::move(category_asset);
  callback_ = std::move(callback);
  if (category) {
    if (main_image) main_image->SetSprite(category->sprite);
    if (main_text) main_text->SetText(category->display_text);
  }
}

void TabButtonWidget::Select() {
  if (tab_background_image) tab_background_image->color = tab_selected_color;
}

void TabButtonWidget::UnSelect() {
  if (tab_background_image) tab_background_image->color = tab_unselected_color;
}

void TabButtonWidget::TabClicked() {
  // Calling a copy keeps the function alive while it runs, even if it sets this tab up again; an
  // empty callback is skipped.
  if (TabButtonWidgetCallback callback = callback_) callback(*this);
}

}  // namespace lumi
