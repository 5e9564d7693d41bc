/*
 * Turns laid-out UI items into the renderer's rects, pictures and text. Each item is reduced to a
 * RectFrame, whose axes carry local units with y running down onto window pixels, so the drawing
 * code works in local units whether the rect is scaled, turned or standing in the world. World and
 * screen canvases take the same path through DrawCanvases in separate passes, told apart by a
 * flag, and the joysticks follow the screen pass. DrawLabel takes any such frame, so text that
 * does not come from a canvas can use it too.
 */
#include "app/desktop/ui_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/desktop/screen_mapping.h"
#include "app/desktop/text_layout.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/input/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace desktop {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;
// A picture's frame border in local units per unit of border fraction: the SVG sources are 128 units wide.
constexpr float kPictureUnits = 128;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A part of the rect, with its matching part of the picture; a plain rect when there is no picture.
void Quad(Renderer& r, const PictureRegion* picture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
          float v1, Color color, const Frame2D& frame) {
    if (picture == nullptr) {
        r.AddRect(x0, y0, x1 - x0, y1 - y0, color, frame);
        return;
    }
    // The corners run around the rect from its top left, and the two triangles share the diagonal
    // from a to c.
    Renderer::PicturePoint a{x0, y0, u0, v0}, b{x1, y0, u1, v0}, c{x1, y1, u1, v1}, d{x0, y1, u0, v1};
    const Renderer::PicturePoint first[3] = {a, b, c}, second[3] = {a, c, d};
    r.AddPictureTriangle(first, *picture, color, frame);
    r.AddPictureTriangle(second, *picture, color, frame);
}

// A pie of the rect from the fill origin (0 bottom, 1 right, 2 top, 3 left) through fill * 360
// degrees: a fan from the centre through the points where the sweep meets the rect's edge.
void RadialFill(Renderer& r, const PictureRegion* picture, float x, float y, float w, float h, float fill, int origin,
                bool clockwise, Color color, const Frame2D& frame) {
    if (fill <= 0) return;
    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
    // The double modulo folds any origin into 0 to 3, negative ones too: -1 becomes 3.
    float start = starts[((origin % 4) + 4) % 4], sweep = fill * 2 * kPi, dir = clockwise ? -1.0f : 1.0f;
    // Angles swept so far, measured from the start. Rect corners inside the sweep are added so the
    // fan follows the edge instead of cutting across them: a quarter clockwise from the top gets
    // 0, 45 and 90 degrees, which make two triangles.
    std::vector<float> offsets = {0};
    for (int k = 0; k < 4; ++k) {
        float corner = kPi / 4 + float(k) * kPi / 2;
        // The two extra turns keep the value positive, since fmod would carry a negative sign
        // through to the offset.
        float offset = std::fmod(dir * (corner - start) + 4 * kPi, 2 * kPi);
        if (offset > 0 && offset < sweep) offsets.push_back(offset);
    }
    // The corners were visited in a fixed order that need not be the order of the sweep, and the
    // fan joins neighbours in the list.
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);

    auto edgePoint = [&](float offset) {
        float angle = start + dir * offset;
        // Dividing by the larger component carries the direction out to the edge of a square,
        // which is then stretched to the rect. On a 200 by 100 rect the 45 degree ray therefore
        // meets the top right corner. The divisor is at least about 0.7, so it is never zero.
        float dx = std::cos(angle), dy = std::sin(angle), m = std::max(std::fabs(dx), std::fabs(dy));
        float u = (dx / m + 1) / 2, v = (1 - dy / m) / 2;  // y up in the pie, v down in the picture
        return Renderer::PicturePoint{x + u * w, y + v * h, u, v};
    };
    Renderer::PicturePoint centre{x + w / 2, y + h / 2, 0.5f, 0.5f};
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        const Renderer::PicturePoint tri[3] = {centre, edgePoint(offsets[i]), edgePoint(offsets[i + 1])};
        if (picture != nullptr) {
            r.AddPictureTriangle(tri, *picture, color, frame);
        } else {
            const float xy[6] = {tri[0].x, tri[0].y, tri[1].x, tri[1].y, tri[2].x, tri[2].y};
            r.AddTriangle(xy, color, frame);
        }
    }
}

// A round knob or ring where there is no picture for it.
void Disc(Renderer& r, float cx, float cy, float radius, Color color, const Frame2D& frame) {
    const int segments = 32;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / segments, a1 = 2 * kPi * float(i + 1) / segments;
        const float xy[6] = {cx, cy, cx + radius * std::cos(a0), cy + radius * std::sin(a0), cx + radius * std::cos(a1),
                             cy + radius * std::sin(a1)};
        r.AddTriangle(xy, color, frame);
    }
}

}  // namespace

// The corners come in the order bottom left, top left, top right, bottom right, already in window
// pixels; the fourth is not read. Each axis is the pixel step for one local unit: a rect 100 units
// wide that covers 200 pixels gets an x axis of (2, 0).
RectFrame FrameFromCorners(const Vector2 corners[4], Vector2 size, float fallbackScale) {
    const Vector2 bl = corners[0], tl = corners[1], tr = corners[2];
    Vector2 axisX = size.x > 1e-4f ? (tr - tl) / size.x : Vector2{};
    Vector2 axisY = size.y > 1e-4f ? (bl - tl) / size.y : Vector2{};
    // A rect without width or height still places its text: take the other axis turned a quarter.
    if (axisX.sqrMagnitude() < 1e-12f) axisX = axisY.sqrMagnitude() > 1e-12f ? Vector2{-axisY.y, axisY.x} : Vector2{fallbackScale, 0};
    // Needs the x axis settled first, since that may itself be the fallback. An x axis of (2, 0)
    // gives (0, 2), which points down the window.
    if (axisY.sqrMagnitude() < 1e-12f) axisY = Vector2{-axisX.y, axisX.x};
    RectFrame out;
    out.frame = Frame2D{tl.x, tl.y, axisX.x, axisX.y, axisY.x, axisY.y};
    out.size = size;
    return out;
}

Color SelectableTint(const engine::Graphic& graphic) {
    const engine::Selectable* selectable = graphic.GetComponent<engine::Selectable>();
    if (selectable == nullptr || !selectable->enabled()) return Color::white();
    // A selectable that names another graphic as its target leaves this one untinted; with no
    // target set, the graphic on its own object takes the tint.
    const engine::Graphic* target = selectable->targetGraphic.get();
    if (target != nullptr && target != &graphic) return Color::white();
    // Tested before the press, so a selectable that is not interactable looks the same whether
    // pressed or not.
    if (!selectable->interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (selectable->isPressed()) return {0.78f, 0.78f, 0.78f, 1};
    return Color::white();
}

void DrawLabel(Renderer& renderer, const engine::TextGraphic& label, const RectFrame& rect, Color tint, bool wrap) {
    float size = label.fontSize;
    if (size <= 0) return;
    std::vector<engine::TextRun> runs = label.runs();
    // Tinting comes before layout, so neighbouring pieces are joined by the colours they are drawn
    // in.
    for (engine::TextRun& run : runs) run.color = Multiply(run.color, tint);
    TextBlock block = LayOutText(runs, size, rect.size, label.alignment, wrap ? rect.size.x : 0,
                                 [&](const std::string& s) { return renderer.TextWidth(s, size); });
    // Centres the font's height within its line: a size of 20 has a line height of 23, so the text
    // starts 1.5 units down.
    float inset = (block.lineHeight - size) / 2;
    for (const PlacedRun& run : block.runs)
        if (run.color.a > 0.001f) renderer.AddText(run.text, run.x, run.y + inset, size, run.color, rect.frame);
}

bool UiView::RectFrameOf(const engine::RectTransform& rect, const engine::Camera* camera, bool worldSpace,
                         int framebufferHeight, RectFrame& out) const {
    std::array<engine::Vector3, 4> world = rect.GetWorldCorners();
    Vector2 corners[4];
    for (size_t i = 0; i < 4; ++i) {
        engine::Vector3 screen = world[i];
        if (worldSpace) {
            if (camera == nullptr) return false;
            screen = camera->WorldToScreenPoint(world[i]);
            // One corner at or behind the camera rejects the whole rect, because its projected
            // point could not be joined to the others. The output is left untouched on every
            // failure.
            if (screen.z <= 0) return false;
        }
        corners[i] = ScreenToWindow({screen.x, screen.y}, framebufferHeight);
    }
    // A rect of some size whose corners meet is scaled to nothing (a wipe or pop-up at scale 0).
    Vector2 size = rect.rect().size;
    bool hasSize = size.x > 1e-4f || size.y > 1e-4f;
    // Both edges must have collapsed. A rect that has no size of its own passes, so that its text
    // can still be placed.
    if (hasSize && (corners[2] - corners[1]).sqrMagnitude() < 1e-8f && (corners[0] - corners[1]).sqrMagnitude() < 1e-8f)
        return false;
    const engine::Canvas* canvas = rect.rootCanvas();
    out = FrameFromCorners(corners, size, canvas ? canvas->scaleFactor() : 1);
    return true;
}

void UiView::DrawWorldCanvases(const std::vector<engine::UiDrawItem>& items, const engine::Camera* camera,
                               int framebufferHeight) {
    DrawCanvases(items, camera, framebufferHeight, true);
}

void UiView::DrawScreenCanvases(const std::vector<engine::UiDrawItem>& items, const engine::Camera* camera,
                                int framebufferHeight) {
    DrawCanvases(items, camera, framebufferHeight, false);
    // Comes after the screen canvases so that the sticks lie over them.
    DrawJoysticks(framebufferHeight);
}

void UiView::DrawCanvases(const std::vector<engine::UiDrawItem>& items, const engine::Camera* camera,
                          int framebufferHeight, bool worldSpace) {
    for (const engine::UiDrawItem& item : items) {
        const engine::RectTransform* rect = item.graphic->rectTransform();
        // An item without a canvas counts as screen space. Items are drawn in the order given, so
        // later ones cover earlier ones.
        bool inWorld = item.canvas != nullptr && item.canvas->renderMode == engine::RenderMode::WorldSpace;
        if (rect == nullptr || inWorld != worldSpace) continue;
        RectFrame frame;
        if (!RectFrameOf(*rect, camera, worldSpace, framebufferHeight, frame)) continue;
        Color tint = SelectableTint(*item.graphic);
        if (const auto* text = dynamic_cast<const engine::TextGraphic*>(item.graphic)) {
            DrawLabel(renderer_, *text, frame, tint, true);
        } else if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
            Color color = Multiply(image->color, tint);
            if (color.a > 0.001f) DrawImage(*image, frame, color);
        }
    }
}

std::vector<PixelRect> UiView::HudRects(const std::vector<engine::UiDrawItem>& items, int framebufferHeight) const {
    std::vector<PixelRect> rects;
    for (const engine::UiDrawItem& item : items) {
        const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
        // Only images that show, after their selectable's tint, keep labels away; text on its own
        // does not.
        if (image == nullptr || Multiply(image->color, SelectableTint(*image)).a <= 0.01f || item.canvas == nullptr ||
            item.canvas->renderMode == engine::RenderMode::WorldSpace)
            continue;
        // Grows into the upright box around the four corners, so a turned image claims more than
        // it covers. Images without width or height are dropped below.
        PixelRect box{1e30f, 1e30f, -1e30f, -1e30f};
        for (const engine::Vector3& corner : item.corners) {
            Vector2 p = ScreenToWindow({corner.x, corner.y}, framebufferHeight);
            box.x0 = std::min(box.x0, p.x), box.x1 = std::max(box.x1, p.x);
            box.y0 = std::min(box.y0, p.y), box.y1 = std::max(box.y1, p.y);
        }
        if (box.width() > 0 && box.height() > 0) rects.push_back(box);
    }
    return rects;
}

void UiView::DrawImage(const engine::Image& image, const RectFrame& rect, Color color) {
    const PictureRegion* picture = image.sprite.empty() ? nullptr : renderer_.FindPicture(image.sprite);
    float x = 0, y = 0, w = rect.size.x, h = rect.size.y;
    if (picture != nullptr && image.preserveAspect) {
        // The pictures are square: fit the largest square in the rect, centred.
        float side = std::min(w, h);
        // A rect of 200 by 100 gives a side of 100 at x = 50, y = 0. The offsets are worked out
        // before w and h are overwritten.
        x = (w - side) / 2, y = (h - side) / 2, w = h = side;
    }
    float f = image.fill01();
    switch (image.fillMethod) {
        case engine::FillMethod::None:
            if (picture != nullptr)
                renderer_.AddPicture(x, y, w, h, *picture, color, picture->border * kPictureUnits, rect.frame);
            else
                renderer_.AddRect(x, y, w, h, color, rect.frame);
            break;
        case engine::FillMethod::Horizontal:
            // Origin 1 fills from the right, anything else from the left. The picture is cut, not
            // squeezed: a fill of 0.25 over a width of 100 from the right covers x from 75 to 100
            // and u from 0.75 to 1.
            if (image.fillOrigin == 1)
                Quad(renderer_, picture, x + w * (1 - f), y, x + w, y + h, 1 - f, 0, 1, 1, color, rect.frame);
            else
                Quad(renderer_, picture, x, y, x + w * f, y + h, 0, 0, f, 1, color, rect.frame);
            break;
        case engine::FillMethod::Vertical:
            // Origin 1 fills from the top, anything else from the bottom. As y runs down, a
            // quarter fill from the bottom of a height of 100 covers y from 75 to 100.
            if (image.fillOrigin == 1)
                Quad(renderer_, picture, x, y, x + w, y + h * f, 0, 0, 1, f, color, rect.frame);
            else
                Quad(renderer_, picture, x, y + h * (1 - f), x + w, y + h, 0, 1 - f, 1, 1, color, rect.frame);
            break;
        case engine::FillMethod::Radial360:
            RadialFill(renderer_, picture, x, y, w, h, f, image.fillOrigin, image.fillClockwise, color, rect.frame);
            break;
    }
}

void UiView::DrawJoysticks(int framebufferHeight) {
    struct Part {
        const engine::RectTransform* rect;
        const char* picture;
        Color fallback;
    };
    for (const engine::Joystick* stick : engine::FindObjectsOfType<engine::Joystick>()) {
        // The background comes before the handle so that the handle lies on top. The colours are
        // used only when the renderer has no picture of that name.
        const Part parts[2] = {{stick->background.get(), "joystick-ring", {0, 0, 0, 0.25f}},
                               {stick->handle.get(), "joystick-handle", {1, 1, 1, 0.9f}}};
        for (const Part& part : parts) {
            // A part with a graphic of its own was drawn with the rest of the UI.
            if (part.rect == nullptr || !part.rect->gameObject()->activeInHierarchy() ||
                part.rect->GetComponent<engine::Graphic>() != nullptr)
                continue;
            const engine::Canvas* canvas = part.rect->rootCanvas();
            bool worldSpace = canvas != nullptr && canvas->renderMode == engine::RenderMode::WorldSpace;
            RectFrame frame;
            // Uses the main camera rather than the one handed to the canvas pass; it matters only
            // for a stick on a world canvas.
            if (!RectFrameOf(*part.rect, engine::Camera::main(), worldSpace, framebufferHeight, frame)) continue;
            if (const PictureRegion* picture = renderer_.FindPicture(part.picture))
                renderer_.AddPicture(0, 0, frame.size.x, frame.size.y, *picture, Color::white(), 0, frame.frame);
            else
                Disc(renderer_, frame.size.x / 2, frame.size.y / 2, std::min(frame.size.x, frame.size.y) / 2, part.fallback,
                     frame.frame);
        }
    }
}

}  // namespace desktop
