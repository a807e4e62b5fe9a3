/*
 * Turns GLSL bodies into linked programs and reports which context they run in. The dialect read
 * from the version string decides the header each body gets, so the context is queried, while
 * current, before a program is built for it. Building compiles both stages, links them and only
 * then replaces the program held; a failure hands back the driver's log. Uniform locations are
 * cached by name and belong to the program in place.
 */
#include "render/gl_shader.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

namespace lumi::render {

namespace {

// GLSL wants #version ahead of any other code, so a body must not carry its own. ES fragment
// shaders have no default float precision, hence the precision lines.
const char* Header(GlDialect dialect, bool fragment) {
  if (dialect == GlDialect::desktop_330) return "#version 330 core\n";
  return fragment ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                  : "#version 300 es\nprecision highp float;\n";
}

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one byte, so that an empty log still leaves a terminated string to read.
  std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
  if (program) {
    glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum kind, GlDialect dialect, std::string_view body, std::string& error) {
  std::string source = Header(dialect, kind == GL_FRAGMENT_SHADER);
  source += body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlContextInfo::usable() const {
  if (dialect == GlDialect::es_300) return major >= 3;
  // 4.1 passes on its major number alone, while 3.2 fails on its minor.
  return major > 3 || (major == 3 && minor >= 3);
}

GlContextInfo QueryContext() {
  GlContextInfo info;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  info.version = version ? version : "";
  info.renderer = renderer ? renderer : "";
  // "OpenGL ES 3.2 Mesa 22.3.6" or "4.5 (Core Profile) Mesa 22.3.6".
  const char* numbers = info.version.c_str();
  if (info.version.rfind("OpenGL ES", 0) == 0) {
    info.dialect = GlDialect::es_300;
    // Skips the nine characters of "OpenGL ES" and whatever stands before the first digit, so
    // "OpenGL ES 3.2 Mesa" is read from "3.2".
    numbers += 9;
    while (*numbers == ' ' || (*numbers != '\0' && (*numbers < '0' || *numbers > '9'))) ++numbers;
  }
  // An unreadable or absent version becomes 0.0, which usable() refuses in either dialect.
  if (std::sscanf(numbers, "%d.%d", &info.major, &info.minor) != 2) info.major = info.minor = 0;
  return info;
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(GlDialect dialect, std::string_view name, std::string_view vertex_body,
                          std::string_view fragment_body, std::string& error) {
  std::string message;
  GLuint vs = Compile(GL_VERTEX_SHADER, dialect, vertex_body, message);
  if (!vs) {
    error = fmt::format("the {} vertex shader does not compile: {}", name, message);
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, dialect, fragment_body, message);
  if (!fs) {
    glDeleteShader(vs);
    error = fmt::format("the {} fragment shader does not compile: {}", name, message);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = fmt::format("the {} shaders do not link: {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  // The old program is dropped only after the new one has linked, so a failed build leaves the old
  // one and its locations working.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  uniforms_.clear();
  return true;
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  // A -1 is cached too, so a missing name asks the driver only once per build.
  uniforms_.emplace(name, location);
  return location;
}

void ClearRect(int x, int y, int width, int height, float r, float g, float b) {
  glViewport(x, y, width, height);
  // glClear ignores the viewport but obeys the scissor; without the test the whole target would be
  // cleared.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace lumi::render
