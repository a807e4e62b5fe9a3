// The sunflower she carries: every ring fills it with petals (feathers, on
// a pair of wings, work the same way), and the camera backs away as it
// fills.
#pragma once

#include <vector>

#include "keyitems/key_item_camera.h"
#include "keyitems/key_item_widget.h"
#include "platform/render/particle_emitter.h"

namespace lumi {

// One petal or feather: where it sits when it has come, and what draws it.
//   "collected_point": "", "main_renderer": "leaf"
class PetalWidget : public Component {
  LUMI_COMPONENT(PetalWidget)
 public:
  Ref<Transform> collected_point;
  Ref<Renderer> main_renderer;

  template <class V>
  void Fields(V& v) {
    v("collected_point", collected_point);
    v("main_renderer", main_renderer);
  }
};

// An authoring aid that lays copies of a petal round a ring:
//   "thing_to_instantiate": "key_items/sunflower_petal",
//   "radius": 1, "create_count": 12, "scale": 1,
//   "petal_y_seperation_amount": -0.0001   each copy a little lower than the
//                                          last, so overlapping petals never
//                                          flicker
//   "instantiated": [...]                  the copies, in order round the ring
// Copy i stands at angle 2πi ÷ count, turned −360 i ÷ count degrees.
class CircularPositioningWidget : public Component {
  LUMI_COMPONENT(CircularPositioningWidget)
 public:
  TemplateRef thing_to_instantiate;
  std::vector<Ref<Transform>> instantiated;
  float radius = 1.0f;
  int create_count = 12;
  float scale = 1.0f;
  float petal_y_seperation_amount = -0.0001f;

  template <class V>
  void Fields(V& v) {
    v("thing_to_instantiate", thing_to_instantiate);
    v("instantiated", instantiated);
    v("radius", radius);
    v("create_count", create_count);
    v("scale", scale);
    v("petal_y_seperation_amount", petal_y_seperation_amount);
  }
  static void Operations(OperationTable<CircularPositioningWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // Makes the copies afresh (the old ones go) and lays them out.
  void SetUp();
  // Puts every copy at its place round the ring.
  void LayOut();
  // Copy i's local position within the ring.
  glm::vec3 PlaceOf(int i) const;
};

// The flower's petals show one by one as the score grows: petal i shows
// while i is below the score (so its top is the number of petals).
//   "petals": ["head/petal_1", ...],
//   "circularPositioningWidgets": ["head"],   where GatherPetals finds them
//   "right_wing_root": "", "left_wing_root": ""  where GatherPetalsFeathers
//                                               finds feathers
//   "good_particle_system": "head/sparkle"   a puff as petals come
class SunFlowerKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(SunFlowerKeyItemWidget)
 public:
  std::vector<Ref<CircularPositioningWidget>> circularPositioningWidgets;
  std::vector<Ref<PetalWidget>> petals;
  Ref<ParticleEmitter> good_particle_system;
  Ref<Transform> right_wing_root;
  Ref<Transform> left_wing_root;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("circularPositioningWidgets", circularPositioningWidgets);
    v("petals", petals);
    v("good_particle_system", good_particle_system);
    v("right_wing_root", right_wing_root);
    v("left_wing_root", left_wing_root);
    v("petals_shown", petals_shown_, kFieldWriteOnly);
  }
  static void Operations(OperationTable<SunFlowerKeyItemWidget>& ops);

  // The top score is the number of petals; they all share the first one's
  // copy of its material, so the flower flashes as one.
  void SetUp() override;
  void Increment(float amount) override;
  Routine UpdateVisualRoutine() override;
  void LateTick() override;

  // One point more: a designer's test.
  void TestPositiveIncrement() { Increment(1.0f); }
  // The petals from every ring aid's copies, in order.
  void GatherPetals();
  // The feathers of the two wings, right and left in turn.
  void GatherPetalsFeathers();

  int petals_shown() const { return petals_shown_; }
  const KeyItemCameraPullBack& pull_back() const { return pull_back_; }

 protected:
  void ShowDisplayedScore() override { RefreshPetals(); }

 private:
  void RefreshPetals();
  int petals_shown_ = 0;
  KeyItemCameraPullBack pull_back_;
};

}  // namespace lumi
