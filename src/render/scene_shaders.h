// The scene renderer's shader programs, as GLSL text, and which variant of
// them a material or a coloured range draws with: one program finishes every
// primitive mesh and lights it, one draws coloured triangles (lines,
// particles, shadows), one the sky. The fragment shaders are built in
// variants (scene_renderer.cpp); each body takes the dialect's version line.
#pragma once

#include "platform/render/material.h"

namespace lumi::render {

extern const char* const kPrimitiveVertex;
extern const char* const kPrimitiveFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Which variant a material draws with.
enum class ShadingClass { plain = 0, lit = 1, additive = 2 };
inline ShadingClass ClassOf(Shading s) {
  if (s == Shading::lit || s == Shading::transparent) return ShadingClass::lit;
  return s == Shading::additive ? ShadingClass::additive : ShadingClass::plain;
}
inline int PrimitiveVariantIndex(ShadingClass c, bool main, bool mask, bool gloss) {
  return int(c) * 8 + (main ? 1 : 0) + (mask ? 2 : 0) + (gloss && c == ShadingClass::lit ? 4 : 0);
}
enum class ColorMode { blended = 0, additive = 1, shadow = 2 };
inline int ColorVariantIndex(ColorMode mode, bool main, bool round) {
  return int(mode) * 4 + (main ? 1 : 0) + (round ? 2 : 0);
}

}  // namespace lumi::render
