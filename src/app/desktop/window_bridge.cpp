/*
 * Connects a Window's callbacks to the engine's input, pause and screen state.
 * ConnectWindowToEngine installs the handlers once, and they then run whenever the window
 * processes its events. FeedKeys and FollowFramebuffer instead read the window's state each time
 * they are called.
 */
#include "app/desktop/window_bridge.h"

#include "app/desktop/screen_mapping.h"
#include "app/desktop/window.h"
#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace desktop {

void Background::SetIconified(bool iconified) {
    iconified_ = iconified;
    Update();
}

void Background::SetFocused(bool focused) {
    unfocused_ = !focused;
    Update();
}

void Background::Update() {
    bool paused = iconified_ || unfocused_;
    // Minimising often takes the focus too, so two events may arrive for one change. The first
    // sends the pause, the second stops here; coming back needs both flags cleared.
    if (paused == paused_) return;
    paused_ = paused;
    engine::Engine::Get().SendApplicationPause(paused);
}

void ConnectWindowToEngine(Window& window, Background& background) {
    // The height is read at each event, so a resize needs no rewiring. The handlers hold
    // references, so `window` and `background` must outlive their use.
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
    window.events.iconified = [&background](bool iconified) { background.SetIconified(iconified); };
    window.events.focused = [&background](bool focused) { background.SetFocused(focused); };
}

void FeedKeys(const Window& window, bool typing) {
    // Zeros are sent rather than nothing, so a key held when typing starts does not go on
    // steering.
    if (typing)
        engine::InputFeed::SetKeyAxes(0, 0);
    else
        engine::InputFeed::SetKeyAxes(window.KeyAxisHorizontal(), window.KeyAxisVertical());
}

void FollowFramebuffer(const Window& window) {
    int w = window.framebufferWidth(), h = window.framebufferHeight();
    if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height())) engine::Screen::SetResolution(w, h);
}

}  // namespace desktop
