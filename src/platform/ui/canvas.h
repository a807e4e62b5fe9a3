// The screens of the game's interface: a canvas lays its elements out for
// a portrait 1080 × 1920 reference screen and scales them to the real one;
// canvas groups fade and lock whole panels (an offer greyed out, a counter
// hidden).
#pragma once

#include <glm/vec2.hpp>

#include "platform/component.h"

namespace lumi {

// A screen-filling interface layer. Canvases draw by `sort_order` (higher on
// top; equal orders in the order they were created); inside one, children
// draw after their parent and later siblings over earlier ones. Switching
// the component off hides the canvas and everything on it. A canvas under
// another one is laid out and drawn as part of it. A top-level canvas is the
// whole screen: its own object's RectLayout and scale are not used.
//   "reference_resolution": [1080, 1920]  the screen the layout is made for
//   "match_width_or_height": 0.5  how the scale follows the real screen:
//       0 keeps the reference width, 1 its height, between them a blend
//       (0.5 suits both a tall phone and a wide tablet)
//   "sort_order": 0
class Canvas : public Component {
  LUMI_COMPONENT(Canvas)
 public:
  glm::vec2 reference_resolution{1080.0f, 1920.0f};
  float match_width_or_height = 0.5f;
  int sort_order = 0;

  template <class V>
  void Fields(V& v) {
    v("reference_resolution", reference_resolution);
    v("match_width_or_height", match_width_or_height);
    v("sort_order", sort_order);
  }

  // Pixels per canvas unit on a screen of this size.
  float ScaleFor(glm::vec2 screen) const;
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnEnable() override;
  void OnDisable() override;
};

// Fades and locks a panel and everything under it; groups inside groups
// multiply their alpha and must all allow interaction.
//   "alpha": 1, "interactable": true, "blocks_raycasts": true
class CanvasGroup final : public Component {
  LUMI_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  // Off: touches pass through the panel's elements to what lies beneath.
  bool blocks_raycasts = true;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocks_raycasts", blocks_raycasts);
  }
  static void Properties(PropertyTable<CanvasGroup>& table);
  static void Operations(OperationTable<CanvasGroup>& ops);
  void SetAlpha(float value) { alpha = value; }
  void CheckContent(std::vector<std::string>& problems) const override;

  // Whether every group on `object` and above it lets it take input: the
  // first group on each object, as GetComponent would find it, has its say.
  static bool AllowsInteraction(const GameObject& object);
};

}  // namespace lumi
