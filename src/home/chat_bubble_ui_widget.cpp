/*
 * Passes a conversation's words and portrait on to the image and label the scene has linked, and
 * does nothing for a link that is unset.
 */
#include "home/chat_bubble_ui_widget.h"

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ChatBubbleUIWidget)
LUMI_REGISTER_COMPONENT(TextBubbleUIWidget)

void ChatBubbleUIWidget::SetSpeaker(const std::string& sprite) {
  if (sprite.empty() || !speaker_image) return;
  speaker_image->SetSprite(sprite);
  speaker_image->gameObject().SetActive(true);
}

void ChatBubbleUIWidget::SetText(const std::string& text) {
  if (main_text) main_text->SetText(text);
}

const std::string& ChatBubbleUIWidget::Text() const {
  // Static because a reference is returned: it must outlive the call.
  static const std::string kNone;
  return main_text ? main_text->text : kNone;
}

void TextBubbleUIWidget::SetText(const std::string& text) {
  if (display_text) display_text->SetText(text);
}

}  // namespace lumi
