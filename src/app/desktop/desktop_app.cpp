/*
 * Runs the game in a window: Open builds the parts, Frame advances and draws the game once, and
 * Finish reports the figures, saves the screenshot and announces the quit. RunDesktop drives them
 * in that order, and the state they share lives in one Parts object, created once Open gets past
 * the display check. Frame, paced and Finish use that object without testing it, so they need an
 * Open that returned true. A frame or time limit makes the run timed, which turns off vsync,
 * pausing in the background and pacing.
 */
#include "app/desktop/desktop_app.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/desktop/frame_stats_log.h"
#include "app/desktop/frame_view.h"
#include "app/desktop/openal_output.h"
#include "app/desktop/renderer.h"
#include "app/desktop/window.h"
#include "app/desktop/window_bridge.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/application.h"
#include "platform/ui/image.h"

#ifndef FARM_ASSET_DIR
#define FARM_ASSET_DIR "assets"
#endif

namespace desktop {

using Clock = std::chrono::steady_clock;

namespace {

// A side of the window: 1 to 16384 pixels, digits only.
bool ParseSide(std::string_view text, int& out) {
    // from_chars stops at the first character that is not a digit, so the end check refuses "12a";
    // "-5" parses but fails the range. `out` may be written even when the text is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.starts_with('+') && out >= 1 && out <= 16384;
}

}  // namespace

const char* DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

// The pictures' sizes in canvas units (their SVG sources are 128 units square).
void RegisterPictureSizes(const Renderer& renderer, const std::string& picturesDirectory) {
    std::error_code ec;
    // A directory that cannot be opened gives an empty loop through `ec` instead of an exception,
    // and no sizes are set.
    for (const auto& entry : std::filesystem::directory_iterator(picturesDirectory, ec))
        if (entry.path().extension() == ".png" && renderer.FindPicture(entry.path().stem().string()))
            engine::SpriteSizes::Set(entry.path().stem().string(), {128, 128});
}

std::string GeneratedAssetDirectory(const DesktopOptions& options) {
    if (!options.generatedAssets.empty()) return options.generatedAssets;
    std::error_code ec;
    std::filesystem::path beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
    // If the link could not be read, `beside` is only the relative path "assets"; testing `ec`
    // first keeps that from being taken for the binary's own directory.
    if (!ec && std::filesystem::is_directory(beside / "pictures", ec)) return beside.string();
    return FARM_ASSET_DIR;
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    // The first x splits the text, so "540x960x2" leaves "960x2" for the second side, which
    // ParseSide refuses. Parsing into locals keeps the caller's values intact on failure.
    size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

struct DesktopSession::Parts {
    // `view` takes the renderer here, so `renderer` must stay declared before it: members are
    // constructed in declaration order.
    explicit Parts(const DesktopOptions& options) : options(options), view(renderer) {}
    DesktopOptions options;
    Window window;
    Renderer renderer;
    std::optional<OpenAlOutput> sound;
    FrameView view;
    Background background;
    std::unique_ptr<FrameOverlay> overlay;  // the inspector, drawn over the game; null: none
    FrameStats stats;
    // --stats: the last frame's figures wait for the next frame's start, which ends its time.
    FrameStatsLog statsLog;
    std::optional<FrameSample> lastFrame;
    Clock::time_point lastFrameBegan;
    bool timed = false;
    int frame = 0;
    bool closed = false;
    Clock::time_point start, last;

    // Completes the waiting sample with the time from its own start to `now`, which includes
    // presenting and any sleep between frames. Resetting it afterwards keeps a sample from being
    // logged twice.
    void EndLastFrame(Clock::time_point now) {
        if (!lastFrame) return;
        lastFrame->frameMs = std::chrono::duration<double, std::milli>(now - lastFrameBegan).count();
        if (auto line = statsLog.Add(*lastFrame, std::chrono::duration<double>(now - start).count()))
            std::cout << *line << std::endl;
        lastFrame.reset();
    }
};

DesktopSession::DesktopSession() = default;
DesktopSession::~DesktopSession() {
    if (!parts_) return;
    parts_->overlay.reset();  // it draws with the renderer's GL context
    // Done by hand while the window still exists: the members of Parts are destroyed only after
    // this body.
    parts_->renderer.Shutdown();
}

bool DesktopSession::Open(const DesktopOptions& options, const std::function<void()>& bootScene, std::string& error) {
    if (!DisplayAvailable()) {
        error = "no display (DISPLAY is not set); run headless instead";
        return false;
    }
    parts_ = std::make_unique<Parts>(options);
    Parts& p = *parts_;
    if (!p.window.Open(options.width, options.height, options.fullscreen, "Farmstead", error)) return false;
    p.timed = options.frames >= 0 || options.seconds >= 0;
    // Timed runs should not wait for the display's refresh.
    p.window.SetVsync(!p.timed);

    const std::string assets = GeneratedAssetDirectory(options);
    if (!p.renderer.Init(
            {options.fontPath.empty() ? DefaultFontPath() : options.fontPath, assets + "/pictures", assets + "/models"},
            error))
        return false;
    for (const std::string& warning : p.renderer.warnings()) engine::Log::Warning("desktop: ", warning);
    p.renderer.SetSamples(options.samples);
    RegisterPictureSizes(p.renderer, assets + "/pictures");
    p.sound.emplace(assets + "/sounds");

    ConnectWindowToEngine(p.window, p.background);
    FollowFramebuffer(p.window);
    if (options.overlay) p.overlay = options.overlay(p.window);
    if (p.overlay) {
        p.overlay->SetOpen(options.overlayOpen);
        if (!options.overlaySelection.empty()) p.overlay->Select(options.overlaySelection);
    }
    if (bootScene) bootScene();
    // The clocks start after the scene has booted, so loading is neither played in the first step
    // nor counted against the time limit.
    p.start = p.last = Clock::now();
    return true;
}

bool DesktopSession::Frame() {
    Parts& p = *parts_;
    double drawMs = 0;
    auto draw = [&] {
        int w = p.window.framebufferWidth(), h = p.window.framebufferHeight();
        // With no area to draw on, the frame still steps but `drawMs` stays 0 and the overlay is
        // not drawn.
        if (w <= 0 || h <= 0) return;
        Clock::time_point began = Clock::now();
        p.view.Draw(w, h);
        drawMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        p.stats.drawCalls = p.renderer.drawCalls();
        if (p.overlay) p.overlay->Draw(p.stats);
    };
    if (!p.window.Poll()) {
        // Closed by the user: the screenshot shows the state as it was left.
        p.closed = true;
        draw();
        return false;
    }
    // In the background the game stands still, as on a phone; timed runs (tests, pictures)
    // step on, so a window manager's focus changes cannot stall them.
    if (p.background.paused() && !p.timed) {
        if (!p.window.WaitForEvents(0.25)) {
            p.closed = true;
            return false;
        }
        p.last = Clock::now();  // the time away is not played
        return true;
    }
    ++p.frame;
    FollowFramebuffer(p.window);
    if (p.overlay) p.overlay->BeforeFrame();
    FeedKeys(p.window, p.overlay && p.overlay->typing());
    if (p.options.beforeFrame) p.options.beforeFrame(p.frame);
    // Taken after the hooks above, so `stepMs` measures the engine step without them.
    Clock::time_point now = Clock::now();
    float real = std::chrono::duration<float>(now - p.last).count();
    p.last = now;
    p.stats.frameSeconds = real;
    p.EndLastFrame(now);
    // With `frameSeconds` at 0.02, fifty frames play one second of game time however long they
    // really take.
    engine::Engine::Get().Step(p.options.frameSeconds > 0 ? p.options.frameSeconds : real);
    const double stepMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
    draw();
    if (p.options.stats) {
        // The frame's full time is not known yet; EndLastFrame fills it in when the next frame
        // starts, or in Finish.
        p.lastFrame = FrameSample{0, stepMs, drawMs, p.stats.drawCalls};
        p.lastFrameBegan = now;
    }
    // Checked after the step and the drawing, so a limit of 0 frames still runs one.
    bool lastFrame =
        (p.options.frames >= 0 && p.frame >= p.options.frames) ||
        (p.options.seconds >= 0 && std::chrono::duration<float>(Clock::now() - p.start).count() >= p.options.seconds);
    // The last picture is left unswapped for the screenshot in Finish, because a back buffer's
    // contents are undefined after a swap.
    if (lastFrame) return false;
    p.window.Present();
    return true;
}

bool DesktopSession::paced() const { return !parts_->timed; }

int DesktopSession::Finish() {
    Parts& p = *parts_;
    if (p.options.stats) {
        // No later frame will end the last one, so the present moment does.
        p.EndLastFrame(Clock::now());
        if (std::string summary = p.statsLog.Summary(); !summary.empty()) std::cout << summary << std::endl;
    }
    int status = 0;
    std::string error;
    if (!p.options.screenshotPath.empty()) {
        if (p.renderer.Screenshot(p.options.screenshotPath, error)) {
            engine::Log::Info("desktop: wrote ", p.options.screenshotPath, p.closed ? " (the window was closed)" : "");
        } else {
            engine::Log::Error("desktop: ", error);
            status = 2;
        }
    }
    // Sent after the picture is taken, and also when writing it failed.
    engine::Engine::Get().SendApplicationQuit();
    return status;
}

int RunDesktop(const DesktopOptions& options, const std::function<void()>& bootScene) {
    DesktopSession session;
    std::string error;
    // A person at the window gets the browser for the settings' links and the store page; timed
    // runs (screenshots, tests) only log the request.
    auto openWithBrowser = [&] {
        // Set before the scene boots, so the handler is in place for anything the booting code
        // opens.
        if (options.frames < 0 && options.seconds < 0)
            engine::Application::SetUrlHandler(engine::Application::SystemBrowser());
        if (bootScene) bootScene();
    };
    if (!session.Open(options, openWithBrowser, error)) {
        engine::Log::Error("desktop: ", error);
        return 2;
    }
    for (;;) {
        // Measured from before the frame, so the sleep fills only what is left of 16.667 ms: a 5
        // ms frame waits about 11.7 ms, a 20 ms frame not at all.
        Clock::time_point begun = Clock::now();
        if (!session.Frame()) break;
        // Where the display does not pace the swaps (no vsync, a virtual display), play still runs
        // at the phone's 60 frames a second rather than as fast as the machine can draw.
        if (session.paced()) std::this_thread::sleep_until(begun + std::chrono::microseconds(16667));
    }
    return session.Finish();
}

}  // namespace desktop
