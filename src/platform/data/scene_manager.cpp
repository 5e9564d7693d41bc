/*
 * Turns build indexes and scene names into live scenes, replacing the running one once the new
 * file has been read, parsed and staged. A single static SceneSystem holds the scene list, the
 * loader, the active scene and the queue of asynchronous loads, and the SceneManager functions are
 * thin calls into it. Immediate loads do all the steps in one call, while queued loads do one step
 * per frame from AfterLateUpdate. Both paths end in Activate, which unloads, commits and raises
 * the loaded event. Configure has to succeed first, because Check turns down any index while there
 * is no loader.
 */
#include "platform/data/scene_manager.h"

#include <deque>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace engine {

// Shared by the queue and the AsyncOperation handles, so a caller can still read the result after
// the load has left the queue. Text, document and staged each hold one step's output for the next
// step to take in.
struct AsyncOperation::State {
    int buildIndex = -1;
    int step = 0;  // 0 read, 1 parse, 2 build, then the commit at the end of that frame
    float progress = 0;
    bool done = false;
    // Set once the commit is queued for the end of the frame; from then on Advance leaves this
    // load alone.
    bool commitPending = false;
    std::string error;
    std::string text;
    Json document;
    StagedScene staged;
    // Emptied by Finish, which hands them over to run; later callbacks are called directly by
    // OnCompleted.
    std::vector<std::function<void(const AsyncOperation&)>> callbacks;
};

namespace {

constexpr const char* kSceneList = "scenes/scenes.json";

struct SceneEntry {
    std::string name;
    std::string file;  // under scenes/
};

// The manager's state; also the engine system that moves asynchronous loads on once per frame.
class SceneSystem final : public EngineSystem {
public:
    std::shared_ptr<const AssetSource> assets;
    std::unique_ptr<SceneLoader> loader;
    std::vector<SceneEntry> scenes;
    std::vector<std::string> layers;  // names by index from the scene list
    std::vector<std::pair<int32_t, int32_t>> passThrough;  // layers whose solids pass through each other
    Scene active;
    std::function<void(const std::string&)> errorHandler;
    Event<Scene> loaded;
    std::deque<std::shared_ptr<AsyncOperation::State>> pending;

    void AfterLateUpdate() override { Advance(); }
    // The scene list, the loader and the error handler are kept; what goes is the state tied to
    // the running scene, including the subscribers of the loaded event.
    void Reset() override {
        pending.clear();
        active = {};
        loaded.Clear();
        NameLayers();  // the physics world forgets them when the engine resets
    }

    // Also the layer rules: the physics world forgets both when the engine resets.
    void NameLayers() const {
        // An empty name skips its slot without shifting the others: ["Default", "", "Ground"]
        // names layers 0 and 2 and leaves 1 as it was. The index fits the mask because
        // ReadSceneList refuses lists longer than LayerMask::kCount.
        for (size_t i = 0; i < layers.size(); ++i)
            if (!layers[i].empty()) LayerMask::SetLayerName(static_cast<int32_t>(i), layers[i]);
        for (const auto& [a, b] : passThrough) Physics::PassLayersThrough(a, b);
    }

    void ReportError(const std::string& error) {
        if (errorHandler)
            errorHandler(error);
        else
            Log::Error(error);
    }

    // The entry's index, or an error text.
    std::string Check(int buildIndex) const {
        // Comes before the range check, whose message needs `assets`; Configure sets that just
        // before the loader.
        if (!loader) return "scenes are not configured (SceneManager::Configure)";
        if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
            return "no scene with build index " + std::to_string(buildIndex) + " (" + assets->DisplayName(kSceneList) + " lists " +
                   std::to_string(scenes.size()) + ")";
        return {};
    }
    // Returns -1 when no entry matches, which is also the answer before Configure, as the list is
    // empty then. ReadSceneList rejects duplicate names, so the first match is the sole one.
    int IndexOf(const std::string& name) const {
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Does not check the range itself: pass an index that Check has accepted. An entry with file
    // "farm0.json" gives "scenes/farm0.json".
    std::string FileOf(int buildIndex) const { return "scenes/" + scenes[static_cast<size_t>(buildIndex)].file; }

    // Replaces the scene by a staged one.
    void Activate(int buildIndex, StagedScene& staged) {
        // Commit adds the new roots beside whatever is loaded, so the old scene's objects have to
        // go first. By this point the file has already been staged, so its errors have been caught
        // while the old scene was intact.
        Engine::Get().UnloadSceneObjects();
        loader->Commit(staged);
        active = {scenes[static_cast<size_t>(buildIndex)].name, buildIndex};
        loaded.Invoke(active);
    }

    // Ends a load, successful when `error` is empty. A failed one keeps the progress it had
    // reached, for example 0.3 when parsing fails. The error handler is told before the
    // operation's own callbacks run.
    void Finish(const std::shared_ptr<AsyncOperation::State>& op, std::string error) {
        op->error = std::move(error);
        if (op->error.empty()) op->progress = 1;
        op->done = true;
        // Handles may outlive the load for a long time, so the file's text and parsed document are
        // released here.
        op->text.clear();
        op->document = Json();
        // Loads refused at the start (bad index, unknown name) come through here without ever
        // being queued. Popping without the comparison would throw out some other load that is
        // still running.
        if (!pending.empty() && pending.front() == op) pending.pop_front();
        if (!op->error.empty()) ReportError(op->error);
        // The load is already done and off the queue here, so a callback may start another load or
        // add a further callback, which then runs at once. Moving the list out also releases the
        // closures afterwards, which matters if one of them holds a handle to this same operation.
        auto callbacks = std::move(op->callbacks);
        op->callbacks.clear();
        AsyncOperation handle(op);
        for (auto& callback : callbacks) callback(handle);
    }

    // Moves just the oldest load on by one step; later requests wait until it ends, so queued
    // loads go live in the order they were asked for.
    void Advance() {
        if (pending.empty()) return;
        // A copy of the pointer, not a reference into the deque: Finish pops that entry and goes
        // on using the state.
        std::shared_ptr<AsyncOperation::State> op = pending.front();
        if (op->commitPending) return;
        std::string display = assets->DisplayName(FileOf(op->buildIndex));
        std::string error;
        switch (op->step) {
            case 0: error = loader->ReadFile(FileOf(op->buildIndex), op->text); break;
            case 1: error = loader->Parse(op->text, display, op->document); break;
            default: error = loader->Stage(op->document, display, op->staged); break;
        }
        if (!error.empty()) {
            Finish(op, error);
            return;
        }
        ++op->step;
        // Steps 1, 2 and 3 give 0.3, 0.6 and 0.9; the last 0.1 is added by Finish, after the
        // commit.
        op->progress = 0.3f * static_cast<float>(op->step);
        if (op->step < 3) return;
        op->commitPending = true;
        // Activating destroys the old scene's objects, so it waits for the end of the frame
        // instead of running in the middle of a system pass. The captured `op` keeps the staged
        // objects alive until then. Subscribers of the loaded event run before the operation
        // counts as done.
        Engine::Get().AtEndOfFrame([this, op] {
            Activate(op->buildIndex, op->staged);
            Finish(op, {});
        });
    }

    // A bad index still returns a usable handle: it is already done and carries the error, so
    // OnCompleted on it calls back immediately.
    AsyncOperation StartAsync(int buildIndex) {
        auto op = std::make_shared<AsyncOperation::State>();
        op->buildIndex = buildIndex;
        if (std::string error = Check(buildIndex); !error.empty())
            Finish(op, error);
        else
            pending.push_back(op);
        return AsyncOperation(op);
    }
};

// Built on first use, so queries such as GetActiveScene work before Configure. Being static, it
// also stays valid for the plain pointer handed to the engine.
SceneSystem& System() {
    static SceneSystem system;
    return system;
}

// A layer of a scene list's pair: one it names (or a built-in name).
int32_t ListedLayer(const Json& value, const std::vector<std::string>& layers, ReadContext& ctx, const JsonPath& at) {
    // The file's own names are searched first because they are not registered with LayerMask yet;
    // Configure does that after the whole list has been read.
    std::string name = json_read::String(value, ctx, at);
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int32_t>(i);
    int32_t builtIn = LayerMask::NameToLayer(name);
    if (builtIn < 0) ctx.Fail(at, "no layer is called '" + name + "'");
    return builtIn;
}

// Fills the output lists as it goes, so after an error they may be partly filled; Configure passes
// locals for this reason. Failures inside the try block leave by exception and are turned into the
// returned error text.
LoadResult ReadSceneList(const AssetSource& assets, const ComponentRegistry& registry, std::vector<SceneEntry>& scenes,
                         std::vector<std::string>& layers, std::vector<std::pair<int32_t, int32_t>>& passThrough) {
    std::string display = assets.DisplayName(kSceneList);
    try {
        std::optional<std::string> text = assets.Read(kSceneList);
        if (!text) return {FormatDataError(display, "", "no such file (the list of scenes by build index)")};
        Json document;
        std::string error = SceneLoader::Parse(*text, display, document);
        if (!error.empty()) return {error};
        ReadContext ctx{display, registry, EmptyReferenceScope()};
        JsonPath root;
        if (!document.is_object()) json_read::FailExpected(ctx, root, "an object {\"scenes\": [...]}", document);
        for (const auto& [key, value] : document.items())
            if (key != "scenes" && key != "layers" && key != "passThrough") {
                JsonPath here(root, key);
                ctx.Fail(here, "unknown key '" + key + "' (expected scenes, layers, passThrough)");
            }
        if (!document.contains("scenes")) ctx.Fail(root, "the scene list needs \"scenes\"");
        JsonPath listAt(root, "scenes");
        const Json& list = document["scenes"];
        if (!list.is_array()) json_read::FailExpected(ctx, listAt, "a list of scenes", list);
        for (size_t i = 0; i < list.size(); ++i) {
            JsonPath at(listAt, i);
            SceneEntry entry;
            const Json& item = list[i];
            if (item.is_string()) {
                entry.name = item.get<std::string>();
                // The short form: "farm0" stands for the name "farm0" and the file "farm0.json".
                entry.file = entry.name + ".json";
            } else if (item.is_object()) {
                for (const auto& [key, value] : item.items())
                    if (key != "name" && key != "file") {
                        JsonPath here(at, key);
                        ctx.Fail(here, "unknown key '" + key + "' of a scene (expected name, file)");
                    }
                if (!item.contains("name")) ctx.Fail(at, "a scene needs a \"name\"");
                JsonPath nameAt(at, "name"), fileAt(at, "file");
                entry.name = json_read::String(item["name"], ctx, nameAt);
                entry.file = item.contains("file") ? json_read::String(item["file"], ctx, fileAt) : entry.name + ".json";
                if (!IsSafeAssetName(entry.file)) ctx.Fail(fileAt, "not a file name inside scenes/: '" + entry.file + "'");
            } else {
                json_read::FailExpected(ctx, at, "a scene name or {\"name\", \"file\"}", item);
            }
            if (entry.name.empty()) ctx.Fail(at, "a scene needs a name");
            for (const SceneEntry& earlier : scenes)
                if (earlier.name == entry.name) ctx.Fail(at, "two scenes are called '" + entry.name + "'");
            scenes.push_back(std::move(entry));
        }
        // Has to be read before passThrough, whose pairs are looked up in these names.
        if (document.contains("layers")) {
            JsonPath layersAt(root, "layers");
            ReadValue(layers, document["layers"], ctx, layersAt);
            if (layers.size() > static_cast<size_t>(LayerMask::kCount))
                ctx.Fail(layersAt, "there are " + std::to_string(LayerMask::kCount) + " layers, the list names " +
                                       std::to_string(layers.size()));
        }
        if (document.contains("passThrough")) {
            JsonPath pairsAt(root, "passThrough");
            const Json& pairs = document["passThrough"];
            if (!pairs.is_array()) json_read::FailExpected(ctx, pairsAt, "a list of layer pairs", pairs);
            for (size_t i = 0; i < pairs.size(); ++i) {
                JsonPath at(pairsAt, i);
                if (!pairs[i].is_array() || pairs[i].size() != 2)
                    json_read::FailExpected(ctx, at, "a pair of layer names [\"A\", \"B\"]", pairs[i]);
                JsonPath first(at, size_t{0}), second(at, size_t{1});
                passThrough.emplace_back(ListedLayer(pairs[i][0], layers, ctx, first), ListedLayer(pairs[i][1], layers, ctx, second));
            }
        }
    } catch (const DataError& e) {
        return {e.what()};
    } catch (const Json::exception& e) {
        // Errors raised by the JSON library itself do not name the file, so it is added here.
        return {FormatDataError(display, "", e.what())};
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

float AsyncOperation::progress() const { return state_ ? state_->progress : 0; }
bool AsyncOperation::isDone() const { return state_ && state_->done; }
const std::string& AsyncOperation::error() const {
    // A handle without a state has no string to refer to; the static one keeps the returned
    // reference valid.
    static const std::string none;
    return state_ ? state_->error : none;
}
void AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> callback) const {
    if (!state_ || !callback) return;
    // Finish has already handed out the stored callbacks by now, so one added to the list would
    // never run.
    if (state_->done)
        callback(*this);
    else
        state_->callbacks.push_back(std::move(callback));
}

// ---------------------------------------------------------------- manager

LoadResult SceneManager::Configure(const ComponentRegistry& registry, std::shared_ptr<const AssetSource> assets) {
    SceneSystem& system = System();
    std::vector<SceneEntry> scenes;
    std::vector<std::string> layers;
    std::vector<std::pair<int32_t, int32_t>> passThrough;
    // Reads into locals, so a broken list leaves the earlier configuration working.
    LoadResult result = ReadSceneList(*assets, registry, scenes, layers, passThrough);
    if (!result) return result;
    // Clears the names of an earlier list first, or those the new one lacks would linger.
    LayerMask::ResetNames();
    system.layers = std::move(layers);
    system.passThrough = std::move(passThrough);
    system.NameLayers();
    system.assets = std::move(assets);
    // Takes system.assets because the parameter was moved from on the line before. Replacing the
    // loader also drops the templates the old one had cached.
    system.loader = std::make_unique<SceneLoader>(registry, system.assets);
    system.scenes = std::move(scenes);
    system.pending.clear();
    system.active = {};
    Engine::Get().AddSystem(&system, kAudioSystem + 10);
    return result;
}

// Reads, parses and stages the scene at `buildIndex`, then makes it the active one. A reload reads
// the scene's templates from disk again instead of taking the loader's cached ones.
static LoadResult ReadAndActivate(SceneSystem& system, int buildIndex, bool freshTemplates) {
    if (std::string error = system.Check(buildIndex); !error.empty()) return {error};
    std::string file = system.FileOf(buildIndex);
    std::string display = system.assets->DisplayName(file);
    std::string text;
    Json document;
    StagedScene staged;
    std::string error = system.loader->ReadFile(file, text);
    // Each step runs only if the ones before it left no error, and the running scene is not
    // touched until Activate.
    if (error.empty()) error = system.loader->Parse(text, display, document);
    if (error.empty()) {
        error = freshTemplates ? system.loader->StageWithFreshTemplates(document, display, staged)
                               : system.loader->Stage(document, display, staged);
    }
    if (!error.empty()) return {error};
    system.Activate(buildIndex, staged);
    return {};
}

LoadResult SceneManager::LoadSceneNow(int buildIndex) { return ReadAndActivate(System(), buildIndex, false); }

LoadResult SceneManager::ReloadActiveScene() {
    SceneSystem& system = System();
    // Before the first load the active index is -1, which Check refuses, so this returns an error
    // rather than reading a file.
    return ReadAndActivate(system, system.active.buildIndex, true);
}

void SceneManager::LoadScene(int buildIndex) {
    SceneSystem& system = System();
    // Checked now so that a bad index is reported during the call; LoadSceneNow checks again at
    // the end of the frame, when the list may have been configured anew.
    if (std::string error = system.Check(buildIndex); !error.empty()) {
        system.ReportError(error);
        return;
    }
    Engine::Get().AtEndOfFrame([buildIndex] {
        LoadResult result = LoadSceneNow(buildIndex);
        if (!result) System().ReportError(result.error);
    });
}

void SceneManager::LoadScene(const std::string& name) {
    int index = System().IndexOf(name);
    if (index < 0) {
        System().ReportError("no scene called '" + name + "'");
        return;
    }
    LoadScene(index);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) { return System().StartAsync(buildIndex); }

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    int index = System().IndexOf(name);
    if (index < 0) {
        auto op = std::make_shared<AsyncOperation::State>();
        // Gives the caller the same finished, failed handle that a bad index gives.
        System().Finish(op, "no scene called '" + name + "'");
        return AsyncOperation(op);
    }
    return LoadSceneAsync(index);
}

Scene SceneManager::GetActiveScene() { return System().active; }
std::string SceneManager::ActiveSceneFile() {
    SceneSystem& system = System();
    // Check serves as the range guard that FileOf lacks.
    return system.Check(system.active.buildIndex).empty() ? system.FileOf(system.active.buildIndex) : std::string();
}
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(System().scenes.size()); }

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    const auto& scenes = System().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return {};
    return {scenes[static_cast<size_t>(buildIndex)].name, buildIndex};
}

// An empty handler brings back the default of logging the error.
void SceneManager::SetErrorHandler(std::function<void(const std::string&)> handler) { System().errorHandler = std::move(handler); }
Event<Scene>& SceneManager::sceneLoaded() { return System().loaded; }
// Owned by the system; the pointer goes stale when Configure runs again and replaces the loader.
SceneLoader* SceneManager::loader() { return System().loader.get(); }

}  // namespace engine
