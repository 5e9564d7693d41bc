#pragma once
// Scenes built in code for the desktop front end, and a window to draw them in (under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/frame_view.h"
#include "app/desktop/renderer.h"
#include "app/desktop/window.h"
#include "app/desktop/window_bridge.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/visual/shape.h"
#include "support/ui_builders.h"
#include "support/engine_fixture.h"

namespace desktop_test {

using namespace engine;

inline constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline std::string PicturesDirectory() { return std::string(FARM_ASSET_DIR) + "/pictures"; }
inline std::string ModelsDirectory() { return std::string(FARM_ASSET_DIR) + "/models"; }

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Frame pixels read back from GL (bottom-up rows) or a PNG (top-down rows), addressed top-down.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top-down
    // Outside the frame reads black.
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        size_t i = (size_t(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Pixels inside [x0, x1) x [y0, y1) for which `match` holds.
    template <class F> int Count(int x0, int y0, int x1, int y1, F match) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }
    // The centre of the pixels for which `match` holds; false when there are none.
    template <class F> bool Centroid(F match, float& cx, float& cy, int& count) const {
        double sx = 0, sy = 0;
        count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (match(At(x, y))) sx += x + 0.5, sy += y + 0.5, ++count;
        if (count == 0) return false;
        cx = float(sx / count), cy = float(sy / count);
        return true;
    }
};

inline bool IsRed(Rgb p) { return p.r > 150 && p.g < 80 && p.b < 80; }
inline bool IsWhite(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

inline Shape* MakeShape(const std::string& name, ShapeKind kind, Vector3 position, Vector3 size, Color color,
                        Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* shape = go->AddComponent<Shape>();
    shape->kind = kind;
    shape->size = size;
    shape->color = color;
    return shape;
}
// A camera at `position` looking at `target`, tagged as the main camera.
inline Camera* MakeCamera(Vector3 position, Vector3 target, Color background = {0.55f, 0.78f, 0.95f, 1}) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(Quaternion::LookRotation(target - position));
    auto* camera = go->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
}
inline DirectionalLight* MakeSun() { return GameObject::Create("Sun")->AddComponent<DirectionalLight>(); }
using testing_support::MakeCanvas;
using testing_support::MakeRect;
inline Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color,
                        Vector2 anchor = {0.5f, 0.5f}) {
    auto* image = MakeRect(name, parent, position, size, anchor)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}
inline Text* MakeText(const std::string& name, Transform* parent, Vector2 position, Vector2 size, const std::string& text,
                      float fontSize, Color color = Color::white(), Vector2 anchor = {0.5f, 0.5f}) {
    auto* label = MakeRect(name, parent, position, size, anchor)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    return label;
}

class SceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    void TearDown() override {
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
};

// A window and the frame drawing of the desktop front end, without its frame loop: tests step the
// engine themselves and read the pixels back.
class WindowTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (the test command runs this under Xvfb)";
    }
    void TearDown() override {
        if (renderer_) renderer_->Shutdown();
        view_.reset();
        renderer_.reset();
        window_.reset();
        SceneTest::TearDown();
    }

    // Opens (or reopens) the window at this size; the platform's screen follows its framebuffer.
    void OpenWindow(int width, int height) {
        if (renderer_) renderer_->Shutdown();
        view_.reset();
        renderer_.reset();
        window_.reset();
        window_ = std::make_unique<desktop::Window>();
        std::string error;
        ASSERT_TRUE(window_->Open(width, height, false, "test", error)) << error;
        window_->SetVsync(false);
        renderer_ = std::make_unique<desktop::Renderer>();
        ASSERT_TRUE(renderer_->Init({kFont, PicturesDirectory(), ModelsDirectory()}, error)) << error;
        view_ = std::make_unique<desktop::FrameView>(*renderer_);
        background_ = desktop::Background{};
        desktop::ConnectWindowToEngine(*window_, background_);
        desktop::FollowFramebuffer(*window_);
    }
    // One engine frame, drawn.
    void DrawFrame() {
        if (!view_) return ADD_FAILURE() << "no window";
        window_->Poll();
        Frame();
        view_->Draw(window_->framebufferWidth(), window_->framebufferHeight());
    }
    desktop::Background background_;
    Pixels ReadBack() const {
        Pixels p;
        if (!view_) {
            ADD_FAILURE() << "no window";
            return p;
        }
        p.width = window_->framebufferWidth();
        p.height = window_->framebufferHeight();
        std::vector<unsigned char> bottomUp(size_t(p.width) * p.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        p.rgba.resize(bottomUp.size());
        size_t row = size_t(p.width) * 4;
        for (int y = 0; y < p.height; ++y) std::copy_n(&bottomUp[size_t(p.height - 1 - y) * row], row, &p.rgba[size_t(y) * row]);
        return p;
    }
    // Where a world point lands in the window, in window pixels (top-down), by the platform's camera.
    static Vector2 WindowPixelOf(Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, float(Screen::height()) - s.y};
    }

    std::unique_ptr<desktop::Window> window_;
    std::unique_ptr<desktop::Renderer> renderer_;
    std::unique_ptr<desktop::FrameView> view_;
};

}  // namespace desktop_test
