#pragma once
// Draws what the engine's state says: shapes (instanced per mesh kind, lit by one directional
// light), then screen-space quads and text in one batch. It decides nothing about the game.
#include <array>
#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/gl.h"
#include "app/desktop/mat4.h"
#include "app/desktop/meshes.h"
#include "platform/core/math.h"

namespace desktop {

struct Light {
    engine::Vector3 direction{0.3f, -1.0f, 0.4f};
    engine::Color color{1, 1, 1, 1};
    engine::Color ambient{0.45f, 0.47f, 0.52f, 1};
};

class Renderer {
public:
    bool Init(const std::string& fontPath, std::string& error);
    void Shutdown();

    void BeginFrame(int width, int height, engine::Color sky);
    void SetCamera(const Mat4& view, const Mat4& projection, const Light& light);
    // 3D: collected, then drawn by EndFrame (opaque instanced, transparent back to front).
    void AddShape(MeshKind kind, const Mat4& model, engine::Color color);
    // 2D in window pixels, origin top left; drawn over the scene in the order given.
    void AddRect(float x, float y, float w, float h, engine::Color color);
    void AddTriangle(const float xy[6], engine::Color color);
    void AddText(const std::string& text, float x, float y, float pixelHeight, engine::Color color);
    float TextWidth(const std::string& text, float pixelHeight) const { return font_.Width(text, pixelHeight); }
    void EndFrame();

    int drawCalls() const { return drawCalls_; }
    // Reads the back buffer of the finished frame into an RGBA PNG.
    bool Screenshot(const std::string& path, std::string& error) const;

private:
    struct Instance {
        float model[16];
        float color[4];
    };
    struct Transparent {
        MeshKind kind;
        Instance instance;
        float depth;
    };
    struct Vertex2D {
        float x, y, u, v;
        float r, g, b, a;
    };
    void DrawInstances(MeshKind kind, const Instance* data, size_t count);
    void Push2D(float x, float y, float u, float v, engine::Color c);

    GLuint shapeProgram_ = 0, uiProgram_ = 0;
    std::array<GLuint, static_cast<size_t>(MeshKind::Count)> meshVao_{}, meshVbo_{};
    std::array<GLsizei, static_cast<size_t>(MeshKind::Count)> meshVertices_{};
    GLuint instanceVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
    Font font_;
    GLuint fontTexture_ = 0;

    int width_ = 0, height_ = 0;
    Mat4 view_, projection_;
    Light light_;
    std::array<std::vector<Instance>, static_cast<size_t>(MeshKind::Count)> opaque_;
    std::vector<Transparent> transparent_;
    std::vector<Vertex2D> ui_;
    int drawCalls_ = 0;
};

}  // namespace desktop
