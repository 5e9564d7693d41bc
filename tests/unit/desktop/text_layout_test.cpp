// Laying labels out in their boxes, with a font where every character is 10 units wide. No window.
#include "app/desktop/text_layout.h"

#include <gtest/gtest.h>

namespace desktop_test {
namespace {

using desktop::LayOutText;
using desktop::TextBlock;
using engine::Color;
using engine::TextAnchor;
using engine::TextRun;

// Stands in for a real font's measuring function. It counts bytes, so the expected widths hold for
// ASCII text only.
float Monospace(const std::string& s) { return 10.0f * float(s.size()); }

// Rebuilds the visible lines from the positioned runs by joining neighbours that share a y. It
// relies on runs arriving line by line, and a line with no runs would not show up here.
std::vector<std::string> Lines(const TextBlock& block) {
    std::vector<std::string> lines;
    // A start value no real run has, so the first run always opens a line before lines.back() is
    // used.
    float y = -1e9f;
    for (const auto& run : block.runs) {
        // The comparison is exact: runs on one line must carry the identical y, or they would
        // count as separate lines.
        if (run.y != y) lines.emplace_back();
        y = run.y;
        lines.back() += run.text;
    }
    return lines;
}

// A wrap of 0 means no limit. The limit is inclusive: "Unlock the" is 10 characters, exactly 100
// wide, and stays whole at wrap 100. At 60, "the barn" would need 80, so it splits. The space at a
// wrap is dropped, while double spaces inside a line are kept.
TEST(TextLayout, WrapsAtSpacesAndBreaksAtNewlines) {
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Unlock the barn", 0, {"Unlock the barn"}},
        {"Unlock the barn", 100, {"Unlock the", "barn"}},
        {"Unlock the barn", 60, {"Unlock", "the", "barn"}},
        {"Milk\nEggs", 0, {"Milk", "Eggs"}},
        {"Supercalifragilistic x", 50, {"Supercalifragilistic", "x"}},  // a long word overflows alone
        {"a  b", 0, {"a  b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextBlock block = LayOutText({{c.text, Color::white()}}, 20, {200, 100}, TextAnchor::UpperLeft, c.wrap, Monospace);
        EXPECT_EQ(Lines(block), c.lines);
        // The block's own line count has to agree with the lines rebuilt from its runs.
        EXPECT_EQ(block.lines, int(c.lines.size()));
    }
}

TEST(TextLayout, AlignsLinesInTheBoxByTheAnchor) {
    struct Case {
        TextAnchor anchor;
        float x, y;  // of the single line "abcd" (40 wide, 23 high) in a 200 x 100 box
    };
    // Line height comes from the font size, not from the measuring function. At 23 high, the
    // middle rows start at (100 - 23) / 2 = 38.5 and the lower one at 77, with y growing
    // downwards.
    const float h = 20 * desktop::kLineSpacing;
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},         {TextAnchor::UpperCenter, 80, 0},          {TextAnchor::UpperRight, 160, 0},
        {TextAnchor::MiddleLeft, 0, (100 - h) / 2}, {TextAnchor::MiddleCenter, 80, (100 - h) / 2},
        {TextAnchor::LowerRight, 160, 100 - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        TextBlock block = LayOutText({{"abcd", Color::white()}}, 20, {200, 100}, c.anchor, 0, Monospace);
        ASSERT_EQ(block.runs.size(), 1u);
        EXPECT_FLOAT_EQ(block.runs[0].x, c.x);
        EXPECT_FLOAT_EQ(block.runs[0].y, c.y);
    }
    // With no box (a world label), the anchor sits on the point: centred lines straddle x = 0.
    TextBlock centred = LayOutText({{"abcd", Color::white()}}, 20, {0, 0}, TextAnchor::MiddleCenter, 0, Monospace);
    // The same centring formula with a box of zero: (0 - 40) / 2 = -20.
    EXPECT_FLOAT_EQ(centred.runs[0].x, -20);
    EXPECT_FLOAT_EQ(centred.runs[0].y, -h / 2);
}

TEST(TextLayout, ColourRunsKeepTheirColourAcrossWrapsAndCentreAsOneLine) {
    const Color yellow{1, 0.85f, 0, 1};
    std::vector<TextRun> runs = {{"Price: ", Color::white()}, {"1,250 $", yellow}, {" now", Color::white()}};
    TextBlock block = LayOutText(runs, 20, {200, 100}, TextAnchor::UpperCenter, 130, Monospace);
    // "Price: 1,250" (120) fits the wrap of 130, " $" would not: "$ now" goes to the second line.
    ASSERT_EQ(Lines(block), (std::vector<std::string>{"Price: 1,250", "$ now"}));
    // Three runs go in and four come out, because the wrap falls inside the yellow one and each
    // half keeps its colour.
    ASSERT_EQ(block.runs.size(), 4u);
    EXPECT_EQ(block.runs[0].text, "Price: ");
    EXPECT_EQ(block.runs[0].color, Color::white());
    EXPECT_FLOAT_EQ(block.runs[0].x, (200 - 120) / 2.0f);
    EXPECT_EQ(block.runs[1].text, "1,250");
    EXPECT_EQ(block.runs[1].color, yellow);
    // The line starts at 40, and "Price: " with its trailing space adds 7 * 10, giving 110.
    EXPECT_FLOAT_EQ(block.runs[1].x, (200 - 120) / 2.0f + 70);
    EXPECT_EQ(block.runs[2].text, "$");
    EXPECT_EQ(block.runs[2].color, yellow);
    // Each line is centred by its own total width across colours: "$ now" is 50 wide, so it starts
    // at 75.
    EXPECT_FLOAT_EQ(block.runs[2].x, (200 - 50) / 2.0f);
    // This leading space survives because it falls mid-line, not at the wrap.
    EXPECT_EQ(block.runs[3].text, " now");
    EXPECT_GT(block.runs[2].y, block.runs[0].y);
}

}  // namespace
}  // namespace desktop_test
