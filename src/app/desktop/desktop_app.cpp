#include "app/desktop/desktop_app.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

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

namespace {

// A side of the window: 1 to 16384 pixels, digits only.
bool ParseSide(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.starts_with('+') && out >= 1 && out <= 16384;
}

}  // namespace

const char* DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

// The pictures' sizes in canvas units (their SVG sources are 128 units square).
void RegisterPictureSizes(const Renderer& renderer, const std::string& picturesDirectory) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(picturesDirectory, ec))
        if (entry.path().extension() == ".png" && renderer.FindPicture(entry.path().stem().string()))
            engine::SpriteSizes::Set(entry.path().stem().string(), {128, 128});
}

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::string GeneratedAssetDirectory(const DesktopOptions& options) {
    if (!options.generatedAssets.empty()) return options.generatedAssets;
    std::error_code ec;
    std::filesystem::path beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
    if (!ec && std::filesystem::is_directory(beside / "pictures", ec)) return beside.string();
    return FARM_ASSET_DIR;
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

int RunDesktop(const DesktopOptions& options, const std::function<void()>& bootScene) {
    std::string error;
    if (!DisplayAvailable()) {
        engine::Log::Error("desktop: no display (DISPLAY is not set); run headless instead");
        return 2;
    }
    Window window;
    if (!window.Open(options.width, options.height, options.fullscreen, "Farmstead", error)) {
        engine::Log::Error("desktop: ", error);
        return 2;
    }
    const bool timed = options.frames >= 0 || options.seconds >= 0;
    window.SetVsync(!timed);

    const std::string assets = GeneratedAssetDirectory(options);
    Renderer renderer;
    if (!renderer.Init({options.fontPath.empty() ? DefaultFontPath() : options.fontPath, assets + "/pictures", assets + "/models"}, error)) {
        engine::Log::Error("desktop: ", error);
        return 2;
    }
    for (const std::string& warning : renderer.warnings()) engine::Log::Warning("desktop: ", warning);
    renderer.SetSamples(options.samples);
    RegisterPictureSizes(renderer, assets + "/pictures");
    OpenAlOutput sound(assets + "/sounds");

    Background background;
    ConnectWindowToEngine(window, background);
    FollowFramebuffer(window);
    // A person at the window gets the browser for the settings' links and the store page; timed
    // runs (screenshots, tests) only log the request.
    if (!timed) engine::Application::SetUrlHandler(engine::Application::SystemBrowser());
    if (bootScene) bootScene();

    FrameView view(renderer);
    auto draw = [&] {
        int w = window.framebufferWidth(), h = window.framebufferHeight();
        if (w > 0 && h > 0) view.Draw(w, h);
    };
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool closed = false;
    for (int frame = 1;; ++frame) {
        if (!window.Poll()) {
            // Closed by the user: the screenshot shows the state as it was left.
            closed = true;
            draw();
            break;
        }
        // In the background the game stands still, as on a phone; timed runs (tests, pictures)
        // step on, so a window manager's focus changes cannot stall them.
        if (background.paused() && !timed) {
            if (!window.WaitForEvents(0.25)) {
                closed = true;
                break;
            }
            last = Clock::now();  // the time away is not played
            --frame;
            continue;
        }
        FollowFramebuffer(window);
        FeedKeys(window);
        if (options.beforeFrame) options.beforeFrame(frame);
        Clock::time_point now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Engine::Get().Step(options.frameSeconds > 0 ? options.frameSeconds : real);
        draw();
        bool lastFrame = (options.frames >= 0 && frame >= options.frames) ||
                         (options.seconds >= 0 && std::chrono::duration<float>(Clock::now() - start).count() >= options.seconds);
        if (lastFrame) break;
        window.Present();
        // Where the display does not pace the swaps (no vsync, a virtual display), play still runs
        // at the phone's 60 frames a second rather than as fast as the machine can draw.
        if (!timed) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    }
    int status = 0;
    if (!options.screenshotPath.empty()) {
        if (renderer.Screenshot(options.screenshotPath, error)) {
            engine::Log::Info("desktop: wrote ", options.screenshotPath, closed ? " (the window was closed)" : "");
        } else {
            engine::Log::Error("desktop: ", error);
            status = 2;
        }
    }
    engine::Engine::Get().SendApplicationQuit();
    renderer.Shutdown();
    return status;
}

}  // namespace desktop
