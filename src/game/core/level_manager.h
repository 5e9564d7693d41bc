#pragma once
// The saved level number and the rule that turns it into a level scene: scene 2 + (farms
// completed modulo maxLevel). DontReload is the persistent boot object that loads that scene.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/routine/routine.h"

class LevelManager : public engine::Component {
public:
    static inline engine::Ref<LevelManager> instance;

    int32_t levelno = 0;    // the farm index in use
    int32_t maxLevel = 2;   // how many distinct level scenes exist

    void Awake() override;

    // Stores levelno = saved level modulo maxLevel and returns levelno + 1; the level scene's build
    // index is one more.
    int32_t GetLevelSceneNumber();
    // One more farm completed.
    void LevelComplete();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("levelno", &LevelManager::levelno);
        v.Field("maxLevel", &LevelManager::maxLevel, engine::AtLeast(1));
    }
};

class DontReload : public engine::Component {
public:
    static inline engine::Ref<DontReload> instance;

    void Awake() override;
    void Start() override;

    void GoToGameScene();
    void GotoNextScene();
    // Loads the saved level's scene, then uncovers the screen a second later.
    engine::Routine GotoNextSceneDelay();

    template <class V> static void Describe(V& v) { Component::Describe(v); }

private:
    static void LoadLevelScene();
};
