// Where a world label lands on the screen: inside it, below the HUD's panels, or not at all.
#include <gtest/gtest.h>

#include "app/desktop/label_placement.h"

using desktop::PixelRect;

namespace {

const PixelRect kScreen{0, 0, 540, 960};
const std::vector<PixelRect> kPanels = {{160, 28, 380, 83}, {20, 108, 150, 153}};  // the cash, a counter

TEST(LabelPlacement, SlidesInsideTheScreenAndBelowThePanels) {
    struct Case {
        const char* why;
        PixelRect box;
        PixelRect expected;
        bool moved;
    };
    const Case cases[] = {
        {"in the open: stays", {200, 400, 300, 430}, {200, 400, 300, 430}, false},
        {"cut at the left edge: slides right to the margin", {-40, 400, 60, 430}, {4, 400, 104, 430}, true},
        {"cut at the right edge: slides left", {500, 400, 600, 430}, {436, 400, 536, 430}, true},
        {"cut at the bottom: slides up", {200, 950, 300, 980}, {200, 926, 300, 956}, true},
        {"under the cash panel: slides below it", {220, 60, 320, 90}, {220, 87, 320, 117}, true},
        {"above the screen and the panel: slides in, then below it", {220, -20, 320, 10}, {220, 87, 320, 117}, true},
        {"below the cash into the counter's column: clears both", {40, 70, 140, 110}, {40, 157, 140, 197}, true},
        {"beside the panels: stays", {400, 60, 500, 90}, {400, 60, 500, 90}, false},
    };
    for (const Case& c : cases) {
        PixelRect box = c.box;
        bool moved = false;
        ASSERT_TRUE(desktop::PlaceLabel(box, kScreen, kPanels, &moved)) << c.why;
        EXPECT_FLOAT_EQ(box.x0, c.expected.x0) << c.why;
        EXPECT_FLOAT_EQ(box.y0, c.expected.y0) << c.why;
        EXPECT_FLOAT_EQ(box.width(), c.box.width()) << c.why << ": the size stays";
        EXPECT_FLOAT_EQ(box.height(), c.box.height()) << c.why;
        EXPECT_EQ(moved, c.moved) << c.why;
    }
}

TEST(LabelPlacement, ALabelWellOffTheScreenIsLeftOut) {
    const PixelRect off[] = {{-250, 400, -150, 430}, {700, 400, 800, 430}, {200, 1000, 300, 1030}, {200, -80, 300, -50}};
    for (PixelRect box : off) EXPECT_FALSE(desktop::PlaceLabel(box, kScreen, kPanels)) << box.x0 << ", " << box.y0;
    PixelRect justOff{-90, 400, 10, 430};  // its object is still at the edge: it slides in
    EXPECT_TRUE(desktop::PlaceLabel(justOff, kScreen, kPanels));
    EXPECT_FLOAT_EQ(justOff.x0, 4);
}

TEST(LabelPlacement, TheLegibleSizeFollowsTheScreenHeight) {
    EXPECT_FLOAT_EQ(desktop::MinLabelPixels(960), 24);
    EXPECT_FLOAT_EQ(desktop::MinLabelPixels(1920), 48);
}

}  // namespace
