// How a surface looks: the Lumi's skin tint, an outfit's colour and
// pattern, a gate's glow. Materials are data assets renderers share; a
// renderer that needs its own look takes a copy on its first write.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/data_asset.h"
#include "platform/enum_table.h"
#include "platform/render/texture.h"

namespace lumi {

// How the renderer lights a surface:
//   lit         — ambient colour plus the scene's directional lights, opaque
//   unlit       — its colour as it is, opaque (icons, the face's features)
//   transparent — lit, blended by alpha, drawn after the opaque surfaces
//                 from back to front (fading gates, glass)
//   additive    — unlit, added to what is behind (sparkles, glows)
//   sky         — the background: a gradient from "_HorizonColor" to
//                 "_TopColor", times "_SkyTint"
LUMI_ENUM(Shading, lit = 0, unlit = 1, transparent = 2, additive = 3, sky = 4)

// A texture slot of a material: the picture, and how it repeats across the
// surface (the money roll stretches its texture with its height).
struct TextureSlot {
  Asset<Texture> texture;
  glm::vec2 scale{1.0f, 1.0f};
  glm::vec2 offset{0.0f, 0.0f};
  template <class V>
  void Fields(V& v) {
    v("texture", texture);
    v("scale", scale);
    v("offset", offset);
  }
};

// A material: a shading kind and named properties. A file in
// content/data/materials/:
//   {"type": "Material", "shading": "lit",
//    "colors": {"_Color": "#FFD0C0", "_SkinColor": [1, 1, 1, 1]},
//    "floats": {"_Glossiness": 0.2},
//    "textures": {"_MainTex": {"texture": "textures/stripes", "scale": [2, 1]},
//                 "_PaintableMask": {"texture": null}}}
// The renderer's shading reads these names:
//   "_Color"          base colour (white when absent)
//   "_MainTex"        base picture, times "_Color"
//   "_SkinColor"      tint times the base colour, set on the Lumi's skin
//   "_PaintableMask"  a painted picture laid over the base by its alpha
//                     (the makeup mini-game paints the face's mask)
//   "_EmissionColor"  light of its own, added after lighting
//   "_TopColor", "_HorizonColor", "_SkyTint"  the sky shading
// Any other name is kept for game code and animation clips.
//
// Drawing looks properties up by id (`PropertyId("_Color")`, found once):
// a short scan of a few integers, no string work.
class Material final : public DataAsset {
 public:
  static const DataAssetType& StaticType();
  const DataAssetType& Type() const override { return StaticType(); }
  void VisitFields(FieldReader& v) override;
  void VisitFields(FieldWriter& v) override { Fields(v); }
  void CopyFieldsFrom(const DataAsset& other) override;

  // The id of a property name, the same for the whole run.
  static int PropertyId(std::string_view name);
  static const std::string& PropertyName(int id);
  static int ColorId();    // "_Color"
  static int MainTexId();  // "_MainTex"

  Shading shading = Shading::lit;

  // ---- colours. A colour never set reads as opaque white.
  bool HasColor(int id) const { return Find(color_ids_, id) >= 0; }
  bool HasColor(std::string_view name) const { return HasColor(PropertyId(name)); }
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(PropertyId(name)); }
  // Null when the material has no such colour.
  const Color* FindColor(int id) const;
  void SetColor(int id, const Color& value);
  void SetColor(std::string_view name, const Color& value) { SetColor(PropertyId(name), value); }
  // The main colour, "_Color".
  Color color() const { return GetColor(ColorId()); }
  void SetColor(const Color& value) { SetColor(ColorId(), value); }

  // ---- floats. A float never set reads as 0.
  bool HasFloat(std::string_view name) const { return Find(float_ids_, PropertyId(name)) >= 0; }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
  const float* FindFloat(int id) const;
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }

  // ---- textures. A slot never set has no picture, scale 1 and offset 0.
  bool HasTexture(std::string_view name) const { return Find(texture_ids_, PropertyId(name)) >= 0; }
  const TextureSlot* FindTexture(int id) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(int id, std::shared_ptr<Texture> texture);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    SetTexture(PropertyId(name), std::move(texture));
  }
  glm::vec2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const glm::vec2& scale);
  void SetTextureOffset(std::string_view name, const glm::vec2& offset);

  // Every property of `other` (and its shading), replacing these.
  void CopyPropertiesFrom(const Material& other);

  // Counts every change, so a renderer uploads a material only when it
  // changed since it last looked.
  std::uint64_t version() const { return version_; }

  template <class V>
  void Fields(V& v) {
    v("shading", shading);
    v("colors", colors_);
    v("floats", floats_);
    v("textures", textures_);
  }

 private:
  static int Find(const std::vector<int>& ids, int id);
  TextureSlot& SlotFor(int id);
  // Rebuilds the id lists after the named lists were read or copied.
  void Reindex();

  std::vector<std::pair<std::string, Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, TextureSlot>> textures_;
  std::vector<int> color_ids_;  // parallel to colors_
  std::vector<int> float_ids_;
  std::vector<int> texture_ids_;
  std::uint64_t version_ = 1;
};

}  // namespace lumi
