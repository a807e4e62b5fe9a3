// The scene renderer's shader programs, as GLSL text: one program finishes
// every primitive mesh and lights it, one draws coloured triangles (lines,
// particles, shadows), one the sky. Each body takes the dialect's version
// line at start-up (gl_shader.h).
#pragma once

namespace lumi::render {

extern const char* const kPrimitiveVertex;
extern const char* const kPrimitiveFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace lumi::render
