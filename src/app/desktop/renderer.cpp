#include "app/desktop/renderer.h"

#include <algorithm>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

namespace {

// GLSL ES 3.00 and GLSL 3.30 differ only in this first line, so a browser build can share the rest.
const char* kVersion = "#version 330 core\n";

const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = mat3(model) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* kShapeFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), -normalize(uLightDirection)), 0.0);
    fragColor = vec4(vColor.rgb * (uAmbient + uLightColor * diffuse), vColor.a);
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

GLuint Compile(GLenum type, const char* body, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* sources[2] = {kVersion, body};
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

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error), fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok && error.empty()) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
    }
    return ok ? program : 0;
}

void CopyMatrix(const Mat4& m, float out[16]) { std::copy(m.m, m.m + 16, out); }

}  // namespace

bool Renderer::Init(const std::string& fontPath, std::string& error) {
    shapeProgram_ = Link(kShapeVertex, kShapeFragment, error);
    uiProgram_ = Link(kUiVertex, kUiFragment, error);
    if (!shapeProgram_ || !uiProgram_) return false;
    if (!font_.Load(fontPath, error)) return false;

    glGenBuffers(1, &instanceVbo_);
    for (size_t k = 0; k < meshVao_.size(); ++k) {
        std::vector<Vertex> vertices = BuildMesh(static_cast<MeshKind>(k));
        meshVertices_[k] = static_cast<GLsizei>(vertices.size());
        glGenVertexArrays(1, &meshVao_[k]);
        glBindVertexArray(meshVao_[k]);
        glGenBuffers(1, &meshVbo_[k]);
        glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[k]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(i * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + i, 1);
        }
    }

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

void Renderer::Shutdown() {
    glDeleteProgram(shapeProgram_);
    glDeleteProgram(uiProgram_);
    glDeleteVertexArrays(GLsizei(meshVao_.size()), meshVao_.data());
    glDeleteBuffers(GLsizei(meshVbo_.size()), meshVbo_.data());
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteTextures(1, &fontTexture_);
}

void Renderer::BeginFrame(int width, int height, engine::Color sky) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    for (auto& list : opaque_) list.clear();
    transparent_.clear();
    ui_.clear();
    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::SetCamera(const Mat4& view, const Mat4& projection, const Light& light) {
    view_ = view;
    projection_ = projection;
    light_ = light;
}

void Renderer::AddShape(MeshKind kind, const Mat4& model, engine::Color color) {
    Instance instance;
    CopyMatrix(model, instance.model);
    instance.color[0] = color.r, instance.color[1] = color.g, instance.color[2] = color.b, instance.color[3] = color.a;
    if (color.a >= 0.999f) {
        opaque_[static_cast<size_t>(kind)].push_back(instance);
        return;
    }
    Mat4 viewModel = view_ * model;
    transparent_.push_back({kind, instance, viewModel.at(2, 3)});
}

void Renderer::DrawInstances(MeshKind kind, const Instance* data, size_t count) {
    if (count == 0) return;
    size_t k = static_cast<size_t>(kind);
    glBindVertexArray(meshVao_[k]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Instance)), data, GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, meshVertices_[k], GLsizei(count));
    ++drawCalls_;
}

void Renderer::Push2D(float x, float y, float u, float v, engine::Color c) { ui_.push_back({x, y, u, v, c.r, c.g, c.b, c.a}); }

void Renderer::AddRect(float x, float y, float w, float h, engine::Color color) {
    float u = font_.whiteU(), v = font_.whiteV();
    Push2D(x, y, u, v, color);
    Push2D(x + w, y, u, v, color);
    Push2D(x + w, y + h, u, v, color);
    Push2D(x, y, u, v, color);
    Push2D(x + w, y + h, u, v, color);
    Push2D(x, y + h, u, v, color);
}

void Renderer::AddTriangle(const float xy[6], engine::Color color) {
    for (int i = 0; i < 3; ++i) Push2D(xy[2 * i], xy[2 * i + 1], font_.whiteU(), font_.whiteV(), color);
}

void Renderer::AddText(const std::string& text, float x, float y, float pixelHeight, engine::Color color) {
    float baseline = y + font_.Ascent(pixelHeight);
    for (const Font::Quad& q : font_.Layout(text, pixelHeight)) {
        float x0 = x + q.x0, x1 = x + q.x1, y0 = baseline + q.y0, y1 = baseline + q.y1;
        Push2D(x0, y0, q.u0, q.v0, color);
        Push2D(x1, y0, q.u1, q.v0, color);
        Push2D(x1, y1, q.u1, q.v1, color);
        Push2D(x0, y0, q.u0, q.v0, color);
        Push2D(x1, y1, q.u1, q.v1, color);
        Push2D(x0, y1, q.u0, q.v1, color);
    }
}

void Renderer::EndFrame() {
    Mat4 viewProjection = projection_ * view_;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(shapeProgram_);
    glUniformMatrix4fv(glGetUniformLocation(shapeProgram_, "uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(glGetUniformLocation(shapeProgram_, "uLightDirection"), light_.direction.x, light_.direction.y,
                light_.direction.z);
    glUniform3f(glGetUniformLocation(shapeProgram_, "uLightColor"), light_.color.r, light_.color.g, light_.color.b);
    glUniform3f(glGetUniformLocation(shapeProgram_, "uAmbient"), light_.ambient.r, light_.ambient.g, light_.ambient.b);
    for (size_t k = 0; k < opaque_.size(); ++k)
        DrawInstances(static_cast<MeshKind>(k), opaque_[k].data(), opaque_[k].size());

    // Transparent shapes (fades, shadows) back to front, without writing depth.
    std::sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Transparent& t : transparent_) DrawInstances(t.kind, &t.instance, 1);
    glDepthMask(GL_TRUE);

    if (!ui_.empty()) {
        glDisable(GL_DEPTH_TEST);
        glUseProgram(uiProgram_);
        Mat4 ortho = Mat4::Ortho2D(float(width_), float(height_));
        glUniformMatrix4fv(glGetUniformLocation(uiProgram_, "uProjection"), 1, GL_FALSE, ortho.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glUniform1i(glGetUniformLocation(uiProgram_, "uAtlas"), 0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui_.size() * sizeof(Vertex2D)), ui_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(ui_.size()));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

bool Renderer::Screenshot(const std::string& path, std::string& error) const {
    std::vector<unsigned char> pixels(size_t(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; PNG rows top down.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels[size_t(height_ - 1 - y) * row], row, &flipped[size_t(y) * row]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), int(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
