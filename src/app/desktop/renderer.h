#pragma once
// Draws what it is handed: shapes (instanced per mesh kind and cut, left out when outside the view,
// lit by one directional light), blob shadows in one batch, transparent shapes back to front, then
// screen-space quads, pictures and text in one batch. All of a frame's instances go up in one
// buffer. It knows nothing of the engine's objects (scene_view.h walks those).
// A frame's scene is drawn into a multisampled target (smooth edges where the GL offers samples),
// resolved into the window's back buffer by EndFrame, and the screen-space batch drawn over it there.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/gl.h"
#include "app/desktop/grass_layer.h"
#include "app/desktop/image.h"
#include "app/desktop/mat4.h"
#include "app/desktop/meshes.h"
#include "platform/core/math.h"
#include "platform/visual/vector4.h"

namespace desktop {

struct Light {
    engine::Vector3 direction{0.3f, -1.0f, 0.4f};
    engine::Color color{1, 1, 1, 1};
    engine::Color ambient{0.45f, 0.47f, 0.52f, 1};
};

// Sets the uniforms every 3D program shares (the bound one, `program`): uViewProjection, the
// light (uLightDirection, uLightColor, uAmbient) and uEye.
void SetViewAndLight(GLuint program, const Mat4& viewProjection, const Light& light, engine::Vector3 eye);

// How one shape instance is shaded.
struct ShapeStyle {
    bool lit = true;
    // > 0: a disc whose alpha fades out over this fraction of its radius (shadows, particles).
    float softEdge = 0;
};

// An affine map from local 2D coordinates to window pixels: origin + x * axisX + y * axisY.
struct Frame2D {
    float ox = 0, oy = 0;
    float xx = 1, xy = 0;  // axisX
    float yx = 0, yy = 1;  // axisY
    void Apply(float x, float y, float& outX, float& outY) const {
        outX = ox + x * xx + y * yx;
        outY = oy + x * xy + y * yy;
    }
};

struct RendererAssets {
    std::string fontPath;
    std::string picturesDirectory;  // PNG files; empty or missing: images draw as plain rects
    std::string modelsDirectory;    // glTF files by model name; empty: no models (shapes draw instead)
};

// A model's parts as the renderer holds them: one mesh slot each, with its colour.
struct RendererModel {
    struct Part {
        size_t slot;
        engine::Color color;
        bool coat;  // tinted by the object instead
    };
    std::vector<Part> parts;
};

class Renderer {
public:
    bool Init(const RendererAssets& assets, std::string& error);
    void Shutdown();
    // Lines about assets that could not be loaded (the renderer still works without them).
    const std::vector<std::string>& warnings() const { return warnings_; }

    void BeginFrame(int width, int height, engine::Color sky);
    // The camera first: shapes outside its view are left out as they are added.
    void SetCamera(const Mat4& view, const Mat4& projection, const Light& light);
    void SetLight(const Light& light) { light_ = light; }
    const Mat4& view() const { return view_; }
    const Mat4& projection() const { return projection_; }

    // 3D: collected, then drawn by EndFrame (opaque instanced, shadows, transparent back to front).
    // A shape outside the view is dropped; a small one on screen takes its mesh's coarse cut.
    void AddShape(MeshKind kind, const Mat4& model, engine::Color color, ShapeStyle style = {});
    // A part of a model (FindModel), drawn like a closed solid shape.
    void AddModelPart(size_t slot, const Mat4& model, engine::Color color);
    // The model of that name, loaded and uploaded on first use from the models directory; null
    // when it cannot be (one log line then names the file and why: its object draws its shapes).
    const RendererModel* FindModel(const std::string& name);
    // A soft dark disc on the ground; all shadows of a frame share one draw call.
    void AddShadow(const Mat4& model, float opacity);
    // Grass blades in batches kept on the GPU (grass_layer.h): a batch is uploaded under its key
    // once (HasGrass says whether it still is) and drawn by AddGrass every frame it shows, which
    // returns the blades drawn (0 for a batch outside the view, counted as a culled shape). A
    // batch not added in a frame is let go when the frame ends.
    bool HasGrass(uint64_t key) const { return grass_.Has(key); }
    void KeepGrass(uint64_t key, std::span<const GrassInstance> instances) { grass_.Keep(key, instances); }
    size_t AddGrass(uint64_t key, const GrassLook& look) {
        return grass_.Add(key, look, GrassView{frustum_, view_, projection_, height_}, culled_);
    }

    // 2D in window pixels, origin top left; drawn over the scene in the order given. Each call may
    // place its local coordinates through a frame (rotated, scaled UI rects; world labels).
    void AddRect(float x, float y, float w, float h, engine::Color color, const Frame2D& frame = {});
    void AddTriangle(const float xy[6], engine::Color color, const Frame2D& frame = {});
    struct PicturePoint {
        float x, y;  // local coordinates
        float u, v;  // 0..1 across the picture, v down
    };
    void AddPictureTriangle(const PicturePoint p[3], const PictureRegion& picture, engine::Color tint, const Frame2D& frame = {});
    // A picture stretched over the rect; nine-sliced with `border` local units when the picture has a
    // frame border.
    void AddPicture(float x, float y, float w, float h, const PictureRegion& picture, engine::Color tint, float border,
                    const Frame2D& frame = {});
    // Text with its top at y (the line's ascent below it).
    void AddText(const std::string& text, float x, float y, float pixelHeight, engine::Color color, const Frame2D& frame = {});
    float TextWidth(const std::string& text, float pixelHeight) const { return font_.Width(text, pixelHeight); }
    float TextAscent(float pixelHeight) const { return font_.Ascent(pixelHeight); }
    const PictureRegion* FindPicture(const std::string& name) const { return pictures_.Find(name); }
    const PictureAtlas& pictures() const { return pictures_; }

    void EndFrame();

    int drawCalls() const { return drawCalls_; }
    int samples() const { return samples_; }  // per pixel of the frame target (1: none)
    // Samples per pixel to ask of the frame target (default 4; 1 draws straight into the window).
    // A software GL (llvmpipe) pays dearly for them: bench_desktop's render_frame_ms shows how much.
    void SetSamples(int wanted);
    int culledShapes() const { return culled_; }
    size_t triangles() const { return triangles_; }  // 3D triangles sent to the GL (before face culling)
    int width() const { return width_; }
    int height() const { return height_; }
    // The finished frame's pixels, RGB, rows top down.
    std::vector<unsigned char> ReadPixels() const;
    // Reads the back buffer of the finished frame into an RGB PNG.
    bool Screenshot(const std::string& path, std::string& error) const;
    static bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
                         std::string& error);

private:
    struct Instance {
        float rows[12];  // the model matrix's first three rows
        float color[4];
        float style[4];  // lit, soft edge, determinant sign, depth in the view (solids' order)
    };
    // Mesh slots: the shapes' unit meshes (kind by kind, each cut), then the models' parts.
    static constexpr size_t kShapeSlots = static_cast<size_t>(MeshKind::Count) * kMeshDetails;
    static constexpr size_t kCulled = static_cast<size_t>(-1);
    struct Transparent {
        size_t slot;
        Instance instance;
        float depth;
    };
    struct Vertex2D {
        float x, y, u, v;
        float r, g, b, a;
        float picture;  // 0: font atlas alpha (glyphs, solid), 1: picture atlas colour
    };
    static Instance MakeInstance(const Mat4& model, engine::Color color, ShapeStyle style);
    // Shadows blend like see-through shapes and are pulled towards the eye, so a shadow lying on a
    // ground plane or a path at its height never fights it for the pixel (stripes).
    enum class Pass { Solid, SolidMirrored, Grass, Shadow, Blended };
    struct Batch {
        size_t slot, first, count;
        Pass pass;
    };
    void Queue(size_t slot, const Instance* data, size_t count, Pass pass);
    void DrawBatch(const Batch& batch, GLuint program);
    // The mesh slot to draw a shape with, or kCulled when it lies outside the view.
    size_t SlotFor(MeshKind kind, const Mat4& model, float& depth) const;
    // Whether a sphere of the model's space lies in the view, and its depth.
    bool InView(engine::Vector3 centre, float radius, const Mat4& model, float& depth, float& pixels) const;
    size_t UploadMesh(const IndexedMesh& mesh, bool twoSided);
    void QueueInstance(size_t slot, const Instance& instance, float depth, bool opaque);
    void DrawScreen();
    // The multisampled frame target at the frame's size; false (draw straight into the window) when
    // the GL offers no samples.
    bool UseFrameTarget(int width, int height);
    // Resolves the samples into the window's back buffer.
    void ResolveFrameTarget();
    // A one-sample target of the frame's size for a GL that cannot resolve into the window's format.
    bool MakeResolveTarget();
    void ReleaseFrameTarget();
    void Push2D(const Frame2D& frame, float x, float y, float u, float v, engine::Color c, float picture = 0);

    // Solids and shadows; see-through shapes (their closed ones drop their far faces in the shader).
    GLuint solidProgram_ = 0, seeThroughProgram_ = 0, uiProgram_ = 0;
    struct MeshSlot {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indices = 0;
        bool twoSided = false;
        engine::Vector3 centre;  // a sphere round the mesh, in its own space
        float radius = 0;
    };
    std::vector<MeshSlot> meshes_;
    GrassLayer grass_;
    std::string modelsDirectory_;
    std::map<std::string, std::optional<RendererModel>> models_;  // by name; empty: could not load

    GLuint instanceVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
    Font font_;
    PictureAtlas pictures_;
    GLuint fontTexture_ = 0, pictureTexture_ = 0;
    std::vector<std::string> warnings_;

    int width_ = 0, height_ = 0;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = 1, wantedSamples_ = 4;
    bool targetBound_ = false;
    enum class Resolve { Unknown, Direct, ThroughCopy };
    Resolve resolve_ = Resolve::Unknown;
    Mat4 view_, projection_;
    Light light_;
    std::array<engine::Vector4, 6> frustum_{};  // planes: inside where dot(xyz, p) + w >= 0
    std::vector<std::vector<Instance>> opaque_, mirrored_;  // by slot
    std::vector<Instance> shadows_;
    std::vector<Transparent> transparent_;
    std::vector<Instance> frameInstances_;  // what EndFrame uploads
    std::vector<Batch> batches_;
    std::vector<Vertex2D> ui_;
    int drawCalls_ = 0;
    int culled_ = 0;
    size_t triangles_ = 0;
};

}  // namespace desktop
