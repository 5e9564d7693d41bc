// The UI as the window shows it: where canvases land at different window sizes and that a click on
// what is drawn reaches the same control through the platform's hit testing; fills, colour runs,
// pictures, pressed tints and the joystick.
#include "app/desktop/screen_mapping.h"
#include "desktop_fixture.h"
#include "platform/input/joystick.h"
#include "platform/ui/ui_system.h"

namespace desktop_test {
namespace {

bool IsMagenta(Rgb p) { return p.r > 200 && p.g < 60 && p.b > 200; }
bool IsDimMagenta(Rgb p) { return p.r > 150 && p.r < 215 && p.g < 60 && p.b > 150 && p.b < 215; }

class UiViewTest : public WindowTest {
protected:
    // A press and release at a window pixel, through the window's own pointer handlers.
    void ClickWindowPixel(float x, float y) {
        window_->events.pointerDown(x, y);
        DrawFrame();
        window_->events.pointerUp(x, y);
        DrawFrame();
    }
};

TEST_F(UiViewTest, AClickOnTheDrawnButtonHitsItAtEveryWindowSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{540, 960}, Size{960, 540}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Engine::Get().Reset();
        OpenWindow(size.width, size.height);
        ASSERT_EQ(Screen::width(), size.width);
        ASSERT_EQ(Screen::height(), size.height);
        Canvas* hud = MakeCanvas("Hud");
        Image* face = MakeImage("Shop", hud->transform(), {-200, -120}, {300, 150}, {1, 0, 1, 1}, {1, 1});
        int clicks = 0;
        face->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        DrawFrame();

        Pixels pixels = ReadBack();
        float cx = 0, cy = 0;
        int count = 0;
        ASSERT_TRUE(pixels.Centroid(IsMagenta, cx, cy, count));
        // Anchored to the top right corner, at the canvas's scale (the width follows 1080 units).
        float scale = float(size.width) / 1080;
        EXPECT_NEAR(cx, size.width - 200 * scale, 2);
        EXPECT_NEAR(cy, 120 * scale, 2);
        EXPECT_NEAR(count, 300 * 150 * scale * scale, 300 * 150 * scale * scale * 0.05f);
        EXPECT_EQ(UiSystem::Get().RaycastAt(desktop::WindowToScreen(cx, cy, size.height)), face);

        ClickWindowPixel(float(size.width) / 2, float(size.height) / 2);
        EXPECT_EQ(clicks, 0) << "a click beside the button";
        ClickWindowPixel(cx, cy);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(UiViewTest, AHeldButtonDrawsDarkerAndADisabledOneFaded) {
    OpenWindow(270, 480);
    Canvas* hud = MakeCanvas("Hud");
    Image* face = MakeImage("Play", hud->transform(), {}, {400, 200}, {1, 0, 1, 1});
    Button* button = face->gameObject()->AddComponent<Button>();
    DrawFrame();
    float cx = 0, cy = 0;
    int count = 0;
    ASSERT_TRUE(ReadBack().Centroid(IsMagenta, cx, cy, count));
    window_->events.pointerDown(cx, cy);
    DrawFrame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(IsDimMagenta(ReadBack().At(int(cx), int(cy)))) << "pressed";
    window_->events.pointerUp(cx, cy);
    DrawFrame();
    EXPECT_TRUE(IsMagenta(ReadBack().At(int(cx), int(cy)))) << "released";
    button->interactable = false;
    DrawFrame();
    Rgb faded = ReadBack().At(int(cx), int(cy));
    EXPECT_FALSE(IsMagenta(faded));
    EXPECT_GT(faded.r, faded.g + 40) << "still tinted, half see-through";
}

// Fill amounts cut images: bars from their origin, pies from theirs, in either direction.
TEST_F(UiViewTest, FillsShowTheFilledPartOnly) {
    OpenWindow(540, 960);  // half the reference size: one canvas unit is half a pixel
    Canvas* hud = MakeCanvas("Hud");
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Sample points in the image's rect as fractions (x right, y down) that must be filled / empty.
        std::vector<Vector2> filled, empty;
    };
    const Case cases[] = {
        {"bar from the left", FillMethod::Horizontal, 0, true, 0.25f, {{0.1f, 0.5f}}, {{0.4f, 0.5f}, {0.9f, 0.5f}}},
        {"bar from the right", FillMethod::Horizontal, 1, true, 0.25f, {{0.9f, 0.5f}}, {{0.6f, 0.5f}, {0.1f, 0.5f}}},
        {"bar from the bottom", FillMethod::Vertical, 0, true, 0.5f, {{0.5f, 0.8f}}, {{0.5f, 0.2f}}},
        {"bar from the top", FillMethod::Vertical, 1, true, 0.5f, {{0.5f, 0.2f}}, {{0.5f, 0.8f}}},
        // From the top, clockwise, a quarter: the top right quarter.
        {"pie clockwise", FillMethod::Radial360, 2, true, 0.25f, {{0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"pie anticlockwise", FillMethod::Radial360, 2, false, 0.25f, {{0.25f, 0.25f}}, {{0.75f, 0.25f}, {0.75f, 0.75f}}},
        // From the bottom, clockwise, three quarters: all but the bottom right quarter.
        {"pie three quarters", FillMethod::Radial360, 0, true, 0.75f, {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}}, {{0.75f, 0.75f}}},
        {"empty", FillMethod::Radial360, 0, true, 0.0f, {}, {{0.5f, 0.25f}, {0.25f, 0.5f}}},
        {"full", FillMethod::Radial360, 0, true, 1.0f, {{0.1f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}}, {}},
    };
    Image* image = MakeImage("Ring", hud->transform(), {}, {400, 400}, {1, 0, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        DrawFrame();
        Pixels pixels = ReadBack();
        // 400 units = 200 pixels, centred.
        auto at = [&](Vector2 f) { return pixels.At(int(270 - 100 + f.x * 200), int(480 - 100 + f.y * 200)); };
        for (Vector2 f : c.filled) EXPECT_TRUE(IsMagenta(at(f))) << f.x << "," << f.y;
        for (Vector2 f : c.empty) EXPECT_FALSE(IsMagenta(at(f))) << f.x << "," << f.y;
    }
}

TEST_F(UiViewTest, ColourTagsColourTheirWordsAndPicturesDrawByName) {
    OpenWindow(540, 960);
    Canvas* hud = MakeCanvas("Hud");
    Text* label = MakeText("Price", hud->transform(), {0, 300}, {1000, 200}, "<color=#FF0000>RED</color> WHITE", 120);
    Image* cash = MakeImage("Cash", hud->transform(), {-300, -300}, {256, 256}, Color::white());
    cash->sprite = "cash";
    Image* unknown = MakeImage("Unknown", hud->transform(), {300, -300}, {256, 256}, {0, 0, 1, 1});
    unknown->sprite = "no such picture";
    DrawFrame();
    Pixels pixels = ReadBack();

    std::array<Vector2, 4> c;
    ASSERT_TRUE(label->rectTransform()->GetScreenCorners(c));
    int x0 = int(c[0].x), x1 = int(c[2].x), y0 = 960 - int(c[1].y), y1 = 960 - int(c[0].y), mid = (x0 + x1) / 2;
    int redLeft = pixels.Count(x0, y0, mid - 40, y1, IsRed), whiteLeft = pixels.Count(x0, y0, mid - 40, y1, IsWhite);
    int redRight = pixels.Count(mid + 40, y0, x1, y1, IsRed), whiteRight = pixels.Count(mid + 40, y0, x1, y1, IsWhite);
    EXPECT_GT(redLeft, 100);
    EXPECT_EQ(whiteLeft, 0);
    EXPECT_GT(whiteRight, 100);
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(pixels.Count(0, 0, 540, 960, [](Rgb p) { return p.r > 100 && p.g < 30 && p.b > 100; }), 0) << "no tags shown";

    // The cash note is green with a light inner print; the unknown picture is a plain blue square.
    int green = pixels.Count(120 - 64, 630 - 64, 120 + 64, 630 + 64, [](Rgb p) { return p.g > p.r + 50 && p.g > p.b + 30; });
    EXPECT_GT(green, 2000);
    Rgb plain = pixels.At(420, 630);
    EXPECT_LT(plain.r, 10);
    EXPECT_GT(plain.b, 240);
}

TEST_F(UiViewTest, TheJoystickShowsItsRingAndKnobWhileItsRingIsShown) {
    OpenWindow(540, 960);
    Canvas* hud = MakeCanvas("Hud");
    RectTransform* area = MakeRect("Joystick", hud->transform(), {}, {1080, 1920});
    RectTransform* ring = MakeRect("Background", area->transform(), {0, -500}, {300, 300});
    RectTransform* knob = MakeRect("Handle", ring->transform(), {}, {120, 120});
    Joystick* stick = area->gameObject()->AddComponent<Joystick>();
    stick->background = ring;
    stick->handle = knob;
    stick->SetJoystickType(JoystickType::Floating);
    DrawFrame();
    Pixels idle = ReadBack();
    auto lightPixels = [](const Pixels& p) { return p.Count(0, 0, p.width, p.height, IsWhite); };
    EXPECT_EQ(lightPixels(idle), 0) << "a floating stick hides until pressed";

    // Press and drag to the right: the ring appears under the press, the knob moves right.
    window_->events.pointerDown(270, 700);
    DrawFrame();
    window_->events.pointerMove(330, 700);
    DrawFrame();
    EXPECT_GT(stick->Horizontal(), 0.3f);
    Pixels held = ReadBack();
    float cx = 0, cy = 0;
    int count = 0;
    ASSERT_TRUE(held.Centroid(IsWhite, cx, cy, count));
    EXPECT_GT(cx, 280) << "the knob follows the drag";
    EXPECT_NEAR(cy, 700, 8);
    window_->events.pointerUp(330, 700);
    DrawFrame();
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(lightPixels(ReadBack()), 0);
}

}  // namespace
}  // namespace desktop_test

namespace desktop_test {
namespace {

TEST_F(UiViewTest, AnImageScaledToNothingDrawsNothing) {
    // The scene-change wipe ends at scale 0 and must vanish, not fall back to its unscaled size.
    OpenWindow(540, 960);
    Canvas* hud = MakeCanvas("Hud");
    Image* wipe = MakeImage("Wipe", hud->transform(), {}, {2400, 2400}, {1, 0, 1, 1});
    int count = 0;
    float cx, cy;
    DrawFrame();
    EXPECT_TRUE(ReadBack().Centroid(IsMagenta, cx, cy, count));
    wipe->transform()->SetLocalScale({0, 0, 0});
    DrawFrame();
    EXPECT_FALSE(ReadBack().Centroid(IsMagenta, cx, cy, count));
}

}  // namespace
}  // namespace desktop_test
