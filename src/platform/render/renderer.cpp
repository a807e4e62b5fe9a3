/*
 * Implements the box arithmetic for culling, the material slots of a renderer, and the animated
 * properties that reach into those materials. Each slot has a flag in owned_ saying whether its
 * material belongs to this renderer alone; asking for an own material clones a shared one once and
 * puts the copy in the slot. A property name is parsed once into a binding and becomes an integer
 * id, which the getter and setter turn back into a slot, property and channel. Reading uses
 * whatever the slot holds, while writing a material property goes through the own copy.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lumi {

// ---------------------------------------------------------------- bounds --

void Bounds::Encapsulate(const glm::vec3& point) {
  // The first point sets both corners; otherwise the box would also stretch to the default corners
  // at the origin.
  if (empty) {
    min = max = point;
    empty = false;
    return;
  }
  min = glm::min(min, point);
  max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other) {
  // An empty box still has corners at zero, which must not be taken in as points.
  if (other.empty) return;
  Encapsulate(other.min);
  Encapsulate(other.max);
}

void Bounds::Expand(float amount) {
  if (empty) return;
  min -= glm::vec3(amount);
  max += glm::vec3(amount);
}

bool Bounds::Contains(const glm::vec3& p) const {
  return !empty && p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

// Moves the centre, then sums the absolute matrix parts to find the half size along each world
// axis, without visiting eight corners. Half extents (2, 1, 1) turned 90 degrees about z become
// (1, 2, 1). glm indexes by column first, hence m[col][row].
Bounds Bounds::Transformed(const glm::vec3& center, const glm::vec3& extents, const glm::mat4& m) {
  glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  glm::vec3 e(0.0f);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * extents[col];
  }
  Bounds b;
  b.min = c - e;
  b.max = c + e;
  b.empty = false;
  return b;
}

// ------------------------------------------------------------- materials --

void Renderer::EnsureOwnedSize() { owned_.resize(materials_.size(), 0); }

Material* Renderer::shared_material(int slot) const {
  if (slot < 0 || slot >= int(materials_.size())) return nullptr;
  return materials_[std::size_t(slot)].get();
}

void Renderer::SetSharedMaterial(int slot, std::shared_ptr<Material> material) {
  if (slot < 0) return;
  // Slots skipped over by the growth stay empty: setting slot 3 on a renderer with one material
  // leaves 1 and 2 null.
  if (slot >= int(materials_.size())) materials_.resize(std::size_t(slot) + 1);
  EnsureOwnedSize();
  materials_[std::size_t(slot)].Reset(std::move(material));
  // Clears the flag so the next request for an own material clones this one instead of editing it
  // for everybody.
  owned_[std::size_t(slot)] = 0;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_.clear();
  for (auto& m : materials) materials_.emplace_back(std::move(m));
  owned_.assign(materials_.size(), 0);
}

bool Renderer::owns_material(int slot) const {
  // Checks both sizes, because reading fields can change materials_ without resizing owned_.
  return slot >= 0 && slot < int(owned_.size()) && slot < int(materials_.size()) && owned_[std::size_t(slot)];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(materials_.size());
  for (int i = 0; i < int(materials_.size()); ++i) out.push_back(OwnMaterial(i));
  return out;
}

std::shared_ptr<Material> Renderer::OwnMaterial(int slot) {
  if (slot < 0 || slot >= int(materials_.size())) return nullptr;
  // Slots filled by Fields have no flags yet; the missing ones are added as 0, meaning shared.
  EnsureOwnedSize();
  Asset<Material>& m = materials_[std::size_t(slot)];
  if (!m) return nullptr;
  if (!owned_[std::size_t(slot)]) {
    // The copy replaces the shared material in the slot, so shared_material() returns the copy
    // from now on.
    m.Reset(CloneAsset(*m));
    owned_[std::size_t(slot)] = 1;
  }
  return m.shared();
}

// The raw pointer does not keep the material alive; fetch it again after the slot is replaced.
Material* Renderer::material(int slot) { return OwnMaterial(slot).get(); }

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_.clear();
  for (auto& m : materials) materials_.emplace_back(std::move(m));
  // Marked as owned from the start, so later requests return these very objects and writes reach
  // whoever else holds them.
  owned_.assign(materials_.size(), 1);
}

// ----------------------------------------------------- animated properties --

namespace {

float& Channel(Color& c, int channel) {
  switch (channel) {
    case 0:
      return c.r;
    case 1:
      return c.g;
    case 2:
      return c.b;
    default:
      return c.a;
  }
}

// The whole text must be a number of 0 or more that fits an int: "14" passes, while "", "1x" and
// "-1" fail.
bool ParseIndex(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

// Properties declared by the type win over the prefixes. "material.0._Color.a" gives slot 0,
// property "_Color" and channel 3; "material.1._Glossiness" gives slot 1 and a number;
// "blend_shape.14" gives index 14. A slot is not checked for existence here, only when the value
// is read or written.
int Renderer::FindAnimatedProperty(std::string_view name) const {
  int typed = Type().FindProperty(name);
  if (typed >= 0) return typed;
  ClipBinding binding{};
  constexpr std::string_view kMaterial = "material.";
  constexpr std::string_view kBlendShape = "blend_shape.";
  if (name.substr(0, kBlendShape.size()) == kBlendShape) {
    if (!HasBlendShapes() || !ParseIndex(name.substr(kBlendShape.size()), binding.slot)) return -1;
    binding.kind = ClipBinding::Kind::blend_shape;
  } else if (name.substr(0, kMaterial.size()) == kMaterial) {
    std::string_view rest = name.substr(kMaterial.size());
    std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !ParseIndex(rest.substr(0, dot), binding.slot)) return -1;
    std::string_view property = rest.substr(dot + 1);
    binding.kind = ClipBinding::Kind::number;
    // A single character after a last dot is read as a colour channel, so anything but r, g, b or
    // a there makes the name invalid.
    if (property.size() > 2 && property[property.size() - 2] == '.') {
      const char channel = property.back();
      const char* channels = "rgba";
      const char* at = std::find(channels, channels + 4, channel);
      if (at == channels + 4) return -1;
      binding.kind = ClipBinding::Kind::color;
      binding.channel = int(at - channels);
      property.remove_suffix(2);
    }
    if (property.empty()) return -1;
    binding.property = Material::PropertyId(property);
  } else {
    return -1;
  }
  // The same binding gets the same id again. Entries are only appended, so ids already handed out
  // keep their meaning, and kBindingBase keeps them apart from the ids passed to Component.
  auto it = std::find(bindings_.begin(), bindings_.end(), binding);
  if (it == bindings_.end()) it = bindings_.insert(bindings_.end(), binding);
  return kBindingBase + int(it - bindings_.begin());
}

float Renderer::GetAnimatedProperty(int id) const {
  if (id < kBindingBase) return Component::GetAnimatedProperty(id);
  std::size_t i = std::size_t(id - kBindingBase);
  if (i >= bindings_.size()) return 0.0f;
  const ClipBinding& b = bindings_[i];
  if (b.kind == ClipBinding::Kind::blend_shape) return GetBlendShapeWeightForClip(b.slot);
  // Reading must not clone, so this takes the slot's material as it is.
  const Material* m = shared_material(b.slot);
  if (!m) return 0.0f;
  if (b.kind == ClipBinding::Kind::number) return m->GetFloat(b.property);
  Color c = m->GetColor(b.property);
  return Channel(c, b.channel);
}

void Renderer::SetAnimatedProperty(int id, float value) {
  if (id < kBindingBase) {
    Component::SetAnimatedProperty(id, value);
    return;
  }
  std::size_t i = std::size_t(id - kBindingBase);
  if (i >= bindings_.size()) return;
  const ClipBinding b = bindings_[i];
  if (b.kind == ClipBinding::Kind::blend_shape) {
    SetBlendShapeWeightForClip(b.slot, value);
    return;
  }
  Material* m = material(b.slot);  // a clip on one gate must not fade them all
  if (!m) return;
  if (b.kind == ClipBinding::Kind::number) {
    m->SetFloat(b.property, value);
    return;
  }
  // Reads the whole colour and changes one channel, so clips on separate channels add up: alpha
  // 0.25 on (1, 0.5, 0.2, 1) gives (1, 0.5, 0.2, 0.25).
  Color c = m->GetColor(b.property);
  Channel(c, b.channel) = value;
  m->SetColor(b.property, c);
}

}  // namespace lumi
