// The browser build's game: the same start-up as the desktop window (headless/driver.cpp) on the
// page's canvas, with the store in the browser's IndexedDB, then one frame per animation frame of
// the browser. Nothing here stops the page: a store that cannot be used, or one that could not be
// read, starts a fresh game and says so on the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <memory>
#include <string>

#include "app/desktop/desktop_app.h"
#include "app/web/page.h"
#include "game/game_components.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/scene_manager.h"
#include "platform/net/application.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/service_files.h"
#include "platform/services/services.h"

namespace {

using namespace engine;

// Where the page's packed files are (scripts/web packs them) and where the stand-ins keep theirs
// (mounted on the browser's storage by platform/web/indexeddb_preload.js).
constexpr const char* kAssets = "/assets";
constexpr const char* kGenerated = "/generated";
constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kDataDir = "/data";

void OpenStore() {
    try {
        PrefStore::Open(kDataDir);
    } catch (const PrefStoreError& e) {
        Log::Error(e.what());
        web::ShowNotice("Your progress cannot be saved in this browser, so it lasts only while this page is open (" +
                        std::string(e.what()) + ").");
        PrefStore::UseInMemory();
        return;
    }
    if (!PrefStore::Current().MovedAsidePath().empty())
        web::ShowNotice(
            "The saved game could not be read, so a fresh game starts. The old one is kept in the browser as " +
            PrefStore::Current().MovedAsidePath().string() + ".");
}

bool StartGame(std::string& error) {
    OpenStore();
    ServiceFiles::SetDirectory(kDataDir);
    auto assets = std::make_shared<DirectoryAssets>(kAssets);
    Assets::Use(assets);
    if (LoadResult configured = SceneManager::Configure(GameRegistry(), assets); !configured) {
        error = configured.error;
        return false;
    }
    if (LoadResult standIns = Services::LoadStandInSettings(); !standIns) {
        error = standIns.error;
        return false;
    }
    // A player closes a watched test ad with its close button, as on a phone.
    Services::LocalAds().behaviour.closeWhenWatched = false;
    SceneManager::SetErrorHandler([](const std::string& sceneError) {
        Log::Error(sceneError);
        web::ShowNotice("The game stopped: " + sceneError);
        emscripten_cancel_main_loop();
    });
    Random::InitState(1);
    Application::SetUrlHandler(web::OpenInNewTab);
    return true;
}

void Frame(void* session) {
    static_cast<desktop::DesktopSession*>(session)->Frame();
    web::FrameShown();
}

// Opens the session and hands its frames to the browser; false with `error` when the game cannot run.
bool Play(std::string& error) {
    if (!StartGame(error)) return false;
    desktop::DesktopOptions options;
    options.fontPath = kFont;
    options.generatedAssets = kGenerated;
    // Lives as long as the page: the browser calls Frame after main has returned.
    auto* session = new desktop::DesktopSession;
    std::string bootError;
    const bool opened = session->Open(
        options,
        [&bootError] {
            if (LoadResult loaded = SceneManager::LoadSceneNow(0); !loaded) bootError = loaded.error;
        },
        error);
    if (!opened || !bootError.empty()) {
        if (error.empty()) error = bootError;
        return false;
    }
    web::StartSoundOnFirstTouch();
    emscripten_set_main_loop_arg(Frame, session, 0, EM_FALSE);
    return true;
}

}  // namespace

int main() {
    // The game's debug lines stay out of the console, as on the desktop without --verbose.
    Log::SetMinimumLevel(LogLevel::Info);
    std::string error;
    try {
        if (Play(error)) return 0;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error(error);
    web::ShowNotice("The game could not start: " + error);
    return 1;
}
