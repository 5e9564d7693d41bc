#pragma once
// Scenes from files held in memory, built with the game's component registry, for the tests that
// need real scene loads (the boot flow, keys that carry the active scene's name).
#include <map>
#include <memory>
#include <string>

#include "game/game_components.h"
#include "game_fixture.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_manager.h"

namespace game_test {

class SceneTest : public GameTest {
protected:
    static engine::ComponentRegistry& Registry() {
        static engine::ComponentRegistry registry = [] {
            engine::ComponentRegistry r;
            RegisterGameComponents(r);
            return r;
        }();
        return registry;
    }
    // `scenes` by build index: {name, file text}.
    void UseScenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
        auto assets = std::make_shared<engine::MemoryAssets>();
        std::string list = "{\"scenes\": [";
        for (size_t i = 0; i < scenes.size(); ++i) {
            list += (i ? ", \"" : "\"") + scenes[i].first + "\"";
            assets->Put("scenes/" + scenes[i].first + ".json", scenes[i].second);
        }
        assets->Put("scenes/scenes.json", list + "]}");
        engine::LoadResult result = engine::SceneManager::Configure(Registry(), assets);
        ASSERT_TRUE(result) << result.error;
    }
    static void LoadNow(int buildIndex) {
        engine::LoadResult result = engine::SceneManager::LoadSceneNow(buildIndex);
        ASSERT_TRUE(result) << result.error;
    }
    static int ActiveIndex() { return engine::SceneManager::GetActiveScene().buildIndex; }
    static std::string ActiveName() { return engine::SceneManager::GetActiveScene().name; }
    // Steps frames until the active scene changes to `buildIndex` (at most `frames`).
    static bool WaitForScene(int buildIndex, int frames = 20) {
        for (int i = 0; i < frames && ActiveIndex() != buildIndex; ++i) Frame();
        return ActiveIndex() == buildIndex;
    }
};

}  // namespace game_test
