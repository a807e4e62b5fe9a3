// What every visible thing shares: an ordered array of materials, whether
// it casts shadows, its draw order among transparent things, and a box in
// the world the renderer culls it by. Primitives, lines and particle
// emitters derive from it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/render/material.h"

namespace lumi {

// An axis-aligned box in world space; `empty` when there is nothing to draw.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool empty = true;

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Bounds& other);
  // Grows every side by `amount`.
  void Expand(float amount);
  bool Contains(const glm::vec3& point) const;
  // The box around a local box (centre, half extents) placed by `m`.
  static Bounds Transformed(const glm::vec3& center, const glm::vec3& extents, const glm::mat4& m);
};

// Fields shared by every renderer:
//   "materials": ["materials/lumi_outfit", "materials/lumi_skin"]  (slots, in order; null leaves a slot empty)
//   "cast_shadows": true, "sorting_order": 0  (higher draws later among transparent things)
class Renderer : public Component {
 public:
  bool cast_shadows = true;
  int sorting_order = 0;

  template <class V>
  void Fields(V& v) {
    v("materials", materials_);
    v("cast_shadows", cast_shadows);
    v("sorting_order", sorting_order);
  }

  // ---- shared materials: editing one changes every renderer using it.
  int material_count() const { return int(materials_.size()); }
  const std::vector<Asset<Material>>& shared_materials() const { return materials_; }
  Material* shared_material(int slot = 0) const;
  void SetSharedMaterial(int slot, std::shared_ptr<Material> material);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

  // ---- this renderer's own materials: the first call copies every shared
  // slot, later calls return the same copies, so a write changes only this
  // renderer. An empty slot stays empty.
  Material* material(int slot = 0);
  std::shared_ptr<Material> OwnMaterial(int slot = 0);
  std::vector<std::shared_ptr<Material>> materials();
  // Takes `materials` as this renderer's own (no copy is made of them).
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  bool owns_material(int slot) const;

  // The box the renderer culls this by; empty when nothing shows.
  virtual Bounds WorldBounds() const = 0;

  // Animation clips drive material properties of this renderer's own
  // copies: "material.0._Color.a" (a colour channel r, g, b or a) or
  // "material.1._Glossiness" (a float).
  int FindAnimatedProperty(std::string_view name) const override;
  float GetAnimatedProperty(int id) const override;
  void SetAnimatedProperty(int id, float value) override;

 protected:
  // Blend-shape weights a clip may drive ("blend_shape.14"); renderers
  // without blend shapes keep these.
  virtual bool HasBlendShapes() const { return false; }
  virtual float GetBlendShapeWeightForClip(int /*index*/) const { return 0.0f; }
  virtual void SetBlendShapeWeightForClip(int /*index*/, float /*weight*/) {}

 private:
  struct ClipBinding {
    enum class Kind { color, number, blend_shape } kind;
    int slot;      // material slot, or the blend-shape index
    int property;  // material property id
    int channel;   // colour channel 0..3
    bool operator==(const ClipBinding&) const = default;
  };
  static constexpr int kBindingBase = 1 << 20;
  void EnsureOwnedSize();

  std::vector<Asset<Material>> materials_;
  std::vector<char> owned_;  // per slot: a copy this renderer made or was given
  mutable std::vector<ClipBinding> bindings_;
};

}  // namespace lumi
