// Where world labels land on the screen: inside it, out of each other's way, never under the HUD.
#include <gtest/gtest.h>

#include "app/desktop/label_placement.h"

using desktop::LabelSpot;
using desktop::PixelRect;

namespace {

const PixelRect kScreen{0, 0, 540, 960};
const std::vector<PixelRect> kHud = {{160, 28, 380, 83}, {20, 108, 150, 153}};  // the cash, a counter

LabelSpot PlaceOne(const PixelRect& box) { return desktop::PlaceLabels({box}, kScreen, kHud).front(); }

TEST(LabelPlacement, ALabelSlidesInsideTheScreenAndFadesBehindTheHud) {
    struct Case {
        const char* why;
        PixelRect box;
        bool shown;
        PixelRect expected;
        float alpha;
    };
    const Case cases[] = {
        {"in the open: stays", {200, 400, 300, 430}, true, {200, 400, 300, 430}, 1},
        {"cut at the left edge: slides right to the margin", {-40, 400, 60, 430}, true, {4, 400, 104, 430}, 1},
        {"cut at the right edge: slides left", {500, 400, 600, 430}, true, {436, 400, 536, 430}, 1},
        {"cut at the bottom: slides up", {200, 950, 300, 980}, true, {200, 926, 300, 956}, 1},
        {"its object just off the left edge: slides in", {-90, 400, 10, 430}, true, {4, 400, 104, 430}, 1},
        {"under the cash panel: behind it, not slid below", {220, 60, 320, 90}, false, {}, 0},
        {"touching the counter: gone", {150, 120, 250, 150}, false, {}, 0},
        {"half its fade band below the counter: half faded", {40, 160.5f, 140, 190.5f}, true, {40, 160.5f, 140, 190.5f}, 0.5f},
        {"beside the panels, clear of them: whole", {400, 60, 500, 90}, true, {400, 60, 500, 90}, 1},
    };
    for (const Case& c : cases) {
        LabelSpot spot = PlaceOne(c.box);
        ASSERT_EQ(spot.shown, c.shown) << c.why;
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(spot.box.x0, c.expected.x0) << c.why;
        EXPECT_FLOAT_EQ(spot.box.y0, c.expected.y0) << c.why;
        EXPECT_FLOAT_EQ(spot.box.width(), c.box.width()) << c.why << ": the size stays";
        EXPECT_FLOAT_EQ(spot.box.height(), c.box.height()) << c.why;
        EXPECT_NEAR(spot.alpha, c.alpha, 1e-4f) << c.why;
    }
}

TEST(LabelPlacement, ALabelWellOffTheScreenIsLeftOut) {
    const PixelRect off[] = {{-250, 400, -150, 430}, {700, 400, 800, 430}, {200, 1000, 300, 1030}, {200, -80, 300, -50}};
    for (const PixelRect& box : off) EXPECT_FALSE(PlaceOne(box).shown) << box.x0 << ", " << box.y0;
}

TEST(LabelPlacement, AFartherLabelStepsOutOfANearerOnesWay) {
    const PixelRect price{200, 500, 280, 530};
    struct Case {
        const char* why;
        PixelRect farther;
        bool shown;
        float y0;
    };
    const Case cases[] = {
        {"a title hanging just over the price: steps up above it", {180, 480, 320, 505}, true, 500 - 2 - 25},
        {"a title just under it: steps down below it", {180, 520, 320, 545}, true, 530 + 2},
        {"one square on it: the smaller step, up", {200, 500, 280, 530}, true, 500 - 2 - 30},
        {"beside it: stays", {290, 500, 380, 530}, true, 500},
    };
    for (const Case& c : cases) {
        std::vector<LabelSpot> spots = desktop::PlaceLabels({price, c.farther}, kScreen, {});
        ASSERT_TRUE(spots[0].shown);
        EXPECT_FLOAT_EQ(spots[0].box.y0, price.y0) << c.why << ": the nearer label keeps its place";
        ASSERT_EQ(spots[1].shown, c.shown) << c.why;
        EXPECT_FLOAT_EQ(spots[1].box.y0, c.y0) << c.why;
        EXPECT_FLOAT_EQ(spots[1].box.x0, c.farther.x0) << c.why << ": only up or down";
        EXPECT_FALSE(spots[1].box.Overlaps(spots[0].box)) << c.why;
    }
}

TEST(LabelPlacement, ALabelWithNoRoomNearItsPlaceIsLeftOut) {
    // Three labels on the same spot: the second steps up, the third would have to step past its own
    // height (above the second or below the first ... the first below is free).
    const PixelRect spot{200, 500, 280, 530};
    std::vector<LabelSpot> three = desktop::PlaceLabels({spot, spot, spot}, kScreen, {});
    EXPECT_FLOAT_EQ(three[1].box.y0, 468);
    EXPECT_FLOAT_EQ(three[2].box.y0, 532) << "the next nearest free place, below";
    // A fourth finds no free place within its height and is not drawn over the others.
    std::vector<LabelSpot> four = desktop::PlaceLabels({spot, spot, spot, spot}, kScreen, {});
    EXPECT_FALSE(four[3].shown);
    // A nearer label behind the HUD makes no room: the farther one keeps its place.
    const PixelRect underCash{220, 40, 320, 70}, below{220, 90, 320, 120};
    std::vector<LabelSpot> behind = desktop::PlaceLabels({underCash, below}, kScreen, {{160, 28, 380, 83}});
    EXPECT_FALSE(behind[0].shown);
    ASSERT_TRUE(behind[1].shown);
    EXPECT_FLOAT_EQ(behind[1].box.y0, 90);
    // A step that would leave the screen is not taken; the other way is.
    const PixelRect top{200, 4, 280, 34};
    std::vector<LabelSpot> atTop = desktop::PlaceLabels({top, top}, kScreen, {});
    EXPECT_FLOAT_EQ(atTop[1].box.y0, 36);
}

TEST(LabelPlacement, PricesAndCountersAreFiguresAndNamesAreCaptions) {
    const std::pair<const char*, bool> cases[] = {
        {"400$", true}, {"0/18", true}, {"LV. 1", true}, {"1,250$", true},
        {"HIRE A WORKER", false}, {"MAX", false}, {"", false},
    };
    for (const auto& [text, figure] : cases) EXPECT_EQ(desktop::IsFigure(text), figure) << text;
}

TEST(LabelPlacement, TheLegibleSizeFollowsTheScreenHeight) {
    EXPECT_FLOAT_EQ(desktop::MinLabelPixels(960), 24);
    EXPECT_FLOAT_EQ(desktop::MinLabelPixels(1920), 48);
}

}  // namespace
