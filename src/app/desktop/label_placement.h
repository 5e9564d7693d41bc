#pragma once
// Where world labels go on the screen. World labels (prices over zones, signs, counters) face the
// camera and keep a legible size however far their object stands. They are laid out together,
// figures first (prices and counters, whose text holds a digit: what the player must read), then
// captions (a station's name, "HIRE A WORKER"), each kind nearest first:
// - a label near a screen edge slides inside the screen instead of being cut off; one whose object
//   is well off the screen is not drawn (a label at the edge for something out of sight would
//   mislead);
// - a label that meets one placed before it steps up or down out of its way (a zone's title and its price,
//   two neighbouring signs), by no more than its own height; one that would have to go further is
//   left out rather than drawn over the other or far from its object;
// - the HUD covers the world: a label never lies under a HUD rect (the cash, the counters, the
//   offers, a banner). Sliding it out from under would pile labels up far from their objects, so
//   it fades as it nears one and is gone once it touches it, as if it passed behind.
#include <string>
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

// A price or a counter rather than a caption: the text holds a digit.
bool IsFigure(const std::string& text);

struct LabelSpot {
    bool shown = false;
    PixelRect box;      // where it is drawn (the size stays)
    float alpha = 0;    // 1, less while it nears a HUD rect
};

// Lays out `boxes` (where each label would stand, in the order above) on `screen` with the `hud`
// rects drawn over it; one spot per box, in the same order.
std::vector<LabelSpot> PlaceLabels(const std::vector<PixelRect>& boxes, const PixelRect& screen,
                                   const std::vector<PixelRect>& hud);

}  // namespace desktop
