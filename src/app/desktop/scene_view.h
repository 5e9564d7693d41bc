#pragma once
// Turns the engine's state into the renderer's 3D draws for one frame, through the platform's main
// camera (its pose after the rigs' blend, its field of view): every active Shape with its colour,
// size, offset and rotation (moved by its character's procedural motion), blob shadows under
// movers (rigid bodies, navigation agents, animated characters), particles as billboards, line
// renderers as ribbons, the instanced meshes game code recorded this frame (grass, bent by
// "_Trample" and "_CollisionBending" on the GPU), and world-space labels, facing the camera and placed on the
// screen by label_placement.h. It decides nothing: what is active shows, what is not does not.
// An object with a loaded Model draws it instead of its own shapes. An item riding a carrier (a bundle on the farmer's back) casts no shadow of its own: the
// carrier's covers it.
#include <string>
#include <vector>

#include "app/desktop/label_placement.h"
#include "app/desktop/renderer.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class ParticleSystem;
class RichTextLabel;
class Shape;
struct InstancedMesh;
}  // namespace engine

namespace desktop {

struct SceneCounts {
    int shapes = 0, shadows = 0, particles = 0, lineSegments = 0, instances = 0, labels = 0;
};

class SceneView {
public:
    explicit SceneView(Renderer& renderer) : renderer_(renderer) {}

    // Begins the renderer's frame (cleared to the camera's background) and adds this frame's scene.
    // Returns the camera it drew through (null when the scene has none: then only the UI shows).
    const engine::Camera* Draw(int width, int height);
    // Adds the world labels of the last Draw, over all added since (the world's canvases: a price
    // is never hidden by its zone's ring). They never lie under the `hud` rects (what the UI draws
    // over the world, window pixels).
    void DrawLabels(const std::vector<PixelRect>& hud = {});
    const SceneCounts& counts() const { return counts_; }

private:
    struct Label {
        const engine::RichTextLabel* label;
        float depth;
        bool figure;  // a price or a counter (label_placement.h)
    };
    struct Eye {
        Mat4 view, projection;
        engine::Vector3 position, right, up, forward;
        const engine::Camera* camera = nullptr;
    };
    void SetUpCamera(const engine::Camera* camera, int width, int height);
    void DrawObject(const engine::GameObject& object);
    void DrawShape(const engine::Shape& shape, const Mat4& objectMatrix);
    // A model in place of the object's shapes, tinted where its parts are the coat.
    void DrawModel(const RendererModel& model, const engine::GameObject& object);
    void DrawShadow(const engine::GameObject& object, const std::vector<const engine::Shape*>& shapes);
    void DrawParticles(const engine::ParticleSystem& system);
    void DrawLine(const engine::LineRenderer& line);
    void DrawInstanced(const engine::InstancedMesh& batch);
    // Grass tufts, posed and lit on the GPU (grass_layer.h).
    void DrawGrass(const engine::InstancedMesh& batch, const GrassLook& look);
    // The object's world matrix with its character's pose applied.
    Mat4 PosedMatrix(const engine::GameObject& object) const;
    bool Project(engine::Vector3 world, float& x, float& y, float& depth) const;

    Renderer& renderer_;
    Eye eye_;
    int width_ = 0, height_ = 0;
    Light light_;
    bool haveLight_ = false;
    std::vector<Label> labels_;
    std::vector<const engine::Shape*> objectShapes_;  // scratch
    // Keys of grass handed over for one frame only, apart from the engine's batch ids.
    static constexpr uint64_t kOneFrameGrass = uint64_t(1) << 63;
    uint64_t oneFrameGrass_ = 0;
    std::vector<GrassInstance> grassScratch_;
    SceneCounts counts_;
};

}  // namespace desktop
