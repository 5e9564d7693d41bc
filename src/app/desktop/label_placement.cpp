#include "app/desktop/label_placement.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr float kMargin = 4;  // pixels kept free at the screen's edges
constexpr float kGap = 2;     // pixels kept between two labels
constexpr float kMinLabelPixelsAt960 = 24;
constexpr float kMaxStep = 1.25f;   // of a label's height: how far it may step out of a nearer one's way
constexpr float kFadeBand = 0.5f;   // of a label's height: the distance to the HUD over which it fades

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

bool WellOffScreen(const PixelRect& box, const PixelRect& screen) {
    float w = box.width(), h = box.height();
    return box.x1 < screen.x0 - w || box.x0 > screen.x1 + w || box.y1 < screen.y0 - h || box.y0 > screen.y1 + h;
}

bool OverlapsAny(const PixelRect& box, const std::vector<LabelSpot>& spots) {
    return std::any_of(spots.begin(), spots.end(), [&](const LabelSpot& s) { return s.shown && s.box.Overlaps(box); });
}

// The smallest step up or down (within the limit, inside `room`) that takes `box` clear of every
// label already shown; false when there is none.
bool StepClear(PixelRect& box, const PixelRect& room, const std::vector<LabelSpot>& spots) {
    std::vector<float> steps{0};
    for (const LabelSpot& s : spots)
        if (s.shown && s.box.x0 < box.x1 && box.x0 < s.box.x1) {
            steps.push_back(s.box.y0 - kGap - box.y1);  // above it
            steps.push_back(s.box.y1 + kGap - box.y0);  // below it
        }
    std::stable_sort(steps.begin(), steps.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    for (float dy : steps) {
        if (std::fabs(dy) > kMaxStep * box.height()) break;
        PixelRect moved = box;
        Shift(moved, 0, dy);
        // A step must stay on the screen (a label taller than the screen stays where it slid).
        if (dy != 0 && (moved.y0 < room.y0 || moved.y1 > room.y1)) continue;
        if (OverlapsAny(moved, spots)) continue;
        box = moved;
        return true;
    }
    return false;
}

// 1 clear of the HUD, falling to 0 as the box comes within its fade band of a HUD rect.
float HudAlpha(const PixelRect& box, const std::vector<PixelRect>& hud) {
    float alpha = 1, band = kFadeBand * box.height();
    for (const PixelRect& r : hud) {
        float dx = std::max({r.x0 - box.x1, box.x0 - r.x1, 0.0f});
        float dy = std::max({r.y0 - box.y1, box.y0 - r.y1, 0.0f});
        alpha = std::min(alpha, std::hypot(dx, dy) / band);
    }
    return alpha;
}
}  // namespace

bool IsFigure(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

float MinLabelPixels(int screenHeight) { return kMinLabelPixelsAt960 * float(screenHeight) / 960.0f; }

std::vector<LabelSpot> PlaceLabels(const std::vector<PixelRect>& boxes, const PixelRect& screen,
                                   const std::vector<PixelRect>& hud) {
    const PixelRect room{screen.x0 + kMargin, screen.y0 + kMargin, screen.x1 - kMargin, screen.y1 - kMargin};
    std::vector<LabelSpot> spots;
    spots.reserve(boxes.size());
    for (PixelRect box : boxes) {
        LabelSpot spot;
        if (!WellOffScreen(box, screen)) {
            Shift(box, Inside(box.x0, box.x1, room.x0, room.x1), Inside(box.y0, box.y1, room.y0, room.y1));
            if (StepClear(box, room, spots)) {
                spot.box = box;
                spot.alpha = HudAlpha(box, hud);
                spot.shown = spot.alpha > 0;
            }
        }
        spots.push_back(spot);
    }
    return spots;
}

}  // namespace desktop
