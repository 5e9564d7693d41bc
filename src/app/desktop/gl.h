#pragma once
// OpenGL entry points. Mesa's libGL exports the whole 3.3 core API, so no loader is needed on the
// desktop; the calls used stay within the OpenGL ES 3.0 / WebGL2 common subset.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
