#include "app/desktop/label_probe.h"

#include <algorithm>
#include <cstdlib>

#include "app/desktop/frame_view.h"
#include "app/desktop/renderer.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace desktop {

namespace {

constexpr engine::Color kProbeColour{1, 0, 1, 1};
constexpr int kMinInk = 30;  // pixels: less is a speck, not a label
// Where the world probe is tried, as shares of the window (y down), until one shows: a spot can be
// under the HUD or taken by a price.
constexpr float kWorldSpots[][2] = {{0.15f, 0.85f}, {0.85f, 0.85f}, {0.15f, 0.55f}, {0.85f, 0.55f}, {0.5f, 0.7f}};
constexpr float kWorldDepth = 5;      // world units in front of the camera
constexpr float kWorldFontSize = 3;   // a third of a unit tall: about 60 pixels at that depth

// Magenta, also under a pale see-through shape of the world's UI (a zone's ring draws over labels);
// the farms' pinks and purples lack its gap between red and blue over green.
bool IsProbeInk(const unsigned char* p) {
    int r = p[0], g = p[1], b = p[2];
    return r - g >= 90 && b - g >= 90 && std::abs(r - b) < 60;
}

ProbeReading DrawAndRead(FrameView& view, const Renderer& renderer, int width, int height) {
    engine::UiSystem::Get().LayoutAll();
    view.Draw(width, height);
    return ReadProbe(renderer.ReadPixels(), width, height);
}

void TakeAway(engine::GameObject* probe) {
    probe->SetActive(false);
    engine::Destroy(probe);
}

ProbeReading DrawWorldProbe(FrameView& view, const Renderer& renderer, int width, int height) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return ProbeReading::Missing;
    engine::GameObject* probe = engine::GameObject::Create("LabelProbe");
    auto* label = probe->AddComponent<engine::RichTextLabel>();
    label->text = "F";
    label->fontSize = kWorldFontSize;
    label->color = kProbeColour;
    ProbeReading reading = ProbeReading::Missing;
    for (const auto& spot : kWorldSpots) {
        // Screen points count from the bottom left.
        engine::Vector3 screen{spot[0] * float(width), (1 - spot[1]) * float(height), kWorldDepth};
        probe->transform()->SetPosition(camera->ScreenToWorldPoint(screen));
        reading = DrawAndRead(view, renderer, width, height);
        if (reading != ProbeReading::Missing) break;
    }
    TakeAway(probe);
    return reading;
}

ProbeReading DrawHudProbe(FrameView& view, const Renderer& renderer, int width, int height) {
    engine::GameObject* probe = engine::GameObject::Create("LabelProbeCanvas");
    probe->AddComponent<engine::RectTransform>();
    auto* canvas = probe->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 32767;  // over every panel
    canvas->receivesPointer = false;
    engine::GameObject* glyph = engine::GameObject::Create("F", probe->transform());
    auto* rect = glyph->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition({150, 150});
    auto* text = glyph->AddComponent<engine::Text>();
    text->text = "F";
    text->fontSize = 140;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = kProbeColour;
    text->raycastTarget = false;
    ProbeReading reading = DrawAndRead(view, renderer, width, height);
    TakeAway(probe);
    return reading;
}

}  // namespace

const char* ProbeReadingName(ProbeReading reading) {
    switch (reading) {
        case ProbeReading::Missing: return "not seen";
        case ProbeReading::Upright: return "upright";
        case ProbeReading::Mirrored: return "mirrored";
        case ProbeReading::UpsideDown: return "upside down";
    }
    return "?";
}

std::string ProbeReadings::Describe() const {
    return std::string("the world probe reads ") + ProbeReadingName(world) + ", the HUD probe " + ProbeReadingName(hud);
}

ProbeReading ReadProbe(const std::vector<unsigned char>& rgb, int width, int height) {
    auto ink = [&](int x, int y) { return IsProbeInk(&rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]); };
    int minX = width, maxX = -1, minY = height, maxY = -1, count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y), ++count;
    if (count < kMinInk) return ProbeReading::Missing;
    const int midX = (minX + maxX + 1) / 2, third = (maxY - minY + 1) / 3;
    int left = 0, top = 0, foot = 0;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            if (!ink(x, y)) continue;
            left += x < midX;
            top += y < minY + third;
            foot += y > maxY - third;
        }
    if (float(left) < 0.55f * float(count)) return ProbeReading::Mirrored;
    if (top <= foot) return ProbeReading::UpsideDown;
    return ProbeReading::Upright;
}

ProbeReadings DrawProbes(FrameView& view, const Renderer& renderer, int width, int height) {
    ProbeReadings readings;
    readings.world = DrawWorldProbe(view, renderer, width, height);
    readings.hud = DrawHudProbe(view, renderer, width, height);
    return readings;
}

}  // namespace desktop
