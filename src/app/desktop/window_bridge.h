#pragma once
// What ties the window to the engine: pointer events become the input module's feed (in screen
// points), minimising the window or leaving it puts the application in the background, the keys
// steer, and the platform's screen follows the framebuffer's size.
namespace desktop {

class Window;

// The application is in the background while its window is minimised or has lost the focus, as a
// phone's app is while another one is in front. Each change tells the engine's components
// (OnApplicationPause: true going, false coming back, once per change however it came about).
class Background {
public:
    void SetIconified(bool iconified);
    void SetFocused(bool focused);
    bool paused() const { return paused_; }

private:
    void Update();
    bool iconified_ = false;
    bool unfocused_ = false;
    bool paused_ = false;
};

// Wires the window's events to the engine; `background` follows the window's minimise and focus.
void ConnectWindowToEngine(Window& window, Background& background);
// Once a frame, before the engine steps; while `typing` (into the inspector) the keys steer nothing.
void FeedKeys(const Window& window, bool typing);
// The platform's screen takes the framebuffer's size, except while the window is minimised (0 x 0).
void FollowFramebuffer(const Window& window);

}  // namespace desktop
