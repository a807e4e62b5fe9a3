/*
 * Stores a material's colours, floats and texture slots as name and value lists, each shadowed by
 * a list of interned integer ids in the same order. Lookups scan the ids and use the position
 * found to reach the value, so both lists must grow together. Setters append to both, while
 * loading and copying replace only the named lists and must be followed by Reindex. Writes raise
 * the version that tells a renderer to look again.
 */
#include "platform/render/material.h"

#include <unordered_map>

namespace lumi {

LUMI_REGISTER_DATA_ASSET(Material)

namespace {

// Property names interned for the run: the renderer and animation clips
// find an id once and then compare integers.
struct PropertyNames {
  // An id is the name's index in `names`. Entries are only ever added, so ids stay valid for the
  // whole run.
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

// A function-local static is built on first use, so static initialisers elsewhere can already
// intern names.
PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

}  // namespace

// Asking about an unknown name registers it too, even from a mere Has or Get. The first name gets
// 0, the next new one 1, and repeats get their old id back.
int Material::PropertyId(std::string_view name) {
  PropertyNames& n = Names();
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  int id = int(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

// The reference points into a growing vector: copy the string if it must outlive the next new
// PropertyId. Ids out of range give an empty name.
const std::string& Material::PropertyName(int id) {
  static const std::string kNone;
  const PropertyNames& n = Names();
  return id >= 0 && id < int(n.names.size()) ? n.names[std::size_t(id)] : kNone;
}

int Material::ColorId() {
  static const int id = PropertyId("_Color");
  return id;
}

int Material::MainTexId() {
  static const int id = PropertyId("_MainTex");
  return id;
}

void Material::VisitFields(FieldReader& v) {
  Fields(v);
  Reindex();
}

void Material::CopyFieldsFrom(const DataAsset& other) {
  CopyFields(*this, static_cast<const Material&>(other));
  Reindex();
}

void Material::CopyPropertiesFrom(const Material& other) {
  // Copying onto itself leaves the version alone, so nothing looks changed.
  if (&other == this) return;
  CopyFields(*this, other);
  Reindex();
}

// Walks each named list in order, so position i means the same entry in both lists. A name listed
// twice yields its id twice, and Find settles on the first.
void Material::Reindex() {
  color_ids_.clear();
  for (const auto& [name, value] : colors_) color_ids_.push_back(PropertyId(name));
  float_ids_.clear();
  for (const auto& [name, value] : floats_) float_ids_.push_back(PropertyId(name));
  texture_ids_.clear();
  for (const auto& [name, value] : textures_) texture_ids_.push_back(PropertyId(name));
  ++version_;
}

// Returns the position, not the id: looking for 3 in {7, 3} gives 1.
int Material::Find(const std::vector<int>& ids, int id) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return int(i);
  }
  return -1;
}

// --------------------------------------------------------------- colours --

const Color* Material::FindColor(int id) const {
  int i = Find(color_ids_, id);
  // Points into the list, so adding a new colour may leave it dangling.
  return i < 0 ? nullptr : &colors_[std::size_t(i)].second;
}

Color Material::GetColor(int id) const {
  const Color* c = FindColor(id);
  return c ? *c : Color::White();
}

void Material::SetColor(int id, const Color& value) {
  ++version_;
  int i = Find(color_ids_, id);
  if (i >= 0) {
    colors_[std::size_t(i)].second = value;
    return;
  }
  colors_.emplace_back(PropertyName(id), value);
  color_ids_.push_back(id);
}

// ---------------------------------------------------------------- floats --

const float* Material::FindFloat(int id) const {
  int i = Find(float_ids_, id);
  return i < 0 ? nullptr : &floats_[std::size_t(i)].second;
}

float Material::GetFloat(int id) const {
  const float* f = FindFloat(id);
  return f ? *f : 0.0f;
}

void Material::SetFloat(int id, float value) {
  ++version_;
  int i = Find(float_ids_, id);
  if (i >= 0) {
    floats_[std::size_t(i)].second = value;
    return;
  }
  floats_.emplace_back(PropertyName(id), value);
  float_ids_.push_back(id);
}

// -------------------------------------------------------------- textures --

const TextureSlot* Material::FindTexture(int id) const {
  int i = Find(texture_ids_, id);
  return i < 0 ? nullptr : &textures_[std::size_t(i)].second;
}

// For writing only: the version rises before the caller changes the slot through the reference.
// Readers use FindTexture, which neither adds a slot nor counts a change.
TextureSlot& Material::SlotFor(int id) {
  ++version_;
  int i = Find(texture_ids_, id);
  if (i >= 0) return textures_[std::size_t(i)].second;
  textures_.emplace_back(PropertyName(id), TextureSlot{});
  texture_ids_.push_back(id);
  return textures_.back().second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const TextureSlot* slot = FindTexture(PropertyId(name));
  return slot ? slot->texture.shared() : nullptr;
}

// A null texture still leaves the slot in place, so HasTexture stays true.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) { SlotFor(id).texture.Reset(std::move(texture)); }

glm::vec2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* slot = FindTexture(PropertyId(name));
  return slot ? slot->scale : glm::vec2(1.0f);
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
  SlotFor(PropertyId(name)).scale = scale;
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
  SlotFor(PropertyId(name)).offset = offset;
}

}  // namespace lumi
