// The desktop entry point: a scene built through the engine, run for a few frames in a real window
// under Xvfb, and its screenshot; the command-line flags; what happens with no display.
#include "app/desktop/desktop_app.h"

#include <cstdlib>

#include "app/desktop/image.h"
#include "platform/core/log.h"
#include "desktop_fixture.h"

namespace desktop_test {
namespace {

struct Farmyard {
    Vector3 boxCentre{0, 0.5f, 0};
    Text* label = nullptr;
};

// A green ground, a red box in the middle, a camera above and behind it, the sun, and a HUD label.
Farmyard BuildFarmyard() {
    Farmyard yard;
    MakeShape("Ground", ShapeKind::Plane, {0, 0, 0}, {40, 1, 40}, {0.35f, 0.7f, 0.3f, 1});
    MakeShape("Box", ShapeKind::Box, yard.boxCentre, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    MakeCamera({0, 4, -6}, yard.boxCentre);
    MakeSun();
    Canvas* hud = MakeCanvas("Hud");
    yard.label = MakeText("Cash", hud->transform(), {0, -150}, {900, 160}, "Farm 1,234", 90, Color::white(), {0.5f, 1});
    return yard;
}

class DesktopAppTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (!desktop::DisplayAvailable()) GTEST_SKIP() << "no display (the test command runs this under Xvfb)";
        // No sound card here: the silent device keeps OpenAL from probing hardware.
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
};

TEST_F(DesktopAppTest, ScreenshotShowsSkyGroundTheBoxWhereTheCameraPutsItAndTheLabel) {
    std::string path = ::testing::TempDir() + "/farmyard.png";
    std::remove(path.c_str());
    desktop::DesktopOptions options;
    options.width = 270;
    options.height = 480;
    options.screenshotPath = path;
    options.frames = 3;
    options.frameSeconds = 1.0f / 60;
    Farmyard yard;
    int booted = 0, frames = 0;
    options.beforeFrame = [&](int) { ++frames; };
    ASSERT_EQ(desktop::RunDesktop(options, [&] {
                  ++booted;
                  yard = BuildFarmyard();
              }),
              0);
    EXPECT_EQ(booted, 1);
    EXPECT_EQ(frames, 3);
    // The platform's screen is the window's framebuffer.
    EXPECT_EQ(Screen::width(), 270);
    EXPECT_EQ(Screen::height(), 480);

    desktop::RgbaImage shot;
    std::string error;
    ASSERT_TRUE(desktop::LoadPng(path, shot, error)) << error;
    ASSERT_EQ(shot.width, 270);
    ASSERT_EQ(shot.height, 480);
    Pixels pixels{shot.width, shot.height, shot.pixels};

    Rgb sky = pixels.At(10, 5);
    EXPECT_NEAR(sky.r, 140, 12);
    EXPECT_NEAR(sky.g, 199, 12);
    EXPECT_NEAR(sky.b, 242, 12);
    Rgb ground = pixels.At(20, 470);
    EXPECT_GT(ground.g, ground.r + 30);
    EXPECT_GT(ground.g, ground.b + 30);

    Vector3 box = Camera::main()->WorldToScreenPoint(yard.boxCentre);
    int bx = int(box.x), by = int(480 - box.y);
    ASSERT_TRUE(bx > 0 && bx < 270 && by > 0 && by < 480);
    EXPECT_TRUE(IsRed(pixels.At(bx, by))) << "no box at " << bx << "," << by;
    // Red only there: the box is one unit wide, a few dozen pixels at this distance.
    EXPECT_FALSE(IsRed(pixels.At(bx + 60, by)));
    EXPECT_FALSE(IsRed(pixels.At(bx - 60, by)));

    // The label sits at the top centre of the HUD.
    std::array<Vector2, 4> corners;
    ASSERT_TRUE(yard.label->rectTransform()->GetScreenCorners(corners));
    int x0 = int(corners[0].x), x1 = int(corners[2].x), y0 = int(480 - corners[1].y), y1 = int(480 - corners[0].y);
    EXPECT_GT(pixels.Count(x0, y0, x1, y1, IsWhite), 100) << "the label's glyphs";
    EXPECT_EQ(pixels.Count(0, y1 + 2, 270, y1 + 40, IsWhite), 0) << "nothing white below the label";
}

TEST_F(DesktopAppTest, ClosingRunsTheQuitCallsAndTimedRunsEndOnTime) {
    struct Quitter : Component {
        int* quits = nullptr;
        void OnApplicationQuit() override { ++*quits; }
    };
    int quits = 0;
    desktop::DesktopOptions options;
    options.width = 64;
    options.height = 64;
    options.frames = 2;
    ASSERT_EQ(desktop::RunDesktop(options, [&] { GameObject::Create("Q")->AddComponent<Quitter>()->quits = &quits; }), 0);
    EXPECT_EQ(quits, 1);
}

// A screenshot that does not reach the disk is an I/O error (2) naming the file, never "wrote".
TEST_F(DesktopAppTest, AScreenshotThatCannotBeWrittenIsAFailure) {
    for (std::string path : {::testing::TempDir() + "/no/such/dir/shot.png", std::string("/dev/full")}) {
        SCOPED_TRACE(path);
        desktop::DesktopOptions options;
        options.width = 64;
        options.height = 64;
        options.frames = 1;
        options.screenshotPath = path;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        LogLevel quiet = Log::MinimumLevel();
        Log::SetMinimumLevel(LogLevel::Info);  // so a "wrote" line would show
        int status = desktop::RunDesktop(options, {});
        Log::SetMinimumLevel(quiet);
        std::string output = ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 2);
        EXPECT_NE(output.find("cannot write " + path), std::string::npos) << output;
        EXPECT_EQ(output.find("wrote"), std::string::npos) << output;
    }
}

TEST(DesktopApp, WithoutADisplayItSaysSoAndReturnsTwo) {
    const char* saved = std::getenv("DISPLAY");
    std::string display = saved ? saved : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(desktop::DisplayAvailable());
    bool booted = false;
    ::testing::internal::CaptureStderr();
    Log::SetMinimumLevel(LogLevel::Error);
    int status = desktop::RunDesktop({}, [&] { booted = true; });
    std::string output = ::testing::internal::GetCapturedStderr();
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(booted);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
}

TEST(DesktopFlags, AWindowSizeIsWidthByHeightInPixels) {
    int width = 0, height = 0;
    ASSERT_TRUE(desktop::ParseWindowSize("960x540", width, height));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);
    for (const char* bad :
         {"540", "0x960", "0x0", "540x", "x960", "abc", "99999x10", "540x960x2", "+540x960", "-1x5", "540 x960", ""}) {
        SCOPED_TRACE(bad);
        int w = 7, h = 8;
        EXPECT_FALSE(desktop::ParseWindowSize(bad, w, h));
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 8);
    }
}

}  // namespace
}  // namespace desktop_test
