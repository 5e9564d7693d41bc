// The browser build's window: the page's canvas with a WebGL 2 context, in place of the desktop's
// GLFW window (window.cpp; the build links one of the two). The canvas fills the page (the shell's
// CSS) and its drawing buffer follows its on-screen size times the device's pixel ratio, so
// portrait and landscape phones get sharp frames and the game scales its canvas as on the
// desktop. One finger steers like the mouse: the first finger down is the pointer until it lifts;
// further fingers are ignored. A hidden page is a minimised window and a page without the focus an
// unfocused one: the game stands still. Pointer positions are drawing-buffer pixels from the top
// left.
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "app/desktop/desktop_app.h"
#include "app/desktop/window.h"

namespace desktop {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr long kNoTouch = -1;

struct Page {
    Window* window = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0, height = 0;  // the drawing buffer
    bool mouseDown = false;
    long touch = kNoTouch;  // the finger that steers
    bool left = false, right = false, up = false, down = false;
};
Page page;

// CSS pixels of the canvas to drawing-buffer pixels.
void ToBuffer(double cssX, double cssY, float& x, float& y) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    x = float(cssWidth > 0 ? cssX * page.width / cssWidth : cssX);
    y = float(cssHeight > 0 ? cssY * page.height / cssHeight : cssY);
}

void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    if (width == page.width && height == page.height) return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    page.width = width;
    page.height = height;
}

void Send(const std::function<void(float, float)>& handler, double cssX, double cssY) {
    if (!handler) return;
    float x, y;
    ToBuffer(cssX, cssY, x, y);
    handler(x, y);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (page.window == nullptr || event->button != 0) return EM_FALSE;
    WindowEvents& events = page.window->events;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        page.mouseDown = true;
        Send(events.pointerDown, event->targetX, event->targetY);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && page.mouseDown) {
        Send(events.pointerMove, event->targetX, event->targetY);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && page.mouseDown) {
        page.mouseDown = false;
        Send(events.pointerUp, event->targetX, event->targetY);
    }
    return EM_TRUE;
}

// Returning true keeps the browser from scrolling, zooming and making mouse events of the touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    if (page.window == nullptr) return EM_TRUE;
    WindowEvents& events = page.window->events;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && page.touch == kNoTouch) {
            page.touch = touch.identifier;
            Send(events.pointerDown, touch.targetX, touch.targetY);
        } else if (touch.identifier == page.touch && type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            Send(events.pointerMove, touch.targetX, touch.targetY);
        } else if (touch.identifier == page.touch &&
                   (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)) {
            page.touch = kNoTouch;
            Send(events.pointerUp, touch.targetX, touch.targetY);
        }
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const char* code = event->code;
    if (!std::strcmp(code, "KeyA") || !std::strcmp(code, "ArrowLeft"))
        page.left = down;
    else if (!std::strcmp(code, "KeyD") || !std::strcmp(code, "ArrowRight"))
        page.right = down;
    else if (!std::strcmp(code, "KeyW") || !std::strcmp(code, "ArrowUp"))
        page.up = down;
    else if (!std::strcmp(code, "KeyS") || !std::strcmp(code, "ArrowDown"))
        page.down = down;
    else
        return EM_FALSE;
    return EM_TRUE;
}

EM_BOOL OnFocusChange(int type, const EmscriptenFocusEvent*, void*) {
    if (page.window != nullptr && page.window->events.focused)
        page.window->events.focused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (page.window != nullptr && page.window->events.iconified) page.window->events.iconified(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

bool DisplayAvailable() { return true; }

Window::~Window() {
    if (page.window == this) page.window = nullptr;
}

bool Window::InitSystem(std::string&) { return true; }

bool Window::Open(int, int, bool, const std::string&, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;  // the renderer draws through its own multisampled buffer
    attributes.depth = EM_TRUE;
    page.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (page.context <= 0) {
        error = "this browser offers no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(page.context);
    page.window = this;
    FitCanvas();
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocusChange);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocusChange);
    return true;
}

// The browser paces frames itself (one per animation frame).
void Window::SetVsync(bool) {}

// Events arrive between frames; the canvas follows the page's size here, once a frame.
bool Window::Poll() {
    FitCanvas();
    return true;
}

// The page cannot wait: a paused game's frame simply returns, and the browser calls again (rarely
// while the page is hidden).
bool Window::WaitForEvents(double) { return Poll(); }

// The browser shows the frame once the frame's function returns.
void Window::Present() {}

int Window::framebufferWidth() const { return page.width; }
int Window::framebufferHeight() const { return page.height; }

float Window::KeyAxisHorizontal() const { return (page.right ? 1.0f : 0.0f) - (page.left ? 1.0f : 0.0f); }
float Window::KeyAxisVertical() const { return (page.up ? 1.0f : 0.0f) - (page.down ? 1.0f : 0.0f); }

}  // namespace desktop
