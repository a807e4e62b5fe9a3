// Turntables on the track: a ring of pick-ups carried round in a circle, so
// the Lumi has to time her run into the one she wants. On the rival's lane
// the pick-ups turn past too quickly for her to steer for, so she is handed
// one by her plan's rule for turntables instead.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "bot/bot_choice_widget.h"
#include "platform/component.h"
#include "track/parts_item_widget.h"

namespace lumi {

// On the turntable's root. Authored fields:
//   "rotated_content_holder": "disc"   what turns (the placement points
//                                      are its children)
//   "speed": 1                         a share of the rotation amount;
//                                      negative turns the other way, 0 is
//                                      refused by `lumi check`
//   "rotation_amount": [0, 360, 0]     degrees a second about the holder's
//                                      own axes at speed 1
//   "placement_points": ["disc/p0", "disc/p1", "disc/p2"]
//                                      where the pick-ups stand, in order
//   "keep_points_facing_forward": true, "face_forward_vector": [0, 0, 0]
//                                      hold every point at this world turn
//                                      (Euler degrees), so the pick-ups face
//                                      the runner as they go round
//   "botChoiceWidget": "bot_choice"    the rival's choice volume (authored
//                                      switched off; only her lane's copy
//                                      is switched on)
// `lumi bake` writes the choice volume's pick-ups: every active part
// pick-up standing directly under a placement point, in point order.
class CircularConveyorWidget : public Component {
  LUMI_COMPONENT(CircularConveyorWidget)
 public:
  Ref<Transform> rotated_content_holder;
  float speed = 1.0f;
  glm::vec3 rotation_amount{0.0f, 360.0f, 0.0f};
  std::vector<Ref<Transform>> placement_points;
  bool keep_points_facing_forward = false;
  glm::vec3 face_forward_vector{0.0f};
  Ref<BotChoiceWidget> botChoiceWidget;

  template <class V>
  void Fields(V& v) {
    v("rotated_content_holder", rotated_content_holder, kFieldRequired);
    v("speed", speed);
    v("rotation_amount", rotation_amount);
    v("placement_points", placement_points);
    v("keep_points_facing_forward", keep_points_facing_forward);
    v("face_forward_vector", face_forward_vector);
    v("botChoiceWidget", botChoiceWidget);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  void Tick() override;
  // Turns the turntable on by `dt` seconds.
  void Turn(float dt);

  // The pick-ups the rival's choice volume offers: every active part
  // pick-up directly under a placement point, in point order.
  std::vector<PartsItemWidget*> PickUpsOnPoints() const;
  // Where `thing` (something the turntable carries) will be `seconds`
  // from now: for timing a run into the pick-up one wants.
  glm::vec3 PositionAfter(const Transform& thing, float seconds) const;
  // Her lane's copy: its pick-ups take no touches (she is handed one), and
  // its choice volume is switched on and registered with the rival.
  void MakeBotLaneCopy();
};

}  // namespace lumi
