#pragma once
// Where a world label goes on the screen. World labels (prices over zones, signs, pickup texts)
// face the camera and keep a legible size however far their object stands; a label near an edge
// slides inside the screen instead of being cut off, and one that would lie under the HUD's top
// panels (the cash, the carry counters) slides below them. A label whose object is well off the
// screen is not drawn: a label at the edge for something out of sight would mislead, and neither is
// one that slid onto a nearer label (its object lies under a panel or past the edge).
#include <vector>

namespace desktop {

// Window pixels, y down; x0 <= x1, y0 <= y1.
struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Font size in pixels below which no world label is drawn, for a screen this many pixels tall: 24
// at 960, so the capitals and digits of a price stand at least 14 pixels tall on a 540x960 phone.
float MinLabelPixels(int screenHeight);

// Moves `box` inside `screen` (less a small margin) and below every `covered` rect it meets
// (`moved` tells whether it had to move). False when the box lies further outside the screen than
// its own size: then it is not drawn.
bool PlaceLabel(PixelRect& box, const PixelRect& screen, const std::vector<PixelRect>& covered, bool* moved = nullptr);

}  // namespace desktop
