/*
 * Reloads the active scene when its data files change and shows the outcome on a banner. Start
 * registers a system that asks the watcher after each late update and queues one Reload for the
 * end of the frame. Reload notes where the tagged player and camera objects stand, has
 * SceneManager reload the scene and puts them back. An error stays on screen, while a success
 * message goes after kToastSeconds. The state sits in the one HotReloadSystem that System()
 * returns.
 */
#include "platform/data/hot_reload.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/file_watcher.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

// Where an object stood before the reload, to stand there again after it.
struct KeptPose {
    // A path rather than a pointer, because the object may not outlive the reload; FindSceneObject
    // looks it up again afterwards.
    std::string path;
    Vector3 position;
    Quaternion rotation;
};

// Names are relative to the assets root: "scenes/farm0.json" passes, "scenes/farm0.json.bak" does
// not.
bool IsDataFile(const std::string& name) {
    return (name.starts_with("scenes/") || name.starts_with("templates/") || name.starts_with("parts/")) &&
           name.ends_with(".json");
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name comes back whole.
std::string FileName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// The screen's line: a dark band across the top of the screen, below the HUD's cash.
class Banner {
public:
    void Show(const std::string& text, Color color) {
        // Built at the first message, and again if the reference no longer yields an object.
        if (!canvas_.get()) Build();
        message_->text = text;
        message_->color = color;
        canvas_->SetActive(true);
    }
    void Hide() {
        if (GameObject* canvas = canvas_.get()) canvas->SetActive(false);
    }
    std::string Shown() const {
        GameObject* canvas = canvas_.get();
        return canvas && canvas->activeSelf() && message_.get() ? message_->text : std::string();
    }

private:
    void Build() {
        GameObject* root = GameObject::Create("HotReload");
        // The banner has to outlast the scene change it reports on.
        DontDestroyOnLoad(root);
        root->SetLayer(LayerMask::NameToLayer("UI"));
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = 1000;  // over every panel of the game
        // Together with raycastTarget = false on the image and the text, this keeps the banner
        // from taking input meant for what lies beneath it.
        canvas->receivesPointer = false;
        GameObject* band = GameObject::Create("Band", root->transform());
        band->SetLayer(root->layer());
        auto* bandRect = band->AddComponent<RectTransform>();
        bandRect->SetAnchorMin({0, 1});
        bandRect->SetAnchorMax({1, 1});
        bandRect->SetPivot({0.5f, 1});
        // The anchors span the full width, so 0 adds nothing to it and 220 is the height. With the
        // top edge at 230, the band reaches from 230 to 450 below the top of the screen.
        bandRect->SetSizeDelta({0, 220});
        bandRect->SetAnchoredPosition({0, -230});
        auto* shade = band->AddComponent<Image>();
        shade->color = {0, 0, 0, 0.7f};
        shade->raycastTarget = false;
        GameObject* message = GameObject::Create("Message", root->transform());
        message->SetLayer(root->layer());
        auto* rect = message->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        // 40 narrower than the screen, which leaves 20 on each side; from 240 to 440 the text
        // keeps 10 inside the band above and below.
        rect->SetSizeDelta({-40, 200});
        rect->SetAnchoredPosition({0, -240});
        auto* text = message->AddComponent<Text>();
        text->fontSize = 34;
        text->alignment = TextAnchor::MiddleCenter;
        text->richText = false;  // a file's text is shown as written
        text->raycastTarget = false;
        canvas_ = root;
        message_ = text;
    }

    Ref<GameObject> canvas_;
    Ref<Text> message_;
};

class HotReloadSystem final : public EngineSystem {
public:
    std::unique_ptr<FileWatcher> watcher;
    Banner banner;
    std::string error;      // the standing error of the last reload; empty when it went well
    float toastUntil = -1;  // real time at which the toast goes
    // True from queueing a reload until it starts, so that a second one is not queued meanwhile.
    bool reloadPending = false;
    // True only around ReloadActiveScene; the sceneLoaded handler reads it to tell a reload from
    // an ordinary load.
    bool reloading = false;
    bool activeSceneReloaded = false;  // the active scene came from a reload, not a load

    void AfterLateUpdate() override {
        // A negative toastUntil means that no toast is running.
        if (toastUntil >= 0 && Time::realtimeSinceStartup() >= toastUntil) {
            toastUntil = -1;
            if (error.empty()) banner.Hide();
        }
        // While a reload is pending the watcher is not asked, so further changes stay with it for
        // a later look.
        if (!watcher || reloadPending) return;
        std::vector<std::string> changed;
        for (std::string& name : watcher->TakeChanges())
            if (IsDataFile(name)) changed.push_back(std::move(name));
        if (changed.empty()) return;
        reloadPending = true;
        // The reload replaces the scene, so it waits for the end of the frame. The list is
        // captured by copy because the local is gone by then.
        Engine::Get().AtEndOfFrame([this, changed] {
            // Cleared first, so the system can look for changes again even when Reload returns
            // early.
            reloadPending = false;
            HotReload::Reload(changed);
        });
    }
    // Leaves the watcher and the banner alone; Stop deals with those itself.
    void Reset() override {
        reloadPending = false;
        toastUntil = -1;
        error.clear();
        activeSceneReloaded = false;
    }
};

// A function-local static is built at first use and stays at one address, which the engine and the
// callbacks rely on when they hold a pointer or reference to it.
HotReloadSystem& System() {
    static HotReloadSystem system;
    return system;
}

std::vector<KeptPose> KeepPoses() {
    std::vector<KeptPose> kept;
    // Needs a loader; Reload checks for one before it calls this.
    const ComponentRegistry& registry = SceneManager::loader()->registry();
    // Only objects with these tags whose membership is Scene are noted, and RestorePoses moves no
    // others.
    for (const char* tag : {"Player", "MainCamera"})
        for (GameObject* object : GameObject::FindGameObjectsWithTag(tag))
            if (object->membership() == SceneMembership::Scene)
                kept.push_back({DescribeTarget(object, registry), object->transform()->position(),
                                object->transform()->rotation()});
    return kept;
}

void RestorePoses(const std::vector<KeptPose>& kept) {
    for (const KeptPose& pose : kept) {
        GameObject* object = FindSceneObject(pose.path);
        // The changed files may have renamed or removed the object; its kept pose is then dropped.
        if (object == nullptr) continue;
        object->transform()->SetRotation(pose.rotation);
        // An object with a Rigidbody is placed through the body, so that the body itself stands at
        // the kept position.
        if (auto* body = object->GetComponent<Rigidbody>())
            body->SetPosition(pose.position);
        else
            object->transform()->SetPosition(pose.position);
    }
}

}  // namespace

void HotReload::Start(const std::filesystem::path& assetsRoot) {
    // These folders must agree with the prefixes in IsDataFile, or changes in a folder would be
    // reported and then dropped.
    Start(WatchFolders(assetsRoot, {"scenes", "templates", "parts"}));
    Log::Info("watching ", assetsRoot.string(), "/scenes, /templates and /parts for changes (",
              System().watcher->method(), ")");
}

void HotReload::Start(std::unique_ptr<FileWatcher> watcher) {
    HotReloadSystem& system = System();
    system.watcher = std::move(watcher);
    system.activeSceneReloaded = false;
    // A sceneLoaded raised while Reload runs sets the flag; one from any other load clears it.
    SceneManager::sceneLoaded().Subscribe([&system](Scene) { system.activeSceneReloaded = system.reloading; });
    Engine::Get().AddSystem(&system, kAudioSystem + 20);
}

void HotReload::Stop() {
    HotReloadSystem& system = System();
    Engine::Get().RemoveSystem(&system);
    // Without a watcher AfterLateUpdate looks for no changes.
    system.watcher.reset();
    system.Reset();
    system.banner.Hide();
}

// Returns the error text. An empty string means either that the reload worked or that there was no
// loader or valid active scene to reload.
std::string HotReload::Reload(const std::vector<std::string>& changed) {
    HotReloadSystem& system = System();
    if (SceneManager::loader() == nullptr || !SceneManager::GetActiveScene().IsValid()) return {};
    // Must come before the reload, while the old objects can still be asked for their poses.
    std::vector<KeptPose> kept = KeepPoses();
    system.reloading = true;
    LoadResult result = SceneManager::ReloadActiveScene();
    system.reloading = false;
    if (!result) {
        system.error = result.error;
        // No end time, so the error stays until a later reload succeeds or Stop hides the banner.
        system.toastUntil = -1;
        system.banner.Show(result.error, {1, 0.55f, 0.45f, 1});
        Log::Warning("hot reload: ", result.error);
        return result.error;
    }
    RestorePoses(kept);
    std::string names;
    // "scenes/farm0.json" and "parts/pen.json" become "farm0.json, pen.json".
    for (const std::string& name : changed) names += (names.empty() ? "" : ", ") + FileName(name);
    // An error left standing here would keep AfterLateUpdate from hiding the banner when the toast
    // ends.
    system.error.clear();
    system.banner.Show(names + " reloaded", Color::white());
    // Set on the same real-time clock that AfterLateUpdate compares it with.
    system.toastUntil = Time::realtimeSinceStartup() + kToastSeconds;
    Log::Debug("hot reload: ", names, " reloaded");
    return {};
}

std::string HotReload::Shown() { return System().banner.Shown(); }

bool HotReload::ActiveSceneReloaded() { return System().activeSceneReloaded; }

}  // namespace engine
