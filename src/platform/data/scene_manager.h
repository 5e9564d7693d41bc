#pragma once
// Scenes by build index, from the list in scenes/scenes.json (0 splash, 1 boot, 2 + n farm n):
//
//   SceneManager::LoadScene(2);                  // at the end of this frame; the caller runs on
//   AsyncOperation op = SceneManager::LoadSceneAsync(3);
//   op.OnCompleted([](const AsyncOperation&) { ... });  // once, when the new scene is live
//   SceneManager::GetActiveScene().name          // part of saved keys
//
// Loading replaces the scene: every scene object is destroyed (persistent ones stay), then the new
// file's objects wake in file order. An asynchronous load reads, parses and builds the file over
// the next frames while the old scene runs on; its progress goes 0 -> 0.3 -> 0.6 -> 0.9 -> 1.
// A scene with an error is never half-loaded: the old scene stays and the error handler is told.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/events.h"
#include "platform/data/asset_source.h"
#include "platform/data/data_error.h"

namespace engine {

class ComponentRegistry;
class SceneLoader;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
    bool operator==(const Scene&) const = default;
};

class AsyncOperation {
public:
    AsyncOperation() = default;
    float progress() const;
    bool isDone() const;
    // Empty when the scene loaded; the error text when it could not.
    const std::string& error() const;
    // Runs once when the operation ends, loaded or failed; at once when it already has.
    void OnCompleted(std::function<void(const AsyncOperation&)> callback) const;

    // The scene manager's record of the load.
    struct State;
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

class SceneManager {
public:
    // Reads the scene list ("scenes/scenes.json": scene names and files, and layer names) from
    // `assets`. Every later load uses them and `registry`, which must outlive the loads.
    static LoadResult Configure(const ComponentRegistry& registry, std::shared_ptr<const AssetSource> assets);

    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static AsyncOperation LoadSceneAsync(int buildIndex);
    static AsyncOperation LoadSceneAsync(const std::string& name);
    // Loads at once, between frames (the headless driver, tests).
    static LoadResult LoadSceneNow(int buildIndex);
    // Reads the active scene's file and its templates again and, when they build, replaces the
    // scene with them, at once (hot reload: call it between frames). On an error nothing changes.
    static LoadResult ReloadActiveScene();

    // The last scene loaded; invalid (build index -1) before the first.
    static Scene GetActiveScene();
    // Its file under the assets root ("scenes/farm0.json"); empty before the first.
    static std::string ActiveSceneFile();
    static int sceneCountInBuildSettings();
    // The listed scene, invalid when there is none.
    static Scene GetSceneByBuildIndex(int buildIndex);

    // Told the error of every scene that could not load. The default logs it.
    static void SetErrorHandler(std::function<void(const std::string&)> handler);
    // After a scene's objects woke (Awake, OnEnable), before their first frame.
    static Event<Scene>& sceneLoaded();
    // The loader behind the scenes (templates, names for dumps); null before Configure.
    static SceneLoader* loader();
};

}  // namespace engine
