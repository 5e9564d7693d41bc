#pragma once
// The rich-text subset labels understand: <color=#RRGGBB> / <color=#RRGGBBAA> / <color=name> ...
// </color> (nested), and <b>, <i>, <u>, <s>, <size=n> with their closing tags, which are dropped.
// Anything else in angle brackets is shown as written.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// The text a reader sees, tags removed.
std::string StripRichText(const std::string& text);
// Runs of one colour each, in order. A tag's colour replaces the base colour; its alpha is
// multiplied by the base alpha, so fading a label fades its coloured words too.
std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, ...).
bool ParseHtmlColor(const std::string& text, Color& color);

}  // namespace engine
