#include "app/desktop/window_bridge.h"

#include "app/desktop/screen_mapping.h"
#include "app/desktop/window.h"
#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace desktop {

void ConnectWindowToEngine(Window& window) {
    auto screen = [&window](float x, float y) { return WindowToScreen(x, y, window.framebufferHeight()); };
    window.events.pointerDown = [screen](float x, float y) {
        engine::Vector2 p = screen(x, y);
        engine::InputFeed::PointerDown(p.x, p.y);
    };
    window.events.pointerMove = [screen](float x, float y) {
        engine::Vector2 p = screen(x, y);
        engine::InputFeed::PointerMove(p.x, p.y);
    };
    window.events.pointerUp = [screen](float x, float y) {
        engine::Vector2 p = screen(x, y);
        engine::InputFeed::PointerUp(p.x, p.y);
    };
    window.events.iconified = [](bool iconified) { engine::Engine::Get().SendApplicationPause(iconified); };
}

void FeedKeys(const Window& window) { engine::InputFeed::SetKeyAxes(window.KeyAxisHorizontal(), window.KeyAxisVertical()); }

void FollowFramebuffer(const Window& window) {
    int w = window.framebufferWidth(), h = window.framebufferHeight();
    if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height())) engine::Screen::SetResolution(w, h);
}

}  // namespace desktop
