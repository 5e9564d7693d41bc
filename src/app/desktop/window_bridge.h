#pragma once
// What ties the window to the engine: pointer events become the input module's feed (in screen
// points), minimising the window pauses the application, the keys steer, and the platform's
// screen follows the framebuffer's size.
namespace desktop {

class Window;

void ConnectWindowToEngine(Window& window);
// Once a frame, before the engine steps.
void FeedKeys(const Window& window);
// The platform's screen takes the framebuffer's size, except while the window is minimised (0 x 0).
void FollowFramebuffer(const Window& window);

}  // namespace desktop
