#pragma once
// The platform's screen is the window's framebuffer: the same pixels, with y flipped (window
// pixels run down from the top left, screen points up from the bottom left). Pointer events,
// hit tests and drawing all go through these two functions, so headless and windowed play agree.
#include "platform/core/math.h"

namespace desktop {

inline engine::Vector2 WindowToScreen(float x, float y, int framebufferHeight) { return {x, float(framebufferHeight) - y}; }
inline engine::Vector2 ScreenToWindow(engine::Vector2 screen, int framebufferHeight) {
    return {screen.x, float(framebufferHeight) - screen.y};
}

}  // namespace desktop
