#pragma once
// Shader programs from GLSL bodies (the version line comes from gl.h).
#include <string>

#include "app/desktop/gl.h"

namespace desktop {

// The linked program, or 0 with `error` set to the compiler's or linker's first complaint.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace desktop
