// A GL context with no window and no display: what `lumi sim` draws its
// snapshots and photos with on a build machine. Mesa's surfaceless platform
// gives one anywhere (software rendering when there is no GPU); drawing goes
// into framebuffer objects.
#pragma once

#include <string>

namespace lumi::render {

class EglOffscreenContext {
 public:
  // Which kinds of context to try, in order.
  enum class Api { desktop_then_es, es_only };

  EglOffscreenContext() = default;
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  // Makes an OpenGL 3.3 core context (else an OpenGL ES 3.0 one; only the
  // latter with `es_only`, as the web build has) and makes it current on
  // this thread; false with the reason.
  bool Create(std::string& error, Api api = Api::desktop_then_es);
  bool MakeCurrent();
  bool valid() const { return context_ != nullptr; }

 private:
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
};

}  // namespace lumi::render
