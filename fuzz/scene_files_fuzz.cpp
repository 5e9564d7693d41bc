// Fuzz target: one input read the three ways the game reads data files: as a scene (parsed, built
// and checked, never woken), as a template a scene places, and as the scene list. The game's own
// templates are at hand, so an input can place them. Any error must come back as a message; a
// crash, a leak, undefined behaviour or a stack overflow is a finding (scripts/fuzz).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"

#ifndef FARM_SOURCE_DIR
#error "FARM_SOURCE_DIR names the source tree whose assets/ the inputs may use"
#endif

namespace {

using namespace engine;

// The input as the template "Fuzzed" and as the scene list; every other file from the game's assets.
class FuzzAssets final : public AssetSource {
public:
    explicit FuzzAssets(std::string input) : input_(std::move(input)) {}
    std::optional<std::string> Read(const std::string& relative) const override {
        if (relative == "templates/Fuzzed.json" || relative == "scenes/scenes.json") return input_;
        return game_.Read(relative);
    }
    std::string DisplayName(const std::string& relative) const override { return game_.DisplayName(relative); }

private:
    std::string input_;
    DirectoryAssets game_{std::string(FARM_SOURCE_DIR) + "/assets"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        PrefStore::UseInMemory();
        return true;
    }();
    (void)ready;
    std::string input(reinterpret_cast<const char*>(data), size);
    auto assets = std::make_shared<FuzzAssets>(input);
    const ComponentRegistry& registry = GameRegistry();
    {
        SceneLoader loader(registry, assets);
        Json document;
        StagedScene staged;
        if (SceneLoader::Parse(input, "fuzz.json", document).empty()) (void)loader.Stage(document, "fuzz.json", staged);
        std::string error;
        (void)loader.Template("Fuzzed", error);
    }
    (void)SceneManager::Configure(registry, assets);
    Engine::Get().Reset();
    return 0;
}
