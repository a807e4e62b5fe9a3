/*
 * Makes a GL context that needs no window or surface, and takes it down again. Under Emscripten
 * each attempt simply fails with a reason. Elsewhere Create checks the EGL extensions, opens
 * Mesa's surfaceless display and tries the kinds of context in turn until one becomes current. The
 * display is stored as soon as it is initialised, the context only once it has been made current,
 * and MakeCurrent and the destructor go by these two handles.
 */
#include "render/egl_offscreen_context.h"

#if defined(__EMSCRIPTEN__)

// The web build draws only into its page's canvas; under node (the
// command-line tool) there is no GL at all, so pictures are neutral.
namespace lumi::render {

EglOffscreenContext::~EglOffscreenContext() = default;

bool EglOffscreenContext::Create(std::string& error, Api /*api*/) {
  error = "the web build has no offscreen GL context";
  return false;
}

bool EglOffscreenContext::MakeCurrent() { return false; }

}  // namespace lumi::render

#else

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstring>

namespace lumi::render {

namespace {

// Must run right after the call that failed: eglGetError reports the latest EGL call on this
// thread and resets the error as it reads it.
std::string EglError(const char* what) { return fmt::format("{} failed (EGL error 0x{:04X})", what, eglGetError()); }

// Matches whole names in a space-separated list, since one extension's name can be the start of
// another's. Looking for "EGL_EXT_platform" in "EGL_EXT_platform_base" finds the text, but the
// next character is '_', so the search goes on. A null list holds nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

}  // namespace

EglOffscreenContext::~EglOffscreenContext() {
  auto display = static_cast<EGLDisplay>(display_);
  if (!display) return;
  // Let go first: EGL only marks a context for deletion while it is still current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  // The display stays initialised: terminating it unloads the driver at the
  // very end of the run, which gains nothing and leaves the driver's own
  // bookkeeping looking like a leak to the leak checker.
}

bool EglOffscreenContext::Create(std::string& error, Api api) {
  // Client extensions are asked for without a display, because they decide whether the display
  // below can be opened at all. An EGL without such a list returns null, which HasExtension takes
  // as a no.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform here (Mesa's EGL_MESA_platform_surfaceless)";
    return false;
  }
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) {
    error = "EGL offers no eglGetPlatformDisplayEXT";
    return false;
  }
  EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error = EglError("eglGetPlatformDisplayEXT");
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    error = EglError("eglInitialize");
    return false;
  }
  display_ = display;
  if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    error = "EGL cannot make a context without a surface (EGL_KHR_surfaceless_context)";
    return false;
  }

  struct Attempt {
    EGLenum api;
    EGLint renderable;
    EGLint attributes[8];
  };
  const Attempt attempts[] = {
      {EGL_OPENGL_API,
       EGL_OPENGL_BIT,
       {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE, EGL_NONE}},
      {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE, EGL_NONE}},
  };
  for (const Attempt& a : attempts) {
    if (api == Api::es_only && a.api != EGL_OPENGL_ES_API) continue;
    if (!eglBindAPI(a.api)) continue;
    // The surface type must be given as 0: left out, it defaults to window surfaces and would rule
    // out configs that have none.
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, a.renderable, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no config is not the end: creation is then tried with EGL_NO_CONFIG_KHR, which works
    // where the driver allows contexts without one.
    if (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count == 0) config = nullptr;
    EGLContext context = eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, a.attributes);
    if (context == EGL_NO_CONTEXT) continue;
    // A context counts only if it can be current without a surface; otherwise it is destroyed and
    // the next kind gets its turn.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      eglDestroyContext(display, context);
      continue;
    }
    context_ = context;
    return true;
  }
  error = EglError("making an OpenGL 3.3 or OpenGL ES 3.0 context");
  return false;
}

bool EglOffscreenContext::MakeCurrent() {
  if (!context_) return false;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

}  // namespace lumi::render

#endif
