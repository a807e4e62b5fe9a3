/*
 * Builds a picture by instantiating a template under this object, optionally scaling and centring
 * it, then tinting its materials. Build replaces the model and records its untinted colours;
 * ApplyColor later walks the same renderers and slots in the same order, matching colours by
 * position. A change of sprite therefore goes through Build, while a change of tint needs
 * ApplyColor alone.
 */
#include "presentation/sprite_model_widget.h"

#include <algorithm>
#include <glm/vec4.hpp>

#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SpriteModelWidget)

namespace {
Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void SpriteModelWidget::CheckContent(std::vector<std::string>& problems) const {
  if (fit_size < 0.0f) problems.push_back(fmt::format("fit_size {} is negative", fit_size));
}

void SpriteModelWidget::OnCreate() {
  // A copy of an object whose picture was built keeps it; a fresh one
  // builds what it was authored with.
  if (!model_ || built_sprite_ != sprite.name) Build();
}

void SpriteModelWidget::SetSprite(const std::string& sprite_name) {
  // The same name is tried again when no model exists, for example after its template was not
  // found.
  if (sprite_name == sprite.name && (model_ || sprite_name.empty())) return;
  sprite.name = sprite_name;
  Build();
}

void SpriteModelWidget::SetColor(const Color& tint) {
  if (tint == color) return;
  // Stored even with no model, so the next Build applies it.
  color = tint;
  ApplyColor();
}

void SpriteModelWidget::Build() {
  if (GameObject* old = model_.get()) world().Destroy(old);
  model_ = nullptr;
  base_colors_.clear();
  // Recorded before the template is looked up, so it names the last sprite attempted, even if that
  // failed.
  built_sprite_ = sprite.name;
  if (sprite.empty()) return;
  GameObject* model = world().InstantiateTemplate(sprite.name, &transform());
  if (!model) {
    Log::Once(fmt::format("sprite-missing {}", sprite.name),
              fmt::format("{}: no sprite template \"{}\"; the picture stays empty", gameObject().Path(), sprite.name));
    return;
  }
  model_ = model;
  model->transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  if (fit_size > 0.0f) Fit(*model);
  std::vector<Renderer*> renderers;
  model->GetComponentsInChildren<Renderer>(renderers, true);
  for (Renderer* r : renderers) {
    for (int slot = 0; slot < r->material_count(); ++slot) {
      const Material* m = r->shared_material(slot);
      // A slot without a material still gets an entry, white, because ApplyColor counts such slots
      // too; leaving it out would shift every later colour by one.
      base_colors_.push_back(m ? m->color() : Color::White());
    }
  }
  if (!(color == Color::White())) ApplyColor();
}

void SpriteModelWidget::Fit(GameObject& model) const {
  // The model's box in its own frame: each renderer's world box, corner by
  // corner, brought back into the model root.
  std::vector<Renderer*> renderers;
  model.GetComponentsInChildren<Renderer>(renderers, true);
  // Measuring in the model's own frame keeps this object's position and scale out of the fit.
  const glm::mat4 to_model = model.transform().WorldToLocal();
  Bounds box;
  for (const Renderer* r : renderers) {
    Bounds world_box = r->WorldBounds();
    if (world_box.empty) continue;
    for (int i = 0; i < 8; ++i) {
      // The three bits of i choose max or min per axis: i = 5 takes max x, min y and max z.
      glm::vec3 corner((i & 1) ? world_box.max.x : world_box.min.x, (i & 2) ? world_box.max.y : world_box.min.y,
                       (i & 4) ? world_box.max.z : world_box.min.z);
      box.Encapsulate(glm::vec3(to_model * glm::vec4(corner, 1.0f)));
    }
  }
  if (box.empty) return;
  const glm::vec3 size = box.max - box.min;
  const float largest = std::max({size.x, size.y, size.z});
  // A model with practically no extent keeps its size, which avoids dividing by almost zero.
  if (!(largest > 1e-6f)) return;
  const float s = fit_size / largest;
  // Scale applies before the offset, so the centre is scaled too. With fit_size 0.9, a box 4 long
  // centred at x = 3 gets s = 0.225 and an x offset of -0.675.
  model.transform().SetLocalPose(-box.center() * s, glm::quat(1, 0, 0, 0), glm::vec3(s));
}

void SpriteModelWidget::ApplyColor() {
  GameObject* model = model_.get();
  if (!model) return;
  std::vector<Renderer*> renderers;
  model->GetComponentsInChildren<Renderer>(renderers, true);
  std::size_t next = 0;
  for (Renderer* r : renderers) {
    for (int slot = 0; slot < r->material_count(); ++slot, ++next) {
      // Stops if the model now has more slots than Build recorded.
      if (next >= base_colors_.size()) return;
      if (!r->shared_material(slot)) continue;
      if (Material* own = r->material(slot)) own->SetColor(Times(base_colors_[next], color));
    }
  }
}

}  // namespace lumi
