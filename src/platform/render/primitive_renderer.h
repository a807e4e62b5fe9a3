// The shapes the whole game is drawn with: the Lumi's body, her hats and
// wings, the gates and the track props are boxes, spheres, capsules, cones,
// tori, flat quads and discs, and segments stretched between two bones.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/enum_table.h"
#include "platform/render/renderer.h"

namespace lumi {

// `none` draws nothing itself: it holds materials and blend-shape weights
// for the parts that name it in `part_of` (the body of a character).
LUMI_ENUM(PrimitiveKind, none = 0, box = 1, sphere = 2, capsule = 3, cylinder = 4, cone = 5, torus = 6, plane = 7,
          quad = 8, disc = 9, segment = 10)

// How one blend shape reshapes a primitive: at weight 100 it is `widen`
// times wider across its axis (1 + widen × weight / 100). Index 14 of the
// Lumi's body is her fatness.
struct BlendShapeData {
  int index = 0;
  float widen = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("index", index, kFieldRequired);
    v("widen", widen);
  }
};

// A primitive ready to draw: the renderer builds `kind` along the local y
// axis from the sizes below and places it with `model` (which already holds
// the object's pose, `center` and the blend-shape widening). A segment comes
// out as a capsule between its two ends.
struct PrimitiveShape {
  PrimitiveKind kind = PrimitiveKind::none;
  glm::mat4 model{1.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float top_radius = 0.0f;
  float height = 1.0f;
  float tube_radius = 0.1f;
};

// A primitive shape with materials. Fields besides the renderer's own
// (sizes in the object's units; every shape stands along local y):
//   "primitive": "box" | "sphere" | "capsule" | "cylinder" | "cone" | "torus"
//                | "plane" | "quad" | "disc" | "segment" | "none"
//   "center": [x, y, z]     offset of the shape from the object
//   "size": [x, y, z]       box; plane uses x and z (lying flat, facing up);
//                           quad uses x and y (standing, facing −z)
//   "radius": 0.5           sphere, capsule, cylinder, disc, torus ring,
//                           segment; the cone's bottom
//   "top_radius": 0         cone's top (0 a point; equal radii a cylinder)
//   "height": 1             capsule (caps included), cylinder, cone
//   "tube_radius": 0.1      torus
//   "from", "to"            segment: the two objects it stretches between,
//                           every frame (neck, thighs, shins); its radius
//                           grows with this object's largest world scale
//   "part_of": "body"       draw with that renderer's material slot
//                           `submesh` and its blend-shape weights
//   "submesh": 0            the material slot this shape draws with
//   "blend_shapes": [{"index": 14, "widen": 0.6}]
//   "blend_shape_weights": [0, ...]   0..100 each, by index
// Flat shapes (plane, quad, disc) are seen from both sides.
class PrimitiveRenderer : public Renderer {
  LUMI_COMPONENT(PrimitiveRenderer)
 public:
  PrimitiveKind primitive = PrimitiveKind::box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float top_radius = 0.0f;
  float height = 1.0f;
  float tube_radius = 0.1f;
  Ref<Transform> from;
  Ref<Transform> to;
  Ref<PrimitiveRenderer> part_of;
  int submesh = 0;
  std::vector<BlendShapeData> blend_shapes;
  std::vector<float> blend_shape_weights;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("primitive", primitive);
    v("center", center);
    v("size", size);
    v("radius", radius);
    v("top_radius", top_radius);
    v("height", height);
    v("tube_radius", tube_radius);
    v("from", from);
    v("to", to);
    v("part_of", part_of);
    v("submesh", submesh);
    v("blend_shapes", blend_shapes);
    v("blend_shape_weights", blend_shape_weights);
  }

  void OnEnable() override;
  void OnDisable() override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // ---- blend shapes. Weights are 0..100 by convention (more exaggerates).
  float GetBlendShapeWeight(int index) const;
  // Grows the weight list as needed; indices 0..63.
  void SetBlendShapeWeight(int index, float weight);
  // How much wider the blend shapes make this primitive, with the weights
  // of `part_of` when it is set.
  float Widening() const;

  // The material it draws with: slot `submesh` of `part_of` or of itself.
  const Material* DrawMaterial() const;
  // Enabled, on an active object, with a shape, and its `part_of` (if any)
  // shown too.
  bool IsDrawn() const;
  PrimitiveShape Shape() const;
  Bounds WorldBounds() const override;

 protected:
  bool HasBlendShapes() const override { return true; }
  float GetBlendShapeWeightForClip(int index) const override { return GetBlendShapeWeight(index); }
  void SetBlendShapeWeightForClip(int index, float weight) override { SetBlendShapeWeight(index, weight); }

 private:
  friend class RenderWorld;
  bool SegmentEnds(glm::vec3& a, glm::vec3& b) const;
  float SegmentRadius() const;
  int render_slot_ = -1;
};

}  // namespace lumi
