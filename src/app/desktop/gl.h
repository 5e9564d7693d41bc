#pragma once
// OpenGL entry points and the GLSL version line. Mesa's libGL exports the whole 3.3 core API, so no
// loader is needed on the desktop; the browser build (Emscripten) speaks WebGL 2 through the
// OpenGL ES 3.0 headers. The calls used stay within the OpenGL ES 3.0 / WebGL 2 common subset, and
// the shaders differ only in their first line.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline constexpr const char* kGlslVersion = "#version 300 es\n";
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
inline constexpr const char* kGlslVersion = "#version 330 core\n";
#endif
