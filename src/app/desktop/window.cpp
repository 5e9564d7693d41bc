/*
 * Wraps one GLFW window and its OpenGL context. Open starts the window system, creates the window
 * and registers static callbacks, which find their Window again through GLFW's user pointer. Poll
 * and WaitForEvents run those callbacks, which pass pointer, minimise and focus changes to
 * whichever handlers in `events` are set. Keys are not passed on as events but read on request.
 * Open must succeed before any other call that uses the window.
 */
#include "app/desktop/window.h"

#include "app/desktop/desktop_app.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace desktop {

namespace {
// Pointer positions arrive in window coordinates; the renderer works in framebuffer pixels.
void ToFramebuffer(GLFWwindow* w, double& x, double& y) {
    int ww, wh, fw, fh;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // Skips the division when the window has no area. With a window 800 wide and a framebuffer
    // 1600 wide, x = 100 becomes 200.
    if (ww > 0 && wh > 0) {
        x *= double(fw) / ww;
        y *= double(fh) / wh;
    }
}
}  // namespace

// Looks only at the environment and connects to nothing, so InitSystem can still fail after a true
// answer. A variable set to an empty string counts as unset.
bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

Window::~Window() {
    // Null when Open was never called or failed. Only the window goes; GLFW itself stays up for
    // the next one.
    if (window_) glfwDestroyWindow(window_);
}

bool Window::InitSystem(std::string& error) {
    // GLFW reports why it failed through this callback; keep the first reason for the message.
    static std::string reason;
    reason.clear();
    // GLFW takes a plain function pointer, so the lambda can capture nothing; `reason` is static
    // to be reachable from it.
    glfwSetErrorCallback([](int, const char* description) {
        if (reason.empty()) reason = description;
    });
    // An X server resets for a moment when its last client leaves, and a window opened meanwhile
    // finds no display. So the window system stays up until the process ends (windows come and
    // go in tests), and a failed start, maybe another program leaving, is tried again a few times.
    static bool terminateAtExit = false;
    // Only the retries wait, so a start that fails for good costs about 200 ms of sleep.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (glfwInit()) {
            // glfwInit returns at once when GLFW is already up, so each Open may come through
            // here; the flag keeps the exit handler from being registered twice.
            if (!terminateAtExit) terminateAtExit = std::atexit(glfwTerminate) == 0;
            return true;
        }
    }
    error = "no display: the window system could not start" + (reason.empty() ? std::string() : " (" + reason + ")");
    return false;
}

bool Window::Open(int width, int height, bool fullscreen, const std::string& title, std::string& error) {
    if (!InitSystem(error)) return false;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    // Fullscreen takes the monitor's current mode instead of the asked size, so the display keeps
    // its resolution. Without a primary monitor the window opens at the asked size.
    if (monitor) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        width = mode->width;
        height = mode->height;
    }
    window_ = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
    if (!window_) {
        error = "the window could not be created (OpenGL 3.3 is needed)";
        return false;
    }
    // The swap interval belongs to the current context, so this must come before SetVsync.
    glfwMakeContextCurrent(window_);
    SetVsync(true);
    // Set before the callbacks are registered, since they use the pointer unchecked. It holds this
    // object's address, so the Window must stay where it is.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetWindowIconifyCallback(window_, OnIconify);
    glfwSetWindowFocusCallback(window_, OnFocus);
    return true;
}

void Window::SetVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

bool Window::WaitForEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
    return Poll();
}

bool Window::Poll() {
    glfwPollEvents();
    // The close flag stays set after the key is released, so later calls keep returning false.
    if (glfwGetKey(window_, GLFW_KEY_ESCAPE) == GLFW_PRESS) glfwSetWindowShouldClose(window_, GLFW_TRUE);
    return !glfwWindowShouldClose(window_);
}

void Window::Present() { glfwSwapBuffers(window_); }

int Window::framebufferWidth() const {
    int w, h;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int Window::framebufferHeight() const {
    int w, h;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

bool Window::KeyDown(int a, int b) const {
    return glfwGetKey(window_, a) == GLFW_PRESS || glfwGetKey(window_, b) == GLFW_PRESS;
}

float Window::KeyAxisHorizontal() const {
    // Opposite keys cancel out: D with A gives 0, while D with the right arrow is still 1.
    return (KeyDown(GLFW_KEY_D, GLFW_KEY_RIGHT) ? 1.0f : 0.0f) - (KeyDown(GLFW_KEY_A, GLFW_KEY_LEFT) ? 1.0f : 0.0f);
}

float Window::KeyAxisVertical() const {
    return (KeyDown(GLFW_KEY_W, GLFW_KEY_UP) ? 1.0f : 0.0f) - (KeyDown(GLFW_KEY_S, GLFW_KEY_DOWN) ? 1.0f : 0.0f);
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    double x, y;
    glfwGetCursorPos(w, &x, &y);
    ToFramebuffer(w, x, y);
    // Recorded even when no handler is set, because OnCursor relies on it.
    self->pressed_ = action == GLFW_PRESS;
    auto& handler = action == GLFW_PRESS ? self->events.pointerDown : self->events.pointerUp;
    if (handler) handler(float(x), float(y));
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    ToFramebuffer(w, x, y);
    // Movement counts only while the left button is held, so handlers see drags and no hovering.
    if (self->pressed_ && self->events.pointerMove) self->events.pointerMove(float(x), float(y));
}

void Window::OnIconify(GLFWwindow* w, int iconified) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (self->events.iconified) self->events.iconified(iconified == GLFW_TRUE);
}

void Window::OnFocus(GLFWwindow* w, int focused) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (self->events.focused) self->events.focused(focused == GLFW_TRUE);
}

}  // namespace desktop
