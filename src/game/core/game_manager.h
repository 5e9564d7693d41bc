#pragma once
// The level scene's start-up: resets the level state, starts the economy and the HUD, then the
// background ad calls, and switches onboarding off after the first level scene ever played. A
// designer's reload (--watch) of the scene is the same level start carried on.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"

enum class GameStates : int32_t { Loading = 0, Ready = 1, Running = 2, LevelComplete = 3, LevelFailed = 4 };

namespace engine {
template <> struct EnumNames<GameStates> {
    static constexpr EnumName<GameStates> values[] = {{"Loading", GameStates::Loading},
                                                      {"Ready", GameStates::Ready},
                                                      {"Running", GameStates::Running},
                                                      {"LevelComplete", GameStates::LevelComplete},
                                                      {"LevelFailed", GameStates::LevelFailed}};
};
}  // namespace engine

class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;

    bool isPlayerPrefClear = false;  // development switch: wipe the PrefStore at every level start
    GameStates gameState = GameStates::Loading;

    void Awake() override;
    void Start() override;

    void Init();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("isPlayerPrefClear", &GameManager::isPlayerPrefClear);
        v.State("gameState", &GameManager::gameState);
    }

private:
    // This run's level start was the first ever on the device (a reload keeps what it was).
    static inline bool guidedStart_ = false;
};

// Marks the cash scene; nothing reads it.
class CashSceneManager : public engine::Component {
public:
    static inline engine::Ref<CashSceneManager> instance;
    void Awake() override { instance = this; }
    template <class V> static void Describe(V& v) { Component::Describe(v); }
};
