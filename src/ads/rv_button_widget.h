// The button that starts a rewarded video ("FREE <sprite=4>", "x3 COINS"):
// shared by every offer. It greys out while no video is there to watch and
// can catch the eye with a shine sweeping across it.
#pragma once

#include <string>

#include "platform/animation/clip_player.h"
#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace lumi {

//   "my_button": "",  "my_canvas_group": "",     on the button's own object
//   "main_icon": "icon", "title_text": "title", "main_text": "text",
//   "shine_animation": "shine_mask", "button_mask": "shine_mask",
//   "shine_image": "shine_mask/shine"
// The offer that owns the button wires its click (`on_click`) to itself.
class RVButtonWidget : public Component {
  LUMI_COMPONENT(RVButtonWidget)
 public:
  Ref<Button> my_button;
  Ref<Image> main_icon;
  Ref<Label> title_text;
  Ref<Label> main_text;
  Ref<CanvasGroup> my_canvas_group;
  Ref<ClipPlayer> shine_animation;
  Ref<RectMask> button_mask;
  Ref<Image> shine_image;

  template <class V>
  void Fields(V& v) {
    v("my_button", my_button);
    v("main_icon", main_icon);
    v("title_text", title_text);
    v("main_text", main_text);
    v("my_canvas_group", my_canvas_group);
    v("shine_animation", shine_animation);
    v("button_mask", button_mask);
    v("shine_image", shine_image);
  }
  static void Operations(OperationTable<RVButtonWidget>& ops);

  // Sets the text, then as SetUp(auto_enable).
  void SetUp(const std::string& text, bool auto_enable);
  // Enabled or not, and shown.
  void SetUp(bool auto_enable);
  // Enabled: it takes taps at full opacity. Disabled: it does not, at 0.8.
  void EnableButton(bool enable);
  void DisableButton();
  // Starts the shine; the argument is not consulted (the shine only starts).
  void ActivateShine(bool activate);

  bool IsEnabled() const;
};

}  // namespace lumi
