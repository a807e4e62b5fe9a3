/*
 * Filters what is typed or set into a one-line field, stores it and shows it. Both entry points go
 * through Filtered and Show; EnterText may also refuse, and runs on_end_edit.
 */
#include "platform/ui/text_input.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/label.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TextInput)

void TextInput::Operations(OperationTable<TextInput>& ops) {
  ops.Add("EnterText", &TextInput::EnterTextOperation);
  ops.Add("SetTextWithoutNotify", &TextInput::SetTextWithoutNotify);
}

void TextInput::CheckContent(std::vector<std::string>& problems) const {
  if (character_limit < 0) problems.push_back("\"character_limit\" must be 0 (any length) or more");
}

std::string TextInput::Filtered(std::string_view value) const {
  std::string out;
  for (char c : value) {
    // Counts the characters kept, not those read: with a limit of 3, an integer field turns
    // "a12b34" into "123".
    if (character_limit > 0 && int(out.size()) >= character_limit) break;
    if (content_type == TextContentType::integer_number) {
      const bool digit = c >= '0' && c <= '9';
      // Looks at what was kept so far, so "x-5" becomes "-5" while "5-3" becomes "53".
      const bool leading_minus = c == '-' && out.empty();
      if (!digit && !leading_minus) continue;
    } else if (c == '\n' || c == '\r') {
      continue;  // one line: enter ends the edit
    }
    out += c;
  }
  return out;
}

bool TextInput::EnterText(const std::string& typed) {
  if (!interactable || !IsActiveAndEnabled()) {
    Log::Warning("TextInput {}: not taking text now", gameObject().Path());
    return false;
  }
  text = Filtered(typed);
  Show();
  // Comes last, so listeners read the filtered text.
  on_end_edit.Invoke();
  return true;
}

void TextInput::SetTextWithoutNotify(const std::string& value) {
  text = Filtered(value);
  Show();
}

void TextInput::Show() {
  if (text_label) text_label->SetText(text);
  if (placeholder) placeholder->SetActive(text.empty());
}

}  // namespace lumi
