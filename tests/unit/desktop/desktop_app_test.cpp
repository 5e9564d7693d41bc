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

TEST_F(DesktopAppTest, AScreenshotThatCannotBeWrittenIsAFailure) {
    desktop::DesktopOptions options;
    options.width = 64;
    options.height = 64;
    options.frames = 1;
    options.screenshotPath = ::testing::TempDir() + "/no/such/dir/shot.png";
    EXPECT_EQ(desktop::RunDesktop(options, {}), 1);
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

TEST(DesktopFlags, ReadsEachFlagAndItsValue) {
    std::vector<std::string> args = {"--screenshot", "out.png", "--frames", "90",  "--window",
                                     "960x540",      "--fullscreen", "--seconds", "2.5", "--font", "x.ttf", "--samples", "2", "--other"};
    desktop::DesktopOptions options;
    std::string error;
    size_t i = 0;
    std::vector<std::string> others;
    for (; i < args.size(); ++i)
        if (!desktop::ParseDesktopFlag(args, i, options, error)) others.push_back(args[i]);
    EXPECT_EQ(error, "");
    EXPECT_EQ(options.screenshotPath, "out.png");
    EXPECT_EQ(options.frames, 90);
    EXPECT_EQ(options.width, 960);
    EXPECT_EQ(options.height, 540);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_FLOAT_EQ(options.seconds, 2.5f);
    EXPECT_EQ(options.fontPath, "x.ttf");
    EXPECT_EQ(options.samples, 2);
    EXPECT_EQ(others, std::vector<std::string>{"--other"});
}

TEST(DesktopFlags, BadValuesAreErrorsAndLeaveTheOptionsAlone) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frames", "0"}, "--frames"},     {{"--frames", "ten"}, "--frames"},   {{"--frames", "5x"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},  {{"--seconds", "nan"}, "--seconds"}, {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"}, {{"--window", "540x"}, "--window"},  {{"--window", "99999x10"}, "--window"},
        {{"--screenshot"}, "--screenshot"},  {{"--samples", "0"}, "--samples"},   {{"--samples", "17"}, "--samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        desktop::DesktopOptions options;
        std::string error;
        size_t i = 0;
        EXPECT_TRUE(desktop::ParseDesktopFlag(c.args, i, options, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(options.frames, -1);
        EXPECT_EQ(options.seconds, -1);
        EXPECT_EQ(options.width, 540);
        EXPECT_EQ(options.height, 960);
        EXPECT_EQ(options.samples, 4);
    }
}

}  // namespace
}  // namespace desktop_test
