#pragma once
// Something drawn over the game's frame with the renderer's GL context, after the game and before
// the frame is shown: the designer's inspector (app/inspector). The desktop front end knows only
// this interface, so a build without the inspector (a phone's release build) has no trace of it.
#include <functional>
#include <memory>
#include <string>

namespace desktop {

class Window;

struct FrameStats {
    float frameSeconds = 0;  // the last frame's real time
    int drawCalls = 0;       // the game's draw calls in that frame
};

class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    // Once a frame, after the window's events and before the engine steps.
    virtual void BeforeFrame() = 0;
    // Over the drawn frame, into the window's back buffer.
    virtual void Draw(const FrameStats& stats) = 0;
    virtual bool open() const = 0;
    // Whether it takes the keyboard now (a text field being typed into): the keys steer nothing.
    virtual bool typing() const = 0;
    virtual void SetOpen(bool open) = 0;
    // Selects the object at this path (found once it is there, so it may come with a later scene).
    virtual void Select(const std::string& path) = 0;
};

// Makes the overlay for a window whose GL context is current; it may wrap the window's events.
using OverlayFactory = std::function<std::unique_ptr<FrameOverlay>(Window& window)>;

}  // namespace desktop
