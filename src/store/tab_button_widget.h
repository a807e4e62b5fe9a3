// One tab of the store: a category's icon and name, coloured while it is
// the tab shown.
#pragma once

#include <functional>
#include <memory>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "store/store_items_data_set.h"

namespace lumi {

// On the tab template the store copies once per category (paths below it):
//   "tab_background_image": "",  "main_image": "icon",  "main_text": "label",
//   "my_button": "",
//   "tab_selected_color": "#FF5F9E", "tab_unselected_color": "#FFFFFF"
class TabButtonWidget : public Component {
  LUMI_COMPONENT(TabButtonWidget)
 public:
  using TabButtonWidgetCallback = std::function<void(TabButtonWidget&)>;

  Ref<Image> tab_background_image;
  Ref<Image> main_image;
  Ref<Label> main_text;
  Ref<Button> my_button;
  Color tab_selected_color = Color::White();
  Color tab_unselected_color = Color::White();

  template <class V>
  void Fields(V& v) {
    v("tab_background_image", tab_background_image);
    v("main_image", main_image);
    v("main_text", main_text);
    v("my_button", my_button);
    v("tab_selected_color", tab_selected_color);
    v("tab_unselected_color", tab_unselected_color);
  }
  static void Operations(OperationTable<TabButtonWidget>& ops);

  // ---- run time.
  int tab_index = -1;
  std::shared_ptr<ItemCategoryMetaData_SO> category;

  // Stores the index, the category and the callback; shows the category's
  // icon and name.
  void SetUp(int index, std::shared_ptr<ItemCategoryMetaData_SO> category_asset, TabButtonWidgetCallback callback);
  void Select();
  void UnSelect();
  // The tab's tap: the callback hears of it.
  void TabClicked();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  TabButtonWidgetCallback callback_;
  int click_listener_ = 0;
};

}  // namespace lumi
