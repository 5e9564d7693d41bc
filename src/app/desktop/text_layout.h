#pragma once
// Lays rich-text runs out in a label's box: breaks at newlines, wraps at spaces when a line would
// overflow the box's width, and aligns the lines by the label's anchor. Units are the label's own
// (canvas units, or world-label units); y runs down from the top of the box.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace desktop {

struct PlacedRun {
    std::string text;
    engine::Color color;
    float x = 0, y = 0;  // the run's left edge and its line's top
};

struct TextBlock {
    std::vector<PlacedRun> runs;
    float lineHeight = 0;
    int lines = 0;
};

// `measure(text)` is the width of `text` at `fontSize`. A wrap width <= 0 never wraps.
TextBlock LayOutText(const std::vector<engine::TextRun>& runs, float fontSize, engine::Vector2 box,
                     engine::TextAnchor anchor, float wrapWidth, const std::function<float(const std::string&)>& measure);

// Line spacing as a multiple of the font size.
inline constexpr float kLineSpacing = 1.15f;

}  // namespace desktop
