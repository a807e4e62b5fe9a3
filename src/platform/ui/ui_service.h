// The interface as a whole: every visible element of every canvas in draw
// order with its place on the screen, what lies under a finger, the touch
// dispatch of the frame and presses of buttons by name for scripts.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/ref.h"
#include "platform/ui/rect_layout.h"
#include "platform/world.h"

namespace lumi {

class Button;
class Canvas;
class EventSystem;
class Image;
class Label;
class LayoutGroup;
class ScrollView;
class Slider;

// One element as the renderer draws it and touches find it.
struct UiElement {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;  // the top-level canvas it is on
  UiPlacement placement;
  UiRect screen_rect;  // pixels, origin bottom-left
  // Canvas groups above it, multiplied and combined.
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks_raycasts = true;
  // Inside a RectMask: only what lies within `clip` (pixels) shows.
  bool clipped = false;
  UiRect clip;
  // What it shows (null when its object has none, or it is switched off).
  Image* image = nullptr;
  Label* label = nullptr;
  // The image's colour with its button's look and the groups' alpha: what
  // the renderer multiplies the sprite by.
  Color image_color;
  float corner_radius_px = 0;
};

// Where an element is, worked out through its parents.
struct UiLocation {
  Canvas* canvas = nullptr;
  UiPlacement parent;
  UiPlacement element;
};

class UiService final : public WorldService {
 public:
  explicit UiService(World& world);
  ~UiService() override;

  // Every visible element, bottom first, laid out for the screen as it is
  // now. Rebuilt by each call; the renderer calls it once a frame.
  const std::vector<UiElement>& BuildElements();

  // The top-most element taking touches at a screen point, the button it
  // belongs to (null when it is not part of an enabled button), the slider
  // it is part of and the scroll view it lies in. All null over empty
  // screen. Uses the elements of
  // the last BuildElements, or of the frame's touch dispatch, which lays
  // them out without their looks.
  struct Hit {
    GameObject* target = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
  };
  Hit HitTest(glm::vec2 screen) const;

  // The element's place through its parents; false when it is under no
  // canvas.
  bool Locate(const GameObject& object, UiLocation& out) const;

  // Presses a button by its object's name, or by the end of its path
  // ("store/close_button"), as the player would: false with the reason when
  // no such button exists, when it is inactive, not interactable, hidden
  // under something else, outside its mask or off the screen, or when no
  // EventSystem would route the tap.
  bool Press(std::string_view name, std::string& error);

  EventSystem* current_event_system();

  // ---- canvases and dispatchers announce themselves.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void Add(EventSystem& system);
  void Remove(EventSystem& system);
  // Every enabled label on an active object, on a canvas or not (world text,
  // a gate's number, is a label under no canvas), in no particular order.
  void Add(Label& label);
  void Remove(Label& label);
  const std::vector<Label*>& labels() const { return labels_; }

 private:
  // What an element takes from the elements above it.
  struct Groups {
    float alpha;
    bool interactable;
    bool blocks_raycasts;
    bool clipped;
    UiRect clip;
  };
  struct Parts;  // the interface components of one object
  static Parts PartsOf(const GameObject& object);
  // `looks`: also what each image shows (its colour with its button's look,
  // its corners); touches need only where things are and what takes them.
  void Build(bool looks);
  void WalkWith(GameObject& object, const Parts& parts, const UiPlacement& placement, Groups groups, Canvas& canvas,
                bool looks);
  void Dispatch();

  World& world_;
  int hook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<EventSystem>> systems_;
  std::vector<Label*> labels_;
  std::vector<UiElement> elements_;
  std::vector<Canvas*> roots_;  // scratch of BuildElements
};

}  // namespace lumi
