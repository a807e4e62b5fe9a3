// Key items that grow the Lumi herself rather than a thing she carries: big
// ears, long legs, a long neck, large hands, a strong body. Each keeps the
// key item's score rules; its own display routine only moves the shown
// score, and every frame it shapes her body from the score. The rolling egg
// is the plain item under its own name.
#pragma once

#include <vector>

#include "keyitems/key_item_camera.h"
#include "keyitems/key_item_widget.h"

namespace lumi {

// An egg she rolls along beside her: the visual grows between the two
// reference poses, as every plain key item does.
class RollingEggKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(RollingEggKeyItemWidget)
 public:
  static void Operations(OperationTable<RollingEggKeyItemWidget>& ops) { AddKeyItemOperations(ops); }
};

// Her own ears grow, after every frame's poses, from the small reference
// pose's scale to the big one's by the shown score.
//   "ears_scalers": [".../ear_L", ".../ear_R"]   the two ear scalers
//   "ears_renderers": [".../ear_L", ...]         they flash as one: each takes
//                                                the display renderer's copy
//   "ears_holder": ".../ears"                    shown when the item comes out
//                                                (a head keeps its ears hidden)
// Left empty, all three are the owner's own head's (its ear scalers, the
// renderers on them and its ears holder), and the display renderer is the
// first ear's.
class EarsKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(EarsKeyItemWidget)
 public:
  std::vector<Ref<Transform>> ears_scalers;
  std::vector<Ref<Renderer>> ears_renderers;
  Ref<GameObject> ears_holder;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("ears_scalers", ears_scalers);
    v("ears_renderers", ears_renderers);
    v("ears_holder", ears_holder);
  }
  static void Operations(OperationTable<EarsKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

  void SetUp() override;
  void LateTick() override;

 protected:
  void ShowDisplayedScore() override {}
};

// Her upper legs and shins lengthen towards `MAX_DISTANCE` by the score,
// never shorter than at rest.
//   "MAX_DISTANCE": 1
class LongLegsKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(LongLegsKeyItemWidget)
 public:
  float MAX_DISTANCE = 1.0f;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("MAX_DISTANCE", MAX_DISTANCE);
  }
  static void Operations(OperationTable<LongLegsKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

  void SetUp() override {}
  void Tick() override;
  // A length `MAX × score share` within rest..max; a rest length above the
  // maximum wins (the limits never cross).
  static float LimitedLength(float wanted, float rest, float maximum);

 protected:
  void ShowDisplayedScore() override {}
};

// Her neck lengthens towards `MAX_NECK_DISTANCE` by the score, never
// shorter than the Lumi's rest neck (the owner's own where there is no
// Lumi).
//   "MAX_NECK_DISTANCE": 1
class NeckKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(NeckKeyItemWidget)
 public:
  float MAX_NECK_DISTANCE = 1.0f;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("MAX_NECK_DISTANCE", MAX_NECK_DISTANCE);
  }
  static void Operations(OperationTable<NeckKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

  void SetUp() override {}
  void Tick() override;

 protected:
  void ShowDisplayedScore() override {}
};

// Both her hands take the uniform scale min + (max − min) × shown score.
//   "min_scale": 1, "max_scale": 10
class LargeHandsKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(LargeHandsKeyItemWidget)
 public:
  float min_scale = 1.0f;
  float max_scale = 10.0f;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("min_scale", min_scale);
    v("max_scale", max_scale);
  }
  static void Operations(OperationTable<LargeHandsKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

  void LateTick() override;

 protected:
  void ShowDisplayedScore() override {}
};

// Her torso thickens with the score, from thinner than normal to twice the
// strong torso, and the camera backs away as she grows.
//   "min_scale": 0.75, "strong_scale_multiplier_max": 2
class StrongBodyKeyItemWidget : public KeyItemWidget {
  LUMI_COMPONENT(StrongBodyKeyItemWidget)
 public:
  float min_scale = 0.75f;
  float strong_scale_multiplier_max = 2.0f;

  template <class V>
  void Fields(V& v) {
    KeyItemWidget::Fields(v);
    v("min_scale", min_scale);
    v("strong_scale_multiplier_max", strong_scale_multiplier_max);
  }
  static void Operations(OperationTable<StrongBodyKeyItemWidget>& ops) { AddKeyItemOperations(ops); }

  // The score starts from nothing (the start then gives it its share).
  void SetUp() override { total_score = 0.0f; }
  void LateTick() override;
  const KeyItemCameraPullBack& pull_back() const { return pull_back_; }

 protected:
  void ShowDisplayedScore() override {}

 private:
  KeyItemCameraPullBack pull_back_;
};

}  // namespace lumi
