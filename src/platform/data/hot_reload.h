#pragma once
// Hot reload of the data files (`--watch`): when a scene, part or template file under the assets root
// changes on disk, the running scene is read and built again between frames and replaces the old
// one, as a designer saves in an editor:
//
//   HotReload::Start("assets");   // after SceneManager::Configure; works headless and in the window
//
// What the player had stays: the saved game is never touched (the stations read their keys again
// as they do on entering the farm), and the farmer (every object tagged "Player") and the main
// camera ("MainCamera") take their places from before. A one-line toast says what was read
// ("farm0.json reloaded"). A file with an error changes nothing: the old scene runs on and the
// loader's message (file, JSON path, what was expected) stays on the screen until the file is
// mended. Both show on the persistent canvas "HotReload", in its text "HotReload/Message".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileWatcher;

class HotReload {
public:
    // Watches scenes/, templates/ and parts/ under `assetsRoot` with the best watcher the system has.
    static void Start(const std::filesystem::path& assetsRoot);
    // With a watcher of the caller's (tests).
    static void Start(std::unique_ptr<FileWatcher> watcher);
    static void Stop();

    // Reloads the active scene now, between frames, after `changed` (names relative to the assets
    // root) changed; what it shows is what the toast shows. Empty when it reloaded.
    static std::string Reload(const std::vector<std::string>& changed);
    // The text on the screen: the toast or the standing error; empty when nothing shows.
    static std::string Shown();
    // Whether the active scene was built by a reload (until the next scene loads). A saved game
    // keeps what the files said when it began; where a designer's edit should show at once (a
    // zone's new price), a station asks this.
    static bool ActiveSceneReloaded();

    // How long the toast stays, in real seconds.
    static constexpr float kToastSeconds = 3;
};

}  // namespace engine
