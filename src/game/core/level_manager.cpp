/*
 * Turns the saved count of completed farms into a scene to load. DontReload starts the load from
 * its own Start and again through GotoNextScene, each time asking LevelManager for the number, so
 * LevelComplete has to be called before GotoNextScene for the next farm to come up.
 */
#include "game/core/level_manager.h"

#include "game/core/loading_overlays.h"
#include "game/core/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"
#include "platform/tween/tween.h"

void LevelManager::Awake() {
    if (!instance) instance = this;
}

int32_t LevelManager::GetLevelSceneNumber() {
    int32_t saved = engine::PrefStore::GetInt(SavedKeys::kMainLevelNo, 0);
    if (saved < 0) {
        // A damaged or hand-edited store: a negative remainder names no scene, and the game would
        // stay on the boot scene for good.
        engine::Log::Warning("LevelManager: the saved farm number ", SavedKeys::kMainLevelNo, " = ", saved,
                             " is negative; playing farm 0");
        saved = 0;
    }
    if (maxLevel < 1) {
        engine::Log::Error("LevelManager: maxLevel is ", maxLevel, "; using 1");
        maxLevel = 1;
    }
    // With maxLevel 2, a saved 3 gives levelno 1 and a return of 2, and LoadLevelScene adds one
    // more to reach scene 3.
    levelno = saved % maxLevel;
    return levelno + 1;
}

void LevelManager::LevelComplete() {
    int32_t saved = engine::PrefStore::GetInt(SavedKeys::kMainLevelNo, 0);
    // The count is stored unwrapped; the modulo is applied only when a scene is chosen.
    engine::PrefStore::SetInt(SavedKeys::kMainLevelNo, saved + 1);
}

void DontReload::Awake() {
    if (!instance) {
        engine::DontDestroyOnLoad(gameObject());
        instance = this;
    } else if (instance.get() != this) {
        // A reloaded boot scene: the first copy keeps running, this one never starts.
        engine::Destroy(gameObject());
    }
    engine::Tween::SetTweensCapacity(6000, 6000);
}

void DontReload::Start() { GoToGameScene(); }

void DontReload::LoadLevelScene() {
    if (!LevelManager::instance) {
        engine::Log::Error("DontReload: no LevelManager to choose the level scene");
        return;
    }
    engine::SceneManager::LoadSceneAsync(LevelManager::instance->GetLevelSceneNumber() + 1);
}

void DontReload::GoToGameScene() { LoadLevelScene(); }

void DontReload::GotoNextScene() { StartCoroutine(GotoNextSceneDelay()); }

engine::Routine DontReload::GotoNextSceneDelay() {
    LoadLevelScene();
    co_await engine::WaitForSeconds{1};
    // Looked up after the wait, so a wipe that registered itself during the scene change is the
    // one opened.
    if (UiLoadingRounded::instance) UiLoadingRounded::instance->LoadingOut();
}
