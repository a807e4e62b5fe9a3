// The one place the OpenGL declarations come in. The renderer keeps to what
// OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2) share, so the desktop window,
// the offscreen pictures and a web build draw with the same code.
#pragma once

#if defined(__EMSCRIPTEN__) || defined(LUMI_GLES)
#include <GLES3/gl3.h>
#else
// Mesa's libOpenGL exports every entry point of the core profile, so the
// prototypes are all a desktop build needs: no loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
