/*
 * Paints or re-materials a list of renderers, walking it by index so that a missing entry is
 * reported by position and passed over. Painting by item resolves the colour through the scene's
 * manager, then hands over to the overload that takes a colour. For a model that keeps its own
 * materials, GenerateNewSetOfMaterials flattens the slots into one list of copies and
 * ApplyMaterials deals such a list back in the same order.
 */
#include "character/color_modifier_widget.h"

#include "character/color_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ColorModifierWidget)
LUMI_REGISTER_COMPONENT(RenderersColorModifierWidget)

Renderer* RenderersColorModifierWidget::RendererAt(std::size_t index) {
  Renderer* r = renderers[index].get();
  if (!r) {
    // The key joins this component and the index, so each missing position is reported separately,
    // once.
    Log::Once(fmt::format("color_modifier:{}:{}", InstanceId(), index),
              fmt::format("RenderersColorModifierWidget on \"{}\": renderer {} is missing and is skipped",
                          gameObject().Path(), index));
  }
  return r;
}

void RenderersColorModifierWidget::ApplyColor(ItemID custom_color, bool use_shared_materials) {
  if (!ColorManager::instance) {
    Log::Once("color_modifier:no_manager",
              fmt::format("No ColorManager in the scene: colour {} is not applied", EnumText(custom_color)));
    return;
  }
  Color colour = ColorManager::instance->GetColor(custom_color);
  // Kept even if no renderer is present to paint; the overload below does not update it.
  applied_color = colour;
  ApplyColor(colour, use_shared_materials);
}

void RenderersColorModifierWidget::ApplyColor(const Color& colour, bool use_shared_materials) {
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = RendererAt(i);
    if (!r) continue;
    if (use_shared_materials) {
      for (const auto& m : r->shared_materials()) {
        if (m) m->SetColor(colour);
      }
    } else {
      for (const auto& m : r->materials()) {
        if (m) m->SetColor(colour);
      }
    }
  }
}

void RenderersColorModifierWidget::DisableShadows() {
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    if (Renderer* r = RendererAt(i)) r->cast_shadows = false;
  }
}

std::vector<std::shared_ptr<Material>> RenderersColorModifierWidget::GenerateNewSetOfMaterials() {
  std::vector<std::shared_ptr<Material>> fresh;
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = RendererAt(i);
    if (!r) continue;
    // Renderers with 2 and 3 slots give 5 entries, entry 2 being the second one's first slot. A
    // missing renderer adds no entries, and ApplyMaterials passes it over too, so the positions
    // agree while the same renderers are missing in both calls.
    for (const auto& m : r->shared_materials()) fresh.push_back(m ? CloneAsset(*m) : nullptr);
  }
  return fresh;
}

void RenderersColorModifierWidget::ApplyMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
  Renderer* first = renderers.empty() ? nullptr : renderers[0].get();
  Log::Info("materials_list.count : {0} , {1} , {2}", materials.size(), renderers.size(),
            first ? first->material_count() : 0);
  // This position runs on across renderers. With 4 materials for renderers of 2 and 3 slots, the
  // first takes 0 and 1, the second takes 2 and 3, and its last slot falls back to its own
  // material. A null entry still uses up its slot and does not count as running short.
  std::size_t next = 0;
  bool ran_short = false;
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = RendererAt(i);
    if (!r) continue;
    std::vector<std::shared_ptr<Material>> own;
    own.reserve(std::size_t(r->material_count()));
    for (int slot = 0; slot < r->material_count(); ++slot) {
      if (next < materials.size()) {
        own.push_back(materials[next++]);
      } else {
        ran_short = true;
        own.push_back(r->OwnMaterial(slot));
      }
    }
    r->SetMaterials(std::move(own));
  }
  if (ran_short) {
    Log::Once(fmt::format("color_modifier_short:{}", InstanceId()),
              fmt::format("RenderersColorModifierWidget on \"{}\": {} materials are not enough for every slot; "
                          "the rest keep theirs",
                          gameObject().Path(), materials.size()));
  }
  Log::Write("ApplyMaterials");
}

void RenderersColorModifierWidget::ApplyMaterial(const std::shared_ptr<Material>& material) {
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = RendererAt(i);
    if (!r) continue;
    // One pointer repeated for each slot, so the slot count stays as it was.
    r->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(std::size_t(r->material_count()), material));
  }
}

void RenderersColorModifierWidget::ApplyMaterialList(const std::vector<std::shared_ptr<Material>>& materials_list,
                                                     bool /*shared_material*/) {
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    // Unlike ApplyMaterials, nothing is dealt out or padded: each renderer gets the same list,
    // whatever its slot count.
    if (Renderer* r = RendererAt(i)) r->SetSharedMaterials(materials_list);
  }
}

}  // namespace lumi
