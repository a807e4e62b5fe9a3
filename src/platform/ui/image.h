// A picture or a coloured panel of the interface: button backgrounds,
// progress bars that fill, the countdown ring of an offer, icons. Its rect
// is its object's RectLayout; the renderer draws the sprite by name.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

class RenderTexture;

// How much of the picture shows: all of it, a bar growing along one axis,
// or a wedge sweeping round the centre (a countdown ring).
LUMI_ENUM(FillMethod, none = 0, horizontal = 1, vertical = 2, radial = 3)
// Where the fill starts: a horizontal bar from the left or right, a
// vertical one from the bottom or top, a wedge from that side of the centre.
LUMI_ENUM(FillOrigin, left = 0, right = 1, bottom = 2, top = 3)

// The wedge a radial fill shows: from `start_degrees` (0 along +x, 90 up)
// turning `sweep_degrees` (negative: clockwise).
struct RadialFill {
  glm::vec2 center{0.0f};
  float start_degrees = 0;
  float sweep_degrees = 360;
};

//   "color": "#FFFFFFFF" | [r, g, b, a]
//   "sprite": "icon_coin"    a picture by name; "" is a plain panel
//   "fill_method": "none" | "horizontal" | "vertical" | "radial"
//   "fill_amount": 1         0..1 of the picture showing
//   "fill_origin": "left" | "right" | "bottom" | "top"
//   "fill_clockwise": true   the radial wedge's direction
//   "corner_radius": 0       rounded corners, canvas units
//   "raycast_target": true   takes touches (and keeps them from elements
//       beneath); a button needs one image that does
// At run time an image may show what a camera draws into a render texture
// (`SetPicture`: the requirements panel's turning goal model) instead of
// its sprite, tinted by its colour.
class Image : public Component {
  LUMI_COMPONENT(Image)
 public:
  Color color = Color::White();
  std::string sprite;
  FillMethod fill_method = FillMethod::none;
  float fill_amount = 1.0f;
  FillOrigin fill_origin = FillOrigin::left;
  bool fill_clockwise = true;
  float corner_radius = 0.0f;
  bool raycast_target = true;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("sprite", sprite);
    v("fill_method", fill_method);
    v("fill_amount", fill_amount);
    v("fill_origin", fill_origin);
    v("fill_clockwise", fill_clockwise);
    v("corner_radius", corner_radius);
    v("raycast_target", raycast_target);
  }
  static void Properties(PropertyTable<Image>& table);
  static void Operations(OperationTable<Image>& ops);

  void SetFillAmount(float amount) { fill_amount = amount; }
  void SetSprite(const std::string& name) { sprite = name; }
  // Shows the camera picture `picture` (null: the sprite again).
  void SetPicture(std::shared_ptr<RenderTexture> picture) { picture_ = std::move(picture); }
  const std::shared_ptr<RenderTexture>& picture() const { return picture_; }
  // `fill_amount` held to 0..1.
  float ClampedFill() const;
  // The part of `rect` a bar fill shows (all of it without a bar fill).
  UiRect FilledRect(const UiRect& rect) const;
  // The wedge of a radial fill over `rect`.
  RadialFill RadialWedge(const UiRect& rect) const;
  // The corner radius that fits `rect`: at most half its shorter side.
  float CornerRadiusIn(const UiRect& rect) const;
  void CheckContent(std::vector<std::string>& problems) const override;

 private:
  std::shared_ptr<RenderTexture> picture_;
};

}  // namespace lumi
