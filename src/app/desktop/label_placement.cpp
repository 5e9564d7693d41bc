#include "app/desktop/label_placement.h"

#include <algorithm>

namespace desktop {

namespace {
constexpr float kMargin = 4;  // pixels kept free at the screen's edges and under the HUD's panels
constexpr float kMinLabelPixelsAt960 = 24;

void Shift(PixelRect& box, float dx, float dy) {
    box.x0 += dx, box.x1 += dx;
    box.y0 += dy, box.y1 += dy;
}

// Moves the span [lo, hi] inside [min, max]; a span longer than the room keeps its start at min.
float Inside(float lo, float hi, float min, float max) {
    if (hi > max) return std::max(max - hi, min - lo);
    if (lo < min) return min - lo;
    return 0;
}
}  // namespace

float MinLabelPixels(int screenHeight) { return kMinLabelPixelsAt960 * float(screenHeight) / 960.0f; }

bool PlaceLabel(PixelRect& box, const PixelRect& screen, const std::vector<PixelRect>& covered, bool* moved) {
    float w = box.width(), h = box.height();
    if (box.x1 < screen.x0 - w || box.x0 > screen.x1 + w || box.y1 < screen.y0 - h || box.y0 > screen.y1 + h) return false;
    PixelRect room{screen.x0 + kMargin, screen.y0 + kMargin, screen.x1 - kMargin, screen.y1 - kMargin};
    float dx = Inside(box.x0, box.x1, room.x0, room.x1), dy = Inside(box.y0, box.y1, room.y0, room.y1);
    Shift(box, dx, dy);
    bool shifted = dx != 0 || dy != 0;
    // The panels hang from the top of the screen: a label meeting one goes below it. Top to bottom,
    // so a label pushed under one panel still clears the next.
    std::vector<PixelRect> panels = covered;
    std::sort(panels.begin(), panels.end(), [](const PixelRect& a, const PixelRect& b) { return a.y0 < b.y0; });
    for (const PixelRect& panel : panels)
        if (box.Overlaps(panel)) {
            Shift(box, 0, panel.y1 + kMargin - box.y0);
            shifted = true;
        }
    if (moved != nullptr) *moved = shifted;
    return true;
}

}  // namespace desktop
