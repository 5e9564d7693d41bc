#pragma once
// Draws the platform's UI as the UI system lists it (world-space canvases, then screen-space ones,
// each in sorting and sibling order): images with their picture, colour and fill, texts with their
// colour runs, pressed and disabled tints of buttons and toggles, and the joystick's ring and knob
// when they have no picture of their own. It reads the UI's state and changes none of it.
#include <vector>

#include "app/desktop/label_placement.h"
#include "app/desktop/renderer.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine {
class Camera;
class Image;
class Graphic;
class RectTransform;
}  // namespace engine

namespace desktop {

// A rect's local frame: x right from its left edge, y down from its top edge, in the rect's own units.
struct RectFrame {
    Frame2D frame;
    engine::Vector2 size;
};

// The frame of four window-pixel corners (bottom left, top left, top right, bottom right) of a
// rect `size` units large.
RectFrame FrameFromCorners(const engine::Vector2 corners[4], engine::Vector2 size, float fallbackScale);

// A label's runs laid out in its box and drawn through the frame.
void DrawLabel(Renderer& renderer, const engine::TextGraphic& label, const RectFrame& rect, engine::Color tint, bool wrap);

class UiView {
public:
    explicit UiView(Renderer& renderer) : renderer_(renderer) {}
    // The canvases placed in the world (a zone's ring, a machine's countdown), projected by
    // `camera` (may be null: they are skipped).
    // `items` is the UI system's draw list of the frame (one list serves every pass).
    void DrawWorldCanvases(const std::vector<engine::UiDrawItem>& items, const engine::Camera* camera, int framebufferHeight);
    // The screen's canvases, the HUD, over everything else.
    void DrawScreenCanvases(const std::vector<engine::UiDrawItem>& items, const engine::Camera* camera, int framebufferHeight);
    // What the UI draws over the world, which world labels never lie under: the visible images of
    // the screen-space canvases (the cash, the counters, the offers, a banner, an open panel), in
    // window pixels.
    std::vector<PixelRect> HudRects(const std::vector<engine::UiDrawItem>& items, int framebufferHeight) const;

private:
    void DrawCanvases(const std::vector<engine::UiDrawItem>& items, const engine::Camera* camera, int framebufferHeight,
                      bool worldSpace);
    void DrawImage(const engine::Image& image, const RectFrame& rect, engine::Color color);
    void DrawJoysticks(int framebufferHeight);
    bool RectFrameOf(const engine::RectTransform& rect, const engine::Camera* camera, bool worldSpace,
                     int framebufferHeight, RectFrame& out) const;

    Renderer& renderer_;
};

// Pressed and disabled tints of a selectable's target graphic (white when none applies).
engine::Color SelectableTint(const engine::Graphic& graphic);

}  // namespace desktop
