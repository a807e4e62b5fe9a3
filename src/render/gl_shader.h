// Shader programs written once for both OpenGL 3.3 core and OpenGL ES 3.0:
// each body is GLSL that both dialects accept, and the version header is
// chosen when the context is made (the web build gets "#version 300 es").
// Beside them, what the context is and the clearing of a rectangle.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "render/gl_api.h"

namespace lumi::render {

enum class GlDialect { desktop_330, es_300 };

// What the current context is; read once after it is made current.
struct GlContextInfo {
  GlDialect dialect = GlDialect::desktop_330;
  int major = 0;
  int minor = 0;
  std::string version;
  std::string renderer;
  // OpenGL 3.3 or later, or OpenGL ES 3.0 or later: what the game draws with.
  bool usable() const;
};
GlContextInfo QueryContext();

// Clears a rectangle of the bound target, colour and depth, to (r, g, b):
// the viewport and the scissor are set to it and the scissor test is left on.
void ClearRect(int x, int y, int width, int height, float r, float g, float b);

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the driver's message naming `name`.
  bool Build(GlDialect dialect, std::string_view name, std::string_view vertex_body, std::string_view fragment_body,
             std::string& error);
  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  // A uniform's location, looked up once; -1 when the program has none.
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace lumi::render
