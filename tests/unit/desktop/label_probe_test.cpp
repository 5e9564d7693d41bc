// The probe labels that tell whether a frame's labels read the right way round: the reading of a
// real drawn F and of its mirror images, and the probes drawn over a scene and taken away again.
#include <functional>

#include "app/desktop/label_probe.h"
#include "desktop_fixture.h"

namespace desktop_test {
namespace {

using desktop::ProbeReading;

bool IsProbeMagenta(Rgb p) { return p.r >= 200 && p.g <= 80 && p.b >= 200; }

class LabelProbeTest : public WindowTest {
protected:
    void SetUpYard() {
        MakeShape("Ground", ShapeKind::Plane, {}, {40, 1, 40}, {0.4f, 0.7f, 0.3f, 1});
        MakeCamera({0, 6, -7}, {0, 0, 0});
        MakeSun();
        OpenWindow(270, 480);
    }
    desktop::ProbeReadings Probe() {
        return desktop::DrawProbes(*view_, *renderer_, window_->framebufferWidth(), window_->framebufferHeight());
    }
};

TEST_F(LabelProbeTest, ADrawnFReadsUprightAndItsMirrorImagesDoNot) {
    SetUpYard();
    auto* sign = GameObject::Create("Sign")->AddComponent<RichTextLabel>();
    sign->transform()->SetPosition({0, 1, 0});
    sign->text = "F";
    sign->fontSize = 20;
    sign->color = {1, 0, 1, 1};
    DrawFrame();
    const std::vector<unsigned char> drawn = renderer_->ReadPixels();
    const int w = window_->framebufferWidth(), h = window_->framebufferHeight();
    // The frame's pixel at (x, y) taken from (from(x, y)): the drawn frame, flipped.
    auto remap = [&](std::function<std::pair<int, int>(int, int)> from) {
        std::vector<unsigned char> out(drawn.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto [sx, sy] = from(x, y);
                std::copy_n(&drawn[(size_t(sy) * w + sx) * 3], 3, &out[(size_t(y) * w + x) * 3]);
            }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> pixels;
        ProbeReading expected;
    };
    const Case cases[] = {
        {"as drawn", drawn, ProbeReading::Upright},
        {"left to right", remap([&](int x, int y) { return std::pair{w - 1 - x, y}; }), ProbeReading::Mirrored},
        {"top to bottom", remap([&](int x, int y) { return std::pair{x, h - 1 - y}; }), ProbeReading::UpsideDown},
        {"without the label", std::vector<unsigned char>(drawn.size(), 90), ProbeReading::Missing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::ReadProbe(c.pixels, w, h), c.expected) << c.name << ": " << desktop::ProbeReadingName(desktop::ReadProbe(c.pixels, w, h));
}

TEST_F(LabelProbeTest, BothProbesReadUprightOverTheWorldAndLeaveNothingBehind) {
    SetUpYard();
    DrawFrame();
    desktop::ProbeReadings readings = Probe();
    EXPECT_EQ(readings.world, ProbeReading::Upright) << readings.Describe();
    EXPECT_EQ(readings.hud, ProbeReading::Upright) << readings.Describe();
    EXPECT_EQ(readings.upright(), 2);
    DrawFrame();
    Pixels after = ReadBack();
    EXPECT_EQ(after.Count(0, 0, after.width, after.height, IsProbeMagenta), 0) << "the probes are taken away";
    DrawFrame();  // the taken-away probes are destroyed at the end of the engine's frame
    EXPECT_EQ(GameObject::Find("LabelProbe"), nullptr);
    EXPECT_EQ(GameObject::Find("LabelProbeCanvas"), nullptr);
}

TEST_F(LabelProbeTest, UnderAPanelOverTheWholeScreenOnlyTheHudProbeIsSeen) {
    SetUpYard();
    MakeImage("Panel", MakeCanvas("Hud")->transform(), {}, {4000, 4000}, {0.2f, 0.3f, 0.8f, 1});
    DrawFrame();
    desktop::ProbeReadings readings = Probe();
    EXPECT_EQ(readings.world, ProbeReading::Missing) << "a world label passes behind the HUD";
    EXPECT_EQ(readings.hud, ProbeReading::Upright);
}

}  // namespace
}  // namespace desktop_test
