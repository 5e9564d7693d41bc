/*
 * Compiles a vertex and a fragment body and links them into one program. A failed compile still
 * hands back its shader, so the link then fails too and LinkProgram returns 0.
 */
#include "app/desktop/gl_program.h"

namespace desktop {

namespace {

GLuint CompileShader(GLenum type, const char* body, std::string& error) {
    GLuint shader = glCreateShader(type);
    // GLSL wants the version line before everything else, so it goes in as the first of two joined
    // strings.
    const char* sources[2] = {kGlslVersion, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint program = glCreateProgram();
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error), fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Only marks the shaders: GL keeps them while they are attached to the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A compile message already in `error` says more than the failed link it causes, so it is
    // kept.
    if (!ok && error.empty()) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
    }
    return ok ? program : 0;
}

}  // namespace desktop
