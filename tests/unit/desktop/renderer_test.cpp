// The renderer under a real (virtual) display: what it draws lands where it must.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/desktop/renderer.h"
#include "app/desktop/window.h"

using namespace desktop;
using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Pixel {
    unsigned char r, g, b;
};

// Opens a real window and a renderer on it for each test, and reads the drawn frame back for the
// tests to examine pixel by pixel.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs this under Xvfb)";
        std::string error;
        // The window comes first: the renderer's GL calls need the context that belongs to it.
        ASSERT_TRUE(window.Open(270, 480, false, "test", error)) << error;
        ASSERT_TRUE(renderer.Init({kFont, std::string(FARM_ASSET_DIR) + "/pictures"}, error)) << error;
    }
    // GoogleTest calls this even when SetUp skipped or failed, so Shutdown() is also reached
    // without an Init() before it.
    void TearDown() override { renderer.Shutdown(); }

    std::vector<unsigned char> ReadBack(int& w, int& h) {
        w = window.framebufferWidth();
        h = window.framebufferHeight();
        // Four bytes a pixel keep every row a multiple of four, GL's default row alignment. Three
        // bytes at a width of 270 would give rows of 810 bytes, padded to 812, and At() would read
        // askew.
        std::vector<unsigned char> pixels(size_t(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static Pixel At(const std::vector<unsigned char>& p, int w, int h, int x, int yFromTop) {
        // GL hands over the bottom row first, so the row is flipped: in a frame 480 high, 20 from
        // the top is row 459.
        size_t i = (size_t(h - 1 - yFromTop) * w + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }

    // Declared before the renderer and so destroyed after it.
    Window window;
    Renderer renderer;
};

TEST_F(RendererTest, DrawsSkyAShapeInFrontOfTheCameraAndTextOnTop) {
    int w = window.framebufferWidth(), h = window.framebufferHeight();
    renderer.BeginFrame(w, h, Color{0.5f, 0.8f, 1.0f});
    // The camera stands five units back and looks along +z, which puts the box at the origin in
    // the middle of the frame.
    Mat4 view = Mat4::View({0, 0, -5}, Quaternion::identity());
    renderer.SetCamera(view, Mat4::Perspective(60, float(w) / h, 0.1f, 100), Light{{0, 0, 1}, Color::white(), Color{0.2f, 0.2f, 0.2f}});
    renderer.AddShape(MeshKind::Box, Mat4::TRS({0, 0, 0}, Quaternion::identity(), {1, 1, 1}), Color{1, 0, 0});
    renderer.AddRect(10, 10, 100, 30, Color{0, 0, 0});
    renderer.AddText("1,234", 10, 400, 40, Color{1, 1, 1});
    renderer.EndFrame();
    EXPECT_EQ(renderer.drawCalls(), 2);  // one instanced batch, one UI batch

    int fw, fh;
    auto pixels = ReadBack(fw, fh);
    // Near the right edge and a quarter of the way down, clear of the box, the rectangle and the
    // text.
    Pixel sky = At(pixels, fw, fh, fw - 5, fh / 4);
    EXPECT_GT(sky.b, 200);
    EXPECT_LT(sky.r, 160);
    Pixel box = At(pixels, fw, fh, fw / 2, fh / 2);
    EXPECT_GT(box.r, 150);
    EXPECT_LT(box.g, 60);
    Pixel rect = At(pixels, fw, fh, 50, 20);
    EXPECT_LT(rect.r + rect.g + rect.b, 30);
    // Somewhere in the text's line there are white glyph pixels.
    int white = 0;
    // Which pixels the glyphs cover depends on the font, so white ones are counted over the text's
    // area instead of testing a single point.
    for (int x = 10; x < 120; ++x)
        for (int y = 400; y < 440; ++y) {
            Pixel p = At(pixels, fw, fh, x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(white, 20);

    std::string error;
    std::string path = ::testing::TempDir() + "/frame.png";
    ASSERT_TRUE(renderer.Screenshot(path, error)) << error;
    std::ifstream png(path, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG starts with a non-text byte followed by these three letters. The zeroed array makes a
    // missing or empty file fail the comparison.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace

namespace {

TEST_F(RendererTest, EdgesAreSmoothedByMultisampling) {
    int w = window.framebufferWidth(), h = window.framebufferHeight();
    // Black behind a white box lit head on leaves little but the blended edges to give a grey.
    renderer.BeginFrame(w, h, Color{0, 0, 0});
    renderer.SetCamera(Mat4::View({0, 0, -5}, Quaternion::identity()), Mat4::Perspective(60, float(w) / h, 0.1f, 100),
                       Light{{0, 0, 1}, Color::white(), Color{0, 0, 0}});
    // A white box turned 30 degrees: its slanted edges cross the pixel grid.
    renderer.AddShape(MeshKind::Box, Mat4::TRS({0, 0, 0}, Quaternion::Euler({0, 0, 30}), {1.5f, 1.5f, 1.5f}), Color{1, 1, 1},
                      ShapeStyle{false, 0});
    renderer.EndFrame();
    // Without several samples a pixel there would be no blending to count, so the test stops here.
    ASSERT_GT(renderer.samples(), 1) << "the GL offers multisampling";
    int fw, fh;
    std::vector<unsigned char> pixels = ReadBack(fw, fh);
    int between = 0;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            unsigned char r = At(pixels, fw, fh, x, y).r;
            between += r > 20 && r < 235 ? 1 : 0;
        }
    // Each side of the box is about 147 pixels long in a frame 480 high, nearly 590 for all four,
    // so 100 leaves ample room.
    EXPECT_GT(between, 100) << "edge pixels blend the box into the background";
}

}  // namespace
