#include "app/headless/driver.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/autoplay/run.h"
#include "app/desktop/frame_capture.h"
#include "app/headless/options.h"
#include "app/headless/scenario.h"
#include "app/headless/script.h"
#ifdef FARM_INSPECTOR
#include "app/inspector/inspector.h"
#endif
#include "game/core/saved_keys.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/core/file_write.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/hot_reload.h"
#include "platform/data/json_write.h"
#include "platform/data/scene_manager.h"
#include "platform/data/state_dump.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/event_log.h"
#include "platform/services/service_files.h"
#include "platform/services/services.h"
#include "platform/visual/graphics.h"

namespace headless {

using namespace engine;

namespace {

// The first error of a scene that failed to load during a frame; the run stops on it.
std::string& PendingSceneError() {
    static std::string error;
    return error;
}

std::string TakeSceneError() {
    std::string error;
    error.swap(PendingSceneError());
    return error;
}

int Refuse(const std::string& message) {
    std::cerr << "farmstead: " << message << '\n';
    return kExitError;
}

// Headless runs replay exactly: work from other threads (web answers, the analytics client's
// dependency check) lands in the frame after it was started, waiting up to this long for it.
constexpr double kLockstepWallLimitSeconds = 5;

int PrintEvents(const Options& options) {
    std::filesystem::path file = options.eventsFile;
    if (file.empty()) file = ResolveDataDirectory(options.dataDir) / EventLog::kFileName;
    std::vector<nlohmann::ordered_json> events;
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Refuse(file.string() + ": no event log yet (the game writes it as it plays)");
    if (!EventLog::ReadFile(file, events, error)) return Refuse(error);
    std::cout << EventLog::Table(events);
    return kExitOk;
}

std::string WriteDump(const std::string& path, const ComponentRegistry& registry) {
    return WriteWholeFile(path, DumpText(DumpState(registry, SceneManager::loader())));
}

// No script: the scene, then the asked run length (a second by default).
int RunScene(const Options& options) {
    if (LoadResult loaded = SceneManager::LoadSceneNow(options.scene); !loaded) return Refuse(loaded.error);
    int frames = options.frames >= 0    ? options.frames
                 : options.seconds >= 0 ? -1
                                        : 60;
    auto step = [] {
        Engine::Get().Step(Engine::kHeadlessFrame);
        return TakeSceneError();
    };
    if (frames >= 0) {
        for (int i = 0; i < frames; ++i)
            if (std::string error = step(); !error.empty()) return Refuse(error);
    } else {
        double end = Time::timeAsDouble() + options.seconds - 1e-9;
        while (Time::timeAsDouble() < end) {
            if (Time::timeScale() <= 0) return Refuse("the time scale is 0, so game time stands still (use --frames)");
            if (std::string error = step(); !error.empty()) return Refuse(error);
        }
    }
    return kExitOk;
}

// In the window: real-time frames until the window closes or the asked run length has passed.
int RunWindow(const Options& options) {
    desktop::DesktopOptions window = options.window;
    window.frames = options.frames;
    window.seconds = static_cast<float>(options.seconds);
    std::string bootError;
    int code = desktop::RunDesktop(window, [&] {
        if (LoadResult loaded = SceneManager::LoadSceneNow(options.scene); !loaded) bootError = loaded.error;
    });
    if (!bootError.empty()) return Refuse(bootError);
    if (std::string error = TakeSceneError(); !error.empty()) return Refuse(error);
    return code;
}

// The bot plays from the splash screen on, as a player who opens the game.
constexpr double kDefaultAutoplayMinutes = 10;
// Headless, the game's wall clock starts at the same moment in every run: the free cash's lock is
// saved to the second, so a run begun at another moment of the day would play another game, and
// the same seed must write the same report.
constexpr const char* kHeadlessClockStart = "2026-06-01T09:00:00";
constexpr int kFirstFarmScene = 2;  // farm n is the scene with build index 2 + n

// The report, with the number of farms the build has (scripts/balance judges each farm's pacing
// and tells a farm the build lacks from one the bot never reached).
std::string WriteReport(const std::string& path, const autoplay::Run& run) {
    engine::Json report = run.Report();
    report["farms"] = SceneManager::sceneCountInBuildSettings() - kFirstFarmScene;
    return WriteWholeFile(path, JsonText(report, 1) + '\n');
}

// A fresh game on the asked farm, one of the level scenes the build lists, at the asked income
// level: only in a store that holds no saved game, which is never overwritten.
std::string StartFarm(const Options& options) {
    if (options.startFarm < 0) return {};
    int farms = SceneManager::sceneCountInBuildSettings() - kFirstFarmScene;
    if (options.startFarm >= farms)
        return "--start-farm " + std::to_string(options.startFarm) + ": this build has farms 0 to " + std::to_string(farms - 1);
    if (!PrefStore::Current().Entries().empty())
        return "--start-farm starts a fresh game, but the data directory already holds a saved game; give an empty --data-dir";
    PrefStore::SetInt("main_levelno", options.startFarm);
    if (options.incomeLevel > 0) PrefStore::SetInt(SavedKeys::kIncomeValue, options.incomeLevel);
    return {};
}

int RunAutoplay(const Options& options, bool windowed) {
    if (std::string error = StartFarm(options); !error.empty()) return Refuse(error);
    double minutes = options.minutes > 0 ? options.minutes : windowed ? -1 : kDefaultAutoplayMinutes;
    std::optional<autoplay::Run> run;
    auto wallStart = std::chrono::steady_clock::now();
    int code = kExitOk;
    if (windowed) {
        desktop::DesktopOptions window = options.window;
        // In the window game time runs with real time: the asked minutes are played in real minutes.
        if (minutes > 0) window.seconds = static_cast<float>(minutes * 60);
        window.beforeFrame = [&run](int) {
            run->AfterFrame();
            run->BeforeFrame();
        };
        std::string bootError;
        code = desktop::RunDesktop(window, [&] {
            if (LoadResult loaded = SceneManager::LoadSceneNow(0); !loaded) bootError = loaded.error;
            run.emplace(options.seed, minutes, std::cout, WallClock::Now());
        });
        if (!bootError.empty()) return Refuse(bootError);
        if (std::string error = TakeSceneError(); !error.empty()) return Refuse(error);
        if (!run) return code;
    } else {
        WallClock::TimePoint clock;
        WallClock::Parse(kHeadlessClockStart, clock);
        WallClock::Set(clock);  // before the splash loads: nothing reads the machine's clock
        if (LoadResult loaded = SceneManager::LoadSceneNow(0); !loaded) return Refuse(loaded.error);
        run.emplace(options.seed, minutes, std::cout, clock);
        while (!run->Done()) {
            run->BeforeFrame();
            Engine::Get().Step(Engine::kHeadlessFrame);
            if (std::string error = TakeSceneError(); !error.empty()) return Refuse(error);
            run->AfterFrame();
        }
    }
    run->Finish(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    if (!options.reportFile.empty())
        if (std::string error = WriteReport(options.reportFile, *run); !error.empty())
            return Refuse("the report: " + error);
    return code;
}

bool TakesScreenshots(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines)
        if (line.words[0].text == "screenshot") return true;
    return false;
}

int RunScript(const Options& options, const ComponentRegistry& registry) {
    std::vector<ScriptLine> lines;
    std::string shownAs = std::filesystem::path(options.scriptFile).filename().string();
    if (std::string error = ReadScript(options.scriptFile, shownAs, lines); !error.empty()) return Refuse(error);
    ScenarioRunner runner(registry, shownAs, TakeSceneError);
    // A script that takes pictures draws them in a window of --window's size (540x960 by default)
    // where there is a display; its frames still run at the fixed headless step.
    std::optional<desktop::FrameCapture> capture;
    if (!options.headless && desktop::DisplayAvailable() && TakesScreenshots(lines)) {
        capture.emplace();
        std::string error;
        if (!capture->Open(options.window, error)) return Refuse("screenshots: " + error);
        Graphics::SetFramesDrawn(true);
        runner.SetCapture([&capture](const std::string& path, PictureStats& stats) {
            std::vector<unsigned char> rgb;
            std::string error;
            if (!capture->Capture(path, rgb, error)) return error;
            stats = MeasurePicture(rgb);
            desktop::ProbeReadings probes = capture->ReadProbes();
            stats.uprightProbes = probes.upright();
            stats.probes = probes.Describe();
            return std::string();
        });
    }
    std::string message;
    int code = runner.Run(lines, message);
    if (code == kExitOk)
        std::cout << message << '\n';
    else
        std::cerr << message << '\n';
    return code;
}

// A script with --screenshot: the script plays first, headless at fixed frames; only when it passes
// does the window open on the state it left, draw one more frame and write the picture.
int RunScriptThenScreenshot(const Options& options, const ComponentRegistry& registry) {
    if (int code = RunScript(options, registry); code != kExitOk) return code;
    desktop::DesktopOptions window = options.window;
    window.frames = 1;
    window.frameSeconds = Engine::kHeadlessFrame;
    return desktop::RunDesktop(window, {});
}

// The scenes --scene can name, from the assets' scene list, for --help.
std::string SceneListText(const ComponentRegistry& registry, const std::string& assetsDir) {
    if (LoadResult configured = SceneManager::Configure(registry, std::make_shared<DirectoryAssets>(assetsDir));
        !configured)
        return "scenes: none listed (" + configured.error + ")\n";
    std::string text = "scenes in " + assetsDir + " (--scene N):\n";
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
        text += "  " + std::to_string(i) + "  " + SceneManager::GetSceneByBuildIndex(i).name + "\n";
    return text;
}

}  // namespace

int Main(int argc, const char* const* argv) {
    std::string program = argc > 0 ? argv[0] : "farmstead";
    Options options;
    if (std::string error = ParseOptions(argc, argv, options); !error.empty()) {
        std::cerr << "farmstead: " << error << '\n' << Usage(program);
        return kExitError;
    }
    const ComponentRegistry& registry = GameRegistry();
    std::string assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
    if (options.help) {
        std::cout << Usage(program) << SceneListText(registry, assetsDir);
        return kExitOk;
    }
    // The game's debug lines only when asked for: among the progress lines they are noise.
    if (!options.verbose && std::getenv("FARM_LOG") == nullptr) Log::SetMinimumLevel(LogLevel::Info);
    if (options.events) return PrintEvents(options);
    const bool script = !options.scriptFile.empty();
    const bool screenshot = !options.window.screenshotPath.empty();
    bool windowed = !options.headless && (!script || screenshot) && desktop::DisplayAvailable();
    if (!options.headless && !windowed)
        std::cerr << "farmstead: " << (options.scriptFile.empty() ? "no display" : "a script runs") << ": running headless\n";
    if (!windowed && screenshot) return Refuse("--screenshot needs a window (a display)");
    if (!windowed && options.window.stats) return Refuse("--stats needs a window (a display): it measures drawn frames");

#ifdef FARM_INSPECTOR
    options.window.overlay = inspector::MakeInspector;
    options.window.overlayOpen = options.inspector;
    options.window.overlaySelection = options.inspect;
#else
    if (options.inspector) return Refuse("--inspector: this build has no inspector (FARM_INSPECTOR is off)");
#endif
    std::filesystem::path dataDir = ResolveDataDirectory(options.dataDir);
    try {
        PrefStore::Open(dataDir);
    } catch (const PrefStoreError& e) {
        return Refuse(e.what());
    }
    ServiceFiles::SetDirectory(dataDir);
    if (!windowed) MainThreadQueue::SetLockstep(kLockstepWallLimitSeconds);
    Graphics::SetFramesDrawn(windowed);  // a script's pictures switch it on when their window opens

    auto assets = std::make_shared<DirectoryAssets>(assetsDir);
    Assets::Use(assets);
    if (LoadResult configured = SceneManager::Configure(registry, assets); !configured) return Refuse(configured.error);
    if (LoadResult standIns = Services::LoadStandInSettings(); !standIns) return Refuse(standIns.error);
    if (options.watch) HotReload::Start(assetsDir);
    // A player in the window closes a watched test ad with its close button, as on a phone.
    if (windowed && !options.autoplay && !script) Services::LocalAds().behaviour.closeWhenWatched = false;
    SceneManager::SetErrorHandler([](const std::string& error) {
        if (PendingSceneError().empty()) PendingSceneError() = error;
    });
    Random::InitState(options.seed);

    int code = options.autoplay   ? RunAutoplay(options, windowed)
               : script && windowed ? RunScriptThenScreenshot(options, registry)
               : script             ? RunScript(options, registry)
               : windowed           ? RunWindow(options)
                                    : RunScene(options);
    if (!options.dumpFile.empty() && code != kExitError)
        if (std::string error = WriteDump(options.dumpFile, registry); !error.empty())
            code = Refuse("the dump: " + error);
    Engine::Get().SendApplicationQuit();
    HotReload::Stop();
    Engine::Get().Reset();
    // Saved keys that never reached the disk are an I/O error, not a quiet success.
    PrefStore::Current().Flush();
    if (std::string unsaved = PrefStore::Current().LastError(); !unsaved.empty()) code = Refuse(unsaved);
    PrefStore::Close();
    return code;
}

}  // namespace headless
