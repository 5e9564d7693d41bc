#pragma once
// Everything one frame shows, in order: the scene through the main camera, the canvases placed in
// the world, the world labels, then the screen's canvases (the HUD) on top.
#include "app/desktop/renderer.h"
#include "app/desktop/scene_view.h"
#include "app/desktop/ui_view.h"
#include "platform/ui/ui_system.h"

namespace desktop {

class FrameView {
public:
    explicit FrameView(Renderer& renderer) : renderer_(renderer), scene_(renderer), ui_(renderer) {}

    // Draws the engine's current state into the back buffer of a `width` x `height` framebuffer.
    void Draw(int width, int height) {
        const std::vector<engine::UiDrawItem> items = engine::UiSystem::Get().DrawList();
        const engine::Camera* camera = scene_.Draw(width, height);
        ui_.DrawWorldCanvases(items, camera, height);
        scene_.DrawLabels(ui_.HudRects(items, height));
        ui_.DrawScreenCanvases(items, camera, height);
        renderer_.EndFrame();
    }
    const SceneCounts& counts() const { return scene_.counts(); }

private:
    Renderer& renderer_;
    SceneView scene_;
    UiView ui_;
};

}  // namespace desktop
