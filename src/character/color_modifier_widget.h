// Colour modifiers paint or re-material a model's renderers: a bought colour
// on a pet, a mount's tint, a fresh set of materials a model keeps to itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "store/store_ids.h"

namespace lumi {

// The base of every colour modifier; each operation does nothing here.
class ColorModifierWidget : public Component {
  LUMI_COMPONENT(ColorModifierWidget)
 public:
  // Paints with the colour of a store colour item.
  virtual void ApplyColor(ItemID /*custom_color*/, bool /*use_shared_materials*/) {}
  virtual void ApplyColor(const Color& /*colour*/, bool /*use_shared_materials*/) {}
  virtual void DisableShadows() {}
  virtual std::vector<std::shared_ptr<Material>> GenerateNewSetOfMaterials() { return {}; }
  virtual void ApplyMaterials(const std::vector<std::shared_ptr<Material>>& /*materials*/) {}
  virtual void ApplyMaterial(const std::shared_ptr<Material>& /*material*/) {}
  virtual void ApplyMaterialList(const std::vector<std::shared_ptr<Material>>& /*materials_list*/,
                                 bool /*shared_material*/) {}
};

// The working modifier, over a list of renderers:
//   {"type": "RenderersColorModifierWidget", "renderers": ["body", "head/face"]}
// A renderer reference that is empty (never set, or its object destroyed)
// is skipped and logged once; so is a material the hand-out runs short of.
class RenderersColorModifierWidget final : public ColorModifierWidget {
  LUMI_COMPONENT(RenderersColorModifierWidget)
 public:
  std::vector<Ref<Renderer>> renderers;
  // The last colour painted by item.
  Color applied_color = Color::White();

  template <class V>
  void Fields(V& v) {
    v("renderers", renderers);
  }

  // The colour the scene's colour manager gives `custom_color` (black when
  // it has none); without a manager nothing is painted (logged once).
  void ApplyColor(ItemID custom_color, bool use_shared_materials) override;
  // Sets "_Color" of every material of every renderer: the shared materials
  // (every user of them changes) or each renderer's own copies.
  void ApplyColor(const Color& colour, bool use_shared_materials) override;
  void DisableShadows() override;
  // A fresh copy of every material, renderer by renderer in slot order; an
  // empty slot stays an empty entry so the list lines up with the slots.
  std::vector<std::shared_ptr<Material>> GenerateNewSetOfMaterials() override;
  // Hands the list out in order as the renderers' own materials, each
  // renderer as many as it has slots. Slots the list does not reach keep
  // what they had.
  void ApplyMaterials(const std::vector<std::shared_ptr<Material>>& materials) override;
  // Every slot of every renderer shows `material` (shared: a later write to
  // one renderer's own material copies it first).
  void ApplyMaterial(const std::shared_ptr<Material>& material) override;
  // Every renderer's shared materials become the whole list.
  void ApplyMaterialList(const std::vector<std::shared_ptr<Material>>& materials_list, bool shared_material) override;

 private:
  // The renderer at `index`, or null after logging once that it is missing.
  Renderer* RendererAt(std::size_t index);
};

}  // namespace lumi
