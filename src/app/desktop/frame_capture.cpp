/*
 * Builds a window, a renderer and a frame view once, then draws a frame whenever a picture or a
 * probe reading is asked for. Open has to return true before Capture or ReadProbes is called,
 * since both use the objects it makes. The overlay is optional, and stays null when the options
 * carry no factory.
 */
#include "app/desktop/frame_capture.h"

#include "app/desktop/window_bridge.h"
#include "platform/core/log.h"

namespace desktop {

FrameCapture::~FrameCapture() {
    // The overlay goes first, while the renderer still runs. The window is a member, so it
    // outlives this body and its GL context is still there for Shutdown.
    overlay_.reset();
    if (renderer_) renderer_->Shutdown();
}

bool FrameCapture::Open(const DesktopOptions& options, std::string& error) {
    if (!DisplayAvailable()) {
        error = "no display (DISPLAY is not set)";
        return false;
    }
    window_ = std::make_unique<Window>();
    if (!window_->Open(options.width, options.height, false, "Farmstead", error)) return false;
    window_->SetVsync(false);
    renderer_ = std::make_unique<Renderer>();
    const std::string assets = GeneratedAssetDirectory(options);
    if (!renderer_->Init({options.fontPath.empty() ? DefaultFontPath() : options.fontPath, assets + "/pictures", assets + "/models"}, error)) {
        renderer_.reset();
        return false;
    }
    for (const std::string& warning : renderer_->warnings()) engine::Log::Warning("desktop: ", warning);
    renderer_->SetSamples(options.samples);
    RegisterPictureSizes(*renderer_, assets + "/pictures");
    view_ = std::make_unique<FrameView>(*renderer_);
    FollowFramebuffer(*window_);
    if (options.overlay) {
        overlay_ = options.overlay(*window_);
        overlay_->SetOpen(options.overlayOpen);
        if (!options.overlaySelection.empty()) overlay_->Select(options.overlaySelection);
    }
    return true;
}

bool FrameCapture::Capture(const std::string& path, std::vector<unsigned char>& rgb, std::string& error) {
    window_->Poll();
    FollowFramebuffer(*window_);
    int w = window_->framebufferWidth(), h = window_->framebufferHeight();
    view_->Draw(w, h);
    if (overlay_ && overlay_->open()) {
        // An immediate-mode panel sizes itself from the frames before: a few frames settle it.
        FrameStats stats{0, renderer_->drawCalls()};
        for (int settle = 0; settle < 3; ++settle) {
            // The first pass draws over the frame already made above; later passes redraw the game
            // so that no earlier panel shows through.
            if (settle > 0) view_->Draw(w, h);
            overlay_->BeforeFrame();
            overlay_->Draw(stats);
        }
    }
    // Read before Present, because a back buffer's contents are undefined after the swap.
    rgb = renderer_->ReadPixels();
    window_->Present();
    return Renderer::WritePng(path, w, h, rgb, error);
}

ProbeReadings FrameCapture::ReadProbes() {
    return DrawProbes(*view_, *renderer_, window_->framebufferWidth(), window_->framebufferHeight());
}

}  // namespace desktop
