#pragma once
// The desktop window (GLFW, OpenGL 3.3 core): opens, reports its size, pointer and keys, presents.
// Pointer positions are framebuffer pixels from the top left.
#include <functional>
#include <string>

struct GLFWwindow;

namespace desktop {

struct WindowEvents {
    std::function<void(float x, float y)> pointerDown, pointerMove, pointerUp;
    std::function<void(bool iconified)> iconified;
    std::function<void(bool focused)> focused;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Starts the window system; false (with a message) where there is no display.
    static bool InitSystem(std::string& error);

    bool Open(int width, int height, bool fullscreen, const std::string& title, std::string& error);
    // Waits for the display between frames (interactive play) or not (timed runs, tests).
    void SetVsync(bool on);
    // Processes pending window events; false once the user closed the window (or pressed Escape).
    bool Poll();
    // Sleeps until a window event arrives or `seconds` pass, then processes the events as Poll does.
    bool WaitForEvents(double seconds);
    void Present();
    int framebufferWidth() const;
    int framebufferHeight() const;
    // Keyboard steering: -1..1 from WASD and the arrow keys.
    float KeyAxisHorizontal() const;
    float KeyAxisVertical() const;

    WindowEvents events;
    // The GLFW window, for code that draws over the game with its context (the inspector).
    GLFWwindow* handle() const { return window_; }

private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnFocus(GLFWwindow* w, int focused);
    bool KeyDown(int a, int b) const;

    GLFWwindow* window_ = nullptr;
    bool pressed_ = false;
};

}  // namespace desktop
