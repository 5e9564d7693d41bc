// Fuzz target: one input as a scenario script, split into lines and run against the small test
// scenes (tests/assets) with a fresh engine and an in-memory store. A run may step at most ten game
// seconds, so "wait 1e30" ends; the one command that writes outside the store (dump FILE) is left
// out. Any problem must end the run with a message and exit code 1 or 2; a crash, a leak or
// undefined behaviour is a finding (scripts/fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/scenario.h"
#include "app/headless/script.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/data/asset_source.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"

#ifndef FARM_SOURCE_DIR
#error "FARM_SOURCE_DIR names the source tree whose tests/assets/ the scripts load"
#endif

namespace {

using namespace engine;

constexpr std::int64_t kFrameLimit = 600;

std::string& SceneError() {
    static std::string error;
    return error;
}

bool Prepare() {
    PrefStore::UseInMemory();
    auto assets = std::make_shared<DirectoryAssets>(std::string(FARM_SOURCE_DIR) + "/tests/assets");
    if (LoadResult configured = SceneManager::Configure(GameRegistry(), assets); !configured) std::abort();
    SceneManager::SetErrorHandler([](const std::string& error) {
        if (SceneError().empty()) SceneError() = error;
    });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Prepare();
    (void)ready;
    std::vector<headless::ScriptLine> lines;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!headless::ParseScript(text, "fuzz.scn", lines).empty()) return 0;
    std::erase_if(lines, [](const headless::ScriptLine& line) { return line.words[0].text == "dump"; });
    {
        headless::ScenarioRunner runner(GameRegistry(), "fuzz.scn", [] {
            std::string error;
            error.swap(SceneError());
            return error;
        });
        runner.LimitFrames(kFrameLimit);
        std::string message;
        int code = runner.Run(lines, message);
        if (code < headless::kExitOk || code > headless::kExitError || (code != headless::kExitOk && message.empty()))
            std::abort();
    }
    Engine::Get().SendApplicationQuit();
    Engine::Get().Reset();
    PrefStore::DeleteAll();
    WallClock::UseSystemClock();
    SceneError().clear();
    return 0;
}
