#pragma once
// The desktop front end: a window that steps the engine in real time, feeds it the pointer and the
// keyboard, draws its state and plays its sound. The game binary's main calls RunDesktop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/desktop/frame_overlay.h"

namespace desktop {

struct DesktopOptions {
    int width = 540, height = 960;  // portrait, like the phone; any size works, the window resizes
    bool fullscreen = false;
    std::string screenshotPath;  // written from the last frame (PNG)
    int frames = -1;             // stop after this many frames (< 0: no limit)
    float seconds = -1;          // stop after this much real time (< 0: no limit)
    // Each frame steps this much time instead of the real time since the last one (> 0), so timed
    // runs and screenshots come out the same on a fast and a slow machine.
    float frameSeconds = 0;
    std::string fontPath;        // empty: DejaVu Sans Bold
    int samples = 4;             // per pixel, for smooth edges (1: none, the cheapest frames)
    bool stats = false;          // print frame time and draw calls each second and at the end
    std::string generatedAssets;  // the build's pictures/ and sounds/; empty: found beside the binary
    // Called before each frame's step with the frame's number from 1 (scripted input, autoplay).
    std::function<void(int frame)> beforeFrame;
    // Drawn over the game (the inspector); none: the game alone. `overlayOpen` opens it at once,
    // with the object at `overlaySelection` selected (empty: none).
    OverlayFactory overlay;
    bool overlayOpen = false;
    std::string overlaySelection;
};

// Whether a window can be opened here (false: run headless).
bool DisplayAvailable();

// One window at play, frame by frame: RunDesktop loops over it; the browser build's page runs one
// frame per animation frame of the browser and hands control back in between.
class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Opens the window, the renderer and the sound, then calls `bootScene` to load the first scene.
    // False with `error` set where there is no display or no usable OpenGL.
    bool Open(const DesktopOptions& options, const std::function<void()>& bootScene, std::string& error);
    // Input, one engine step, drawing and presenting; false once the run is over (the window was
    // closed, or the frame or time limit reached).
    bool Frame();
    // Whether frames should be paced to 60 a second (interactive play) rather than run flat out.
    bool paced() const;
    // Writes the screenshot if one was asked for and tells the game the application quits: 0, or 2
    // when the screenshot could not be written (with a message).
    int Finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Opens the window, calls `bootScene` to load the first scene, then runs frames until the window
// closes or the frame or time limit is reached. 0 when it ran (and wrote its screenshot), 2 when the
// screenshot could not be written or there is no display or no usable OpenGL (with a message).
int RunDesktop(const DesktopOptions& options, const std::function<void()>& bootScene);

// Reads a window size "WIDTHxHEIGHT" (each side 1 to 16384 pixels); false, leaving both alone, when
// the text is not one.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// Where the generated pictures and sounds are: the option, else "assets" beside the running
// binary, else the build tree that made this library.
std::string GeneratedAssetDirectory(const DesktopOptions& options);

// The font labels use when none is asked for: DejaVu Sans Bold.
const char* DefaultFontPath();

class Renderer;
// Tells the UI the pictures' sizes in canvas units (for SetNativeSize).
void RegisterPictureSizes(const Renderer& renderer, const std::string& picturesDirectory);

}  // namespace desktop
