/*
 * Lays out the active canvases into one flat list of elements, bottom first, and answers from that
 * list what a touch hits. Build picks and sorts the top-level canvases, and WalkWith goes down
 * each hierarchy, handing the state of groups and masks from parent to child. HitTest reads the
 * list backwards, so its answer is only as fresh as the last Build. The input hook rebuilds the
 * list without looks when a touch needs it, while Press and the renderer's call rebuild it in
 * full.
 */
#include "platform/ui/ui_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/test_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace lumi {
namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A name without a slash is compared with the object's own name, one with a slash with the whole
// path or its end. The end must start at a slash: "store/close" matches "ui/store/close" but not
// "ui/bookstore/close".
bool NameMatches(const GameObject& object, std::string_view name) {
  if (name.find('/') == std::string_view::npos) return object.name() == name;
  std::string path = object.Path();
  if (path == name) return true;
  // The size check comes first because the index of the character before the tail would wrap
  // around for a path no longer than the name.
  return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

}  // namespace

// The interface components of one object, found in one pass.
struct UiService::Parts {
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  RectLayout* rect = nullptr;
  Image* image = nullptr;
  Label* label = nullptr;
  Button* button = nullptr;
  LayoutGroup* layout = nullptr;
  RectMask* mask = nullptr;
  ScrollView* scroll = nullptr;
  Slider* slider = nullptr;
};

namespace {
// The interface's component types, looked up once rather than at every
// component of every element of every frame.
struct UiTypes {
  const ComponentType* rect = &RectLayout::StaticType();
  const ComponentType* image = &Image::StaticType();
  const ComponentType* label = &Label::StaticType();
  const ComponentType* button = &Button::StaticType();
  const ComponentType* group = &CanvasGroup::StaticType();
  const ComponentType* canvas = &Canvas::StaticType();
  const ComponentType* layout = &LayoutGroup::StaticType();
  const ComponentType* mask = &RectMask::StaticType();
  const ComponentType* scroll = &ScrollView::StaticType();
  const ComponentType* slider = &Slider::StaticType();
};
}  // namespace

UiService::Parts UiService::PartsOf(const GameObject& object) {
  static const UiTypes kTypes;
  Parts p;
  for (const auto& c : object.components()) {
    // A destroyed component stays in its object's list until the end of the frame, so it has to be
    // passed over here.
    if (c->IsDestroyed()) continue;
    const ComponentType* type = &c->Type();
    Component* raw = c.get();
    // Types are compared by address, which needs no lookup or cast check. When an object has
    // several components of one type, the first living one is taken.
    if (type == kTypes.rect) {
      if (!p.rect) p.rect = static_cast<RectLayout*>(raw);
    } else if (type == kTypes.image) {
      if (!p.image) p.image = static_cast<Image*>(raw);
    } else if (type == kTypes.label) {
      if (!p.label) p.label = static_cast<Label*>(raw);
    } else if (type == kTypes.button) {
      if (!p.button) p.button = static_cast<Button*>(raw);
    } else if (type == kTypes.group) {
      if (!p.group) p.group = static_cast<CanvasGroup*>(raw);
    } else if (type == kTypes.canvas) {
      if (!p.canvas) p.canvas = static_cast<Canvas*>(raw);
    } else if (type == kTypes.layout) {
      if (!p.layout) p.layout = static_cast<LayoutGroup*>(raw);
    } else if (type == kTypes.mask) {
      if (!p.mask) p.mask = static_cast<RectMask*>(raw);
    } else if (type == kTypes.scroll) {
      if (!p.scroll) p.scroll = static_cast<ScrollView*>(raw);
    } else if (type == kTypes.slider) {
      if (!p.slider) p.slider = static_cast<Slider*>(raw);
    }
  }
  return p;
}

UiService::UiService(World& world) : world_(world) {
  // The hook runs at the end of the input phase, after the world's input has begun its frame, so
  // touches are routed before this frame's physics and ticks.
  hook_ = world_.AddFrameHook(FramePhase::input, [this] {
    GuardedCall([this] { Dispatch(); }, "the interface's touch routing");
  });
  world_.Service<TestHooks>().SetPresser(
      [this](std::string_view button, std::string& error) { return Press(button, error); });
}

// The hook captures this object, so it must not outlive it in the world's list.
UiService::~UiService() { world_.RemoveFrameHook(hook_); }

// ------------------------------------------------------------ registry --

void UiService::Add(Canvas& canvas) {
  for (const auto& c : canvases_) {
    if (c.get() == &canvas) return;
  }
  canvases_.emplace_back(&canvas);
}

void UiService::Remove(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UiService::Add(EventSystem& system) {
  // References to systems that are gone are dropped first, so that the count below is of living
  // ones and the front one can be named.
  std::erase_if(systems_, [](const Ref<EventSystem>& s) { return !s; });
  for (const auto& s : systems_) {
    if (s.get() == &system) return;
  }
  systems_.emplace_back(&system);
  if (systems_.size() > 1) {
    Log::Once("several event systems", fmt::format("More than one EventSystem is active; {} routes the touches",
                                                   systems_.front()->gameObject().Path()));
  }
}

void UiService::Remove(EventSystem& system) {
  std::erase_if(systems_, [&](const Ref<EventSystem>& s) { return !s || s.get() == &system; });
}

// A label remembers its index in the list, or a negative number while unlisted. That makes a
// second Add harmless and lets Remove work without a search.
void UiService::Add(Label& label) {
  if (label.listed_slot_ >= 0) return;
  label.listed_slot_ = int(labels_.size());
  labels_.push_back(&label);
}

void UiService::Remove(Label& label) {
  if (label.listed_slot_ < 0) return;
  // The last label fills the gap: removing slot 1 of four moves the label from slot 3 to slot 1.
  // This is why the list keeps no order.
  Label* last = labels_.back();
  labels_[std::size_t(label.listed_slot_)] = last;
  last->listed_slot_ = label.listed_slot_;
  labels_.pop_back();
  // Must come after the slot of the last entry is written, because the label being removed may
  // itself be that last entry.
  label.listed_slot_ = -1;
}

EventSystem* UiService::current_event_system() {
  for (const auto& s : systems_) {
    if (EventSystem* e = s.get(); e && e->IsActiveAndEnabled()) return e;
  }
  return nullptr;
}

// -------------------------------------------------------------- layout --

const std::vector<UiElement>& UiService::BuildElements() {
  Build(true);
  return elements_;
}

void UiService::Build(bool looks) {
  elements_.clear();
  roots_.clear();
  // The loops below use each canvas without a null check, so dead references have to go first.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (const auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c->IsActiveAndEnabled()) continue;
    bool nested = false;
    for (const GameObject* o = c->gameObject().parent(); o && !nested; o = o->parent()) {
      // A canvas with another one above it is not a root; the walk from the upper canvas reaches
      // it. A switched-off upper canvas counts too, so the nested one does not turn up as a root
      // of its own.
      nested = PartsOf(*o).canvas != nullptr;
    }
    if (!nested) roots_.push_back(c);
  }
  // Instance ids are unique, so the order is total and a plain sort (which
  // needs no buffer of its own, unlike a stable one) gives it.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
    return a->InstanceId() < b->InstanceId();
  });
  glm::vec2 screen = world_.input().ScreenSize();
  for (Canvas* c : roots_) {
    UiPlacement placement = UiPlacement::ForCanvas(screen, c->ScaleFor(screen));
    Parts parts = PartsOf(c->gameObject());
    // The root's placement comes from the screen alone, so its group can arrange at once. It has
    // to do so before the walk reads where the children are.
    if (parts.layout && parts.layout->enabled()) parts.layout->Arrange(placement.local);
    // The walk starts with full alpha, interactable, blocking touches and without a clip.
    WalkWith(c->gameObject(), parts, placement, {1.0f, true, true, false, {}}, *c, looks);
  }
}

// Adds one element and then its children, so a parent lies below its children and earlier siblings
// below later ones. The groups are passed by value: a change made here reaches the children but
// not the siblings. Two nested groups of alpha 0.5 give their content 0.25.
void UiService::WalkWith(GameObject& object, const Parts& parts, const UiPlacement& placement, Groups groups,
                         Canvas& canvas, bool looks) {
  if (parts.group && parts.group->enabled()) {
    groups.alpha *= parts.group->alpha;
    groups.interactable = groups.interactable && parts.group->interactable;
    groups.blocks_raycasts = groups.blocks_raycasts && parts.group->blocks_raycasts;
  }
  UiElement e;
  e.object = &object;
  e.canvas = &canvas;
  e.placement = placement;
  e.screen_rect = placement.ScreenRect();
  e.alpha = groups.alpha;
  e.interactable = groups.interactable;
  e.blocks_raycasts = groups.blocks_raycasts;
  e.clipped = groups.clipped;
  e.clip = groups.clip;
  if (parts.image && parts.image->enabled()) e.image = parts.image;
  // Without looks, the colour and corner radius keep their defaults, so an element from the touch
  // dispatch is not fit for drawing.
  if (e.image && looks) {
    Image* image = e.image;
    // The look of the button this image belongs to: the button on its own
    // object, or one above that names it as its target. For the own button
    // the groups walked so far decide, as Button::Tint would.
    auto look = [&](const Button& b) {
      if (!b.interactable || !groups.interactable) return b.disabled_color;
      return b.pressed() ? b.pressed_color : b.normal_color;
    };
    Color tint = Color::White();
    const Button* own = parts.button;
    // An own button that names another image as its target leaves this one alone; the search then
    // goes on through the parents.
    if (own && own->enabled() && (!own->target_image || own->target_image.get() == image)) {
      tint = look(*own);
    } else {
      for (const GameObject* o = object.parent(); o; o = o->parent()) {
        const Button* b = PartsOf(*o).button;
        if (b && b->enabled() && b->target_image.get() == image) {
          tint = b->Tint();
          break;
        }
        // The check stands after the button test, so a button on the top-level canvas object
        // itself still counts.
        if (o == &canvas.gameObject()) break;
      }
    }
    e.image_color = Multiply(image->color, tint);
    // The groups' alpha comes on top of image and tint: 0.8 from the image, 1 from the tint and
    // 0.5 from the groups give 0.4.
    e.image_color.a *= groups.alpha;
    // The smaller scale by size keeps corners round under uneven scaling, and the absolute value
    // keeps the radius positive for a mirrored element: a scale of (-2, 1) gives 1.
    float s = std::min(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    e.corner_radius_px = image->CornerRadiusIn(placement.local) * s * placement.canvas_scale;
  }
  if (parts.label && parts.label->enabled()) e.label = parts.label;
  // Added before its own mask is applied, so a mask clips its children but not the image on its
  // own object.
  elements_.push_back(e);

  // A mask clips what lies under it to its own rect.
  if (parts.mask && parts.mask->enabled()) {
    UiRect own = e.screen_rect;
    if (groups.clipped) {
      own.min = glm::max(own.min, groups.clip.min);
      // The maximum is held at or above the minimum, so masks that do not meet give an empty rect,
      // not an inverted one. A mask from 0 to 10 inside one from 20 to 30 becomes 20 to 20.
      own.max = glm::max(own.min, glm::min(own.max, groups.clip.max));
    }
    groups.clipped = true;
    groups.clip = own;
  }
  for (GameObject* child : object.children()) {
    if (!child->active_in_hierarchy() || child->IsDestroyed()) continue;
    Parts cp = PartsOf(*child);
    if (cp.canvas && !cp.canvas->enabled()) continue;  // a switched-off canvas hides what is on it
    // Arranged against the parent's rect before ForChild reads the child's own rect, since
    // arranging may change its size.
    if (cp.layout && cp.layout->enabled()) cp.layout->Arrange(placement.local);
    WalkWith(*child, cp, UiPlacement::ForChild(placement, cp.rect, child->transform()), groups, canvas, looks);
  }
}

UiService::Hit UiService::HitTest(glm::vec2 screen) const {
  // The last element drawn is on top, so the first match from the back wins. Elements that take no
  // touches are passed over and let the touch through to what lies below.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const UiElement& e = *it;
    if (!e.blocks_raycasts) continue;
    bool takes = (e.image && e.image->raycast_target) || (e.label && e.label->raycast_target);
    if (!takes || !e.screen_rect.Contains(screen)) continue;
    if (e.clipped && !e.clip.Contains(screen)) continue;
    Hit hit;
    hit.target = e.object;
    // The touched element is often only the label or icon of a control, so the search climbs from
    // it up to the top-level canvas.
    for (GameObject* o = e.object; o; o = o->parent()) {
      Parts parts = PartsOf(*o);
      // Worked out before this object's own parts are looked at. Once a button, slider or scroll
      // view was found further in, buttons and sliders further out no longer count.
      const bool inner = !hit.button && !hit.slider && !hit.scroll;
      if (inner && parts.button && parts.button->IsActiveAndEnabled()) hit.button = parts.button;
      // An object with both a button and a slider counts as the button; the extra test is needed
      // because the flag above was set before the button was found.
      if (inner && !hit.button && parts.slider && parts.slider->IsActiveAndEnabled()) hit.slider = parts.slider;
      // Searched for independently of the others, so a button inside a scroll view reports both.
      if (!hit.scroll && parts.scroll && parts.scroll->IsActiveAndEnabled()) hit.scroll = parts.scroll;
      if (o == &e.canvas->gameObject()) break;
    }
    return hit;
  }
  return {};
}

bool UiService::Locate(const GameObject& object, UiLocation& out) const {
  // The chain from the top-level canvas down to the object.
  const GameObject* chain[64];
  int depth = 0, root = -1;
  Canvas* canvas = nullptr;
  // Climbs from the object, which is at index 0, and overwrites the canvas at each one found, so
  // the outermost within 64 levels remains. For a label in a panel on a canvas, the root ends up
  // at index 2.
  for (const GameObject* o = &object; o && depth < 64; o = o->parent()) {
    chain[depth] = o;
    if (Canvas* c = PartsOf(*o).canvas) {
      canvas = c;
      root = depth;
    }
    ++depth;
  }
  if (!canvas) return false;
  glm::vec2 screen = world_.input().ScreenSize();
  UiPlacement p = UiPlacement::ForCanvas(screen, canvas->ScaleFor(screen));
  if (LayoutGroup* g = PartsOf(*chain[root]).layout; g && g->enabled()) g->Arrange(p.local);
  UiPlacement parent = p;
  // Goes back down the chain, as each placement builds on the one above. If the object is the
  // top-level canvas itself, the loop does not run and parent and element are the same.
  for (int i = root - 1; i >= 0; --i) {
    parent = p;
    const GameObject* o = chain[i];
    Parts parts = PartsOf(*o);
    // A group sizes itself (and places its children) before it is placed.
    if (parts.layout && parts.layout->enabled()) parts.layout->Arrange(p.local);
    p = UiPlacement::ForChild(p, parts.rect, o->transform());
  }
  out.canvas = canvas;
  out.parent = parent;
  out.element = p;
  return true;
}

// ------------------------------------------------------------- touches --

void UiService::Dispatch() {
  EventSystem* system = current_event_system();
  if (!system) return;
  const auto& touches = world_.input().touches();
  // Laying out the canvases is costly, so a frame in which no touch began and the system holds
  // none skips it.
  bool needed = system->holding();
  for (const Touch& t : touches) needed = needed || t.phase == TouchPhase::began;
  if (!needed) return;
  Build(false);
  system->Dispatch(*this);
}

// Several buttons may share a name. They are tried in turn and the first that a player could press
// is clicked; if none can be, the error gives the reason for the first one tried.
bool UiService::Press(std::string_view name, std::string& error) {
  std::vector<Button*> buttons;
  world_.FindAll<Button>(buttons, true);
  std::vector<Button*> matches;
  for (Button* b : buttons) {
    if (NameMatches(b->gameObject(), name)) matches.push_back(b);
  }
  if (matches.empty()) {
    error = fmt::format("no button named \"{}\"", name);
    return false;
  }
  if (!current_event_system()) {
    error = fmt::format("no active EventSystem routes a tap to the button \"{}\"", name);
    return false;
  }
  // The search and the hit test below both read the list of elements, so it must match the current
  // state before any button is tried.
  BuildElements();
  glm::vec2 screen = world_.input().ScreenSize();
  std::string first_reason;
  for (Button* b : matches) {
    const GameObject& o = b->gameObject();
    std::string why;
    if (!o.active_in_hierarchy()) {
      why = "is inactive";
    } else if (!b->enabled()) {
      why = "is switched off";
    } else if (!b->IsInteractable()) {
      why = "is not interactable";
    } else {
      auto e = std::find_if(elements_.begin(), elements_.end(), [&](const UiElement& x) { return x.object == &o; });
      if (e == elements_.end()) {
        why = "is not on an enabled canvas";
      } else {
        // The player taps the middle of what they see.
        glm::vec2 at = e->screen_rect.center();
        if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) {
          why = "is off the screen";
        } else if (e->clipped && !e->clip.Contains(at)) {
          why = "is hidden outside its mask (scrolled out of view)";
        } else if (Hit hit = HitTest(at); hit.button != b) {
          why = hit.target ? fmt::format("is covered by {}", hit.target->Path())
                           : std::string("has no image that takes touches");
        }
      }
    }
    if (why.empty()) {
      b->Click();
      return true;
    }
    // Reached only when this button cannot be pressed, and only the first such reason is kept for
    // the error.
    if (first_reason.empty()) first_reason = fmt::format("the button \"{}\" ({}) {}", name, o.Path(), why);
  }
  error = first_reason;
  return false;
}

}  // namespace lumi
