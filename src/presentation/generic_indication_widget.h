// The floating message the after-level screens show over themselves: "+300"
// when coins are granted, "+3<sprite=5>" when keys arrive. It rises from a
// point, holds, shrinks away and hides; a new one replaces the old at once.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

// The mood of a message: its background's colour.
LUMI_ENUM(IndicationTheme, normal = 0, good = 1, bad = 2)

struct IndcationThemeData {
  IndicationTheme indicationTheme = IndicationTheme::normal;
  Color main_color = Color::White();

  template <class V>
  void Fields(V& v) {
    v("indicationTheme", indicationTheme);
    v("main_color", main_color);
  }
};

// On the panel's object (it starts hidden):
//   "my_rect_transform": "",              the panel that rises and shrinks
//   "main_text": "text", "background_image": "",
//   "default_background_color": "#FFFFFFE6",
//   "indication_themes": [{"indicationTheme": "good", "main_color": "#3DBE5A"}],
//   "internal_top_point": "top", "internal_bottom_point": "bottom"
//       two points whose distance on the screen is how far the panel rises
// `SetUp` takes the start as a screen point (pixels, origin bottom-left:
// what `RectLayout::ScreenPosition` gives) and the seconds of game clock the
// rise takes; the shrink then takes 0.3 s. A message set up while another
// shows — rising or shrinking — stops it and starts afresh at full size.
class GenericIndicationWidget : public Component {
  LUMI_COMPONENT(GenericIndicationWidget)
 public:
  static constexpr float kShrinkSeconds = 0.3f;

  Ref<RectLayout> my_rect_transform;
  Ref<Label> main_text;
  Ref<Image> background_image;
  Color default_background_color = Color::White();
  std::vector<IndcationThemeData> indication_themes;
  Ref<RectLayout> internal_top_point;
  Ref<RectLayout> internal_bottom_point;

  template <class V>
  void Fields(V& v) {
    v("my_rect_transform", my_rect_transform, kFieldRequired);
    v("main_text", main_text, kFieldRequired);
    v("background_image", background_image);
    v("default_background_color", default_background_color);
    v("indication_themes", indication_themes);
    v("internal_top_point", internal_top_point);
    v("internal_bottom_point", internal_bottom_point);
  }

  void SetUp(const std::string& main_text, const glm::vec3& show_start_pos, float duration);
  void SetUp(const std::string& main_text, const glm::vec3& show_start_pos, float duration, IndicationTheme theme);
  // The colour of the first theme entry of `theme`; transparent black when
  // there is none.
  Color GetThemeMainColor(IndicationTheme theme) const;
  // Scales `object` linearly from its scale now to `end_scale` over
  // `duration` seconds of game clock, then calls `callback`. The scaling is
  // this widget's routine: hiding the widget or starting a new message
  // stops it.
  RoutineHandle ScaleTo(Transform& object, const glm::vec3& end_scale, float duration,
                        std::function<void()> callback = {});

  // A message is rising, holding or shrinking.
  bool IsShowing() const { return active_indication_routine.IsRunning(); }

 private:
  Routine IndicationRoutine(glm::vec2 start, float duration);
  Routine ScaleToRoutine(Ref<Transform> object, glm::vec3 end_scale, float duration, std::function<void()> callback);
  void StopIndication();
  float RiseDistance() const;

  RoutineHandle active_indication_routine;
  RoutineHandle shrink_routine_;
};

}  // namespace lumi
