// The bubbles of a conversation: the speaker's, with a portrait beside the
// words, and a plain one that only carries text.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace lumi {

// A speech bubble: who speaks (a portrait picture) and what is said. The
// player's answer bubble is one too, shown only while it holds words.
//   "speaker_image": "portrait", "main_text": "text"
class ChatBubbleUIWidget : public Component {
  LUMI_COMPONENT(ChatBubbleUIWidget)
 public:
  Ref<Image> speaker_image;
  Ref<Label> main_text;

  template <class V>
  void Fields(V& v) {
    v("speaker_image", speaker_image);
    v("main_text", main_text);
  }

  // The portrait by picture name; an empty name keeps the one shown.
  void SetSpeaker(const std::string& sprite);
  void SetText(const std::string& text);
  const std::string& Text() const;
};

// A bubble of text alone.
//   "panel_image": "", "display_text": "text"
class TextBubbleUIWidget : public Component {
  LUMI_COMPONENT(TextBubbleUIWidget)
 public:
  Ref<Image> panel_image;
  Ref<Label> display_text;

  template <class V>
  void Fields(V& v) {
    v("panel_image", panel_image);
    v("display_text", display_text);
  }

  void SetText(const std::string& text);
};

}  // namespace lumi
