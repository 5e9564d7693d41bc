#pragma once
// Pictures of the running engine, drawn on demand: scenario scripts take their screenshots through
// it (the gallery of docs/pictures/). It opens a window at the asked size, the platform's screen
// follows its framebuffer (so the UI lays out for that size), and a frame is drawn only when a
// picture is asked for: the script's frames run at headless speed in between.
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/desktop/frame_view.h"
#include "app/desktop/label_probe.h"
#include "app/desktop/renderer.h"
#include "app/desktop/window.h"

namespace desktop {

class FrameCapture {
public:
    ~FrameCapture();
    // Uses the options' window size, font, generated assets and overlay (drawn when open).
    bool Open(const DesktopOptions& options, std::string& error);
    // Draws the engine's current state and writes it to `path` as PNG; `rgb` receives its pixels
    // (rows top down, 3 bytes a pixel).
    bool Capture(const std::string& path, std::vector<unsigned char>& rgb, std::string& error);
    // Whether labels read the right way round in the frames drawn now (label_probe.h): probes drawn
    // on frames of their own, after the picture.
    ProbeReadings ReadProbes();

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FrameView> view_;
    std::unique_ptr<FrameOverlay> overlay_;
};

}  // namespace desktop
