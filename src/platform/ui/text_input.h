// A field the player types into: the debug panel's level number and coins.
// Scripts and tests enter text through its operation; the window's keyboard
// does the same once a field has the focus.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/event_list.h"
#include "platform/ui/label.h"

namespace lumi {

// What may be typed: anything, or a whole number (digits with an optional
// leading minus).
LUMI_ENUM(TextContentType, standard = 0, integer_number = 1)

//   "text": "",                   what the field holds
//   "text_label": "text",         the label that shows it
//   "placeholder": "placeholder", shown while the field is empty
//   "content_type": "standard" | "integer_number",
//   "character_limit": 0,         at most this many characters (0: any)
//   "interactable": true,
//   "on_end_edit": [...]          the player finished typing; read `text`
class TextInput : public Component {
  LUMI_COMPONENT(TextInput)
 public:
  std::string text;
  Ref<Label> text_label;
  Ref<GameObject> placeholder;
  TextContentType content_type = TextContentType::standard;
  int character_limit = 0;
  bool interactable = true;
  EventList on_end_edit;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("text_label", text_label);
    v("placeholder", placeholder);
    v("content_type", content_type);
    v("character_limit", character_limit);
    v("interactable", interactable);
    v("on_end_edit", on_end_edit);
  }
  static void Operations(OperationTable<TextInput>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // The player typed `typed` and finished: what the content type and the
  // limit let through becomes the text, is shown, and `on_end_edit` runs.
  // Refused (false) while the field is not interactable or not active.
  bool EnterText(const std::string& typed);
  // The game fills the field (no `on_end_edit`); kept to the same rules.
  void SetTextWithoutNotify(const std::string& value);
  // What `value` becomes in a field of this type and limit.
  std::string Filtered(std::string_view value) const;

  void OnEnable() override { Show(); }

 private:
  void EnterTextOperation(const std::string& typed) { EnterText(typed); }
  void Show();
};

}  // namespace lumi
